#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QListWidget>
#include <QMap>

class MCommonWordData;

// A flat list of phrases, the result of a phrase search. Clicks and double
// clicks go to the bus as they come; the data stay the model's.
class UICommonWordListPanel : public QListWidget, public IUIObserverImp
{
    Q_OBJECT
public:
    explicit UICommonWordListPanel(QWidget* parent = nullptr);
    ~UICommonWordListPanel() override;

    void UpdateObject(QString type, QObject* info) override;

signals:
    void S_OnCommonWordListItemClick(MCommonWordData* dataObj);
    void S_OnCommonWordListItemDoubleClick(MCommonWordData* dataObj);

private slots:
    void R_OnSearchItemClicked(QListWidgetItem* item);
    void R_OnSearchItemDoubleClicked(QListWidgetItem* item);
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    void CreateCommonWordItem(MCommonWordData* data);
    MCommonWordData* DataOf(QListWidgetItem* item) const;

    QMap<QString, QListWidgetItem*> m_itemMap;
    QMap<QString, MCommonWordData*> m_dataMap;
};
