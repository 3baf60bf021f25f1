#pragma once

#include <QWidget>

namespace Ui {
class UiCommonApplyWidget;
}

// Top-level frame giving one settings page Cancel, Apply and OK; the page
// saves itself when told to.
class UiCommonApplyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UiCommonApplyWidget(QWidget* parent = nullptr);
    ~UiCommonApplyWidget() override;

    // The page needs a signal S_SetConnect(QWidget*) through which it gets
    // this frame, and a fixed size that includes the button bar.
    void SetContentWidget(QWidget* page);
    void ShowWnd();

signals:
    void S_ClickSave();
    void S_ClickApply();
    void S_SetConnect(QWidget* frame);

protected:
    // Escape is the same as 取消.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void R_Clicked();
    void onCancelClicked();
    void onApplyClicked();
    void onOkClicked();

private:
    Ui::UiCommonApplyWidget* m_ui;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
};
