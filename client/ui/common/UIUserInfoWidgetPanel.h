#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QPointer>
#include <QWidget>

class UIWSMoreInfoWnd;

namespace Ui {
class UIUserInfoWidgetPanel;
}

// The agent's name with the lock, help and 'more information' buttons; the
// first two only announce their click on the bus.
class UIUserInfoWidgetPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT
public:
    explicit UIUserInfoWidgetPanel(QWidget* parent = nullptr);
    ~UIUserInfoWidgetPanel() override;

    UIWSMoreInfoWnd* MoreInfoWnd() const;

signals:
    void S_OnLockBtnClick();
    void S_OnHelpBtnClick();

private slots:
    void R_OnLockBtnClick();
    void R_OnHelpBtnClick();
    void R_MoveOnButton(bool isOn);
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    void InitConnect();

    Ui::UIUserInfoWidgetPanel* ui;
    QPointer<UIWSMoreInfoWnd> m_moreInfoWnd;
};
