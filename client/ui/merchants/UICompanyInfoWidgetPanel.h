#pragma once

#include "IUIObserverImp.h"

#include <QWidget>

class MCompanyInfoData;

namespace Ui {
class UICompanyInfoWidgetPanel;
}

// The edition-4 status strip: who is logged in and the company's live counters.
class UICompanyInfoWidgetPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UICompanyInfoWidgetPanel(QWidget* parent = nullptr);
    ~UICompanyInfoWidgetPanel() override;

    void UpdateObject(QString type, QObject* info) override;

private slots:
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    void ShowCompanyInfo(const MCompanyInfoData* info);

    Ui::UICompanyInfoWidgetPanel* ui;
};
