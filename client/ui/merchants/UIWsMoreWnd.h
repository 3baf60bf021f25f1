#pragma once

#include <QWidget>

namespace Ui {
class UIWsMoreWnd;
}

// Shortcut pop-up beside the data-centre button: each button asks the main
// window for one kind of the service's web pages.
class UIWsMoreWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIWsMoreWnd(QWidget* parent = nullptr);
    ~UIWsMoreWnd() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void S_OnShowUriByType(int type);

private slots:
    void R_OnViewChatRecordBtnClick();
    void R_OnViewCardBtnClick();
    void R_OnViewReportBtnClick();
    void R_OnRegistFormBtnClick();
    void R_OnCardAssignBtnClick();
    void R_OnBillQueryBtnClick();
    void R_OnProcessDianosisBtnClick();
    void R_OnViewMessageBtnClick();

private:
    void HideWithoutPermission();

    Ui::UIWsMoreWnd* ui;
};
