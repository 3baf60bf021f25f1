#pragma once

#include <QPointer>
#include <QWidget>

class UICommonWordListPanel;

namespace Ui {
class UICommonWordSearchWnd;
}

// The small borderless list of matching phrases that pops up above a chat's
// send box while the agent types. The caller places and shows it; a chosen
// phrase reaches the chat pages through the bus.
class UICommonWordSearchWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UICommonWordSearchWnd(QWidget* parent = nullptr);
    ~UICommonWordSearchWnd() override;

    // True when at least one phrase matches.
    bool SearchCommonWord(const QString& text);
    UICommonWordListPanel* ListPanel() const;

    // What a chat page does on every change of its send box's text: nothing
    // unless "intelligentinput" is on; the pop-up is made on first use and
    // shown 2 px left of and 148 px above the input area, or hidden.
    static void OfferForInput(QPointer<UICommonWordSearchWnd>* popup, const QString& sendBoxText,
                              QWidget* inputArea, QWidget* sendBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::UICommonWordSearchWnd* m_ui;
};
