#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers each widget of class T as it shows, as a person at the screen
// would: the answer runs on the turn after the widget came up, within its
// modal loop when it runs one (the program's own exec()). The window of a
// widget the answer leaves up is closed, so that no modal loop holds the
// test. Made, it watches every widget of the program; gone, it watches none.
template <class T>
class WindowAnswerer : public QObject
{
public:
    explicit WindowAnswerer(std::function<void(T*)> answer)
        : m_answer(std::move(answer))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WindowAnswerer() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    WindowAnswerer(const WindowAnswerer&) = delete;
    WindowAnswerer& operator=(const WindowAnswerer&) = delete;

    // The windows answered so far.
    int Answered() const { return m_answered; }
    // Answers now the widgets that came up and wait for their turn.
    void Settle() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        T* window = qobject_cast<T*>(watched);
        if (!window)
            return false;
        QPointer<T> shown(window);
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
                if (!shown || !shown->isVisible())
                    return;
                ++m_answered;
                m_answer(shown.data());
                if (shown && shown->window()->isVisible())
                    shown->window()->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(T*)> m_answer;
    int m_answered = 0;
};

// The one answerer of the class's windows in place, for set-ups and tear-downs
// that put it in place and take it away again (nullptr: none).
template <class T>
void AnswerWindows(std::function<void(T*)> answer)
{
    static WindowAnswerer<T>* answerer = nullptr;
    delete answerer;
    answerer = answer ? new WindowAnswerer<T>(std::move(answer)) : nullptr;
}
