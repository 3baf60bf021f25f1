#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Builds the parts of a window that are not on show yet, one part on each
// later turn of the event loop, so that no single event holds the GUI thread
// for the whole window; a part needed before its turn is built at once.
// A part names the parts it needs, which are built before it, and the forms
// it sets up (SetUp) are kept by the builder for as long as the window.
class UIDeferredBuilder : public QObject
{
    Q_OBJECT

public:
    explicit UIDeferredBuilder(QObject* parent = nullptr);

    // Parts are built in the order they are added; what a part needs is
    // built first, whenever the part is.
    void Add(int key, std::function<void()> build);
    void Add(int key, QList<int> needs, std::function<void()> build);
    // Sets a Designer form up on the widget and keeps it (the widgets are
    // the widget's own, the form only points at them).
    template <class Form>
    Form* SetUp(QWidget* on)
    {
        auto form = std::make_shared<Form>();
        form->setupUi(on);
        m_forms.push_back(form);
        return form.get();
    }
    // Builds the parts in turn, each on a later turn of the event loop.
    void Start();
    // Each part's turn comes before the work already waiting: for a window
    // whose styling and show, already queued, must find it whole.
    void SetInFront(bool inFront) { m_inFront = inFront; }
    // Builds the part now unless it is built already.
    void Ensure(int key);
    bool IsBuilt(int key) const;
    bool IsDone() const { return m_pending.isEmpty(); }

signals:
    void S_AllBuilt();

private:
    struct Part
    {
        int key;
        QList<int> needs;
        std::function<void()> build;
    };

    void ScheduleNext();
    void BuildNext();
    void Build(int index);

    QList<Part> m_pending;
    QList<int> m_built;
    std::vector<std::shared_ptr<void>> m_forms;
    bool m_started = false;
    bool m_scheduled = false;
    bool m_inFront = false;
};
