#pragma once

#include "MMonitorChatData.h"
#include "UIModelBase.h"
#include "UIMonitorRowSet.h"
#include "UISingleton.h"

#include <QPointer>
#include <QString>

class CommInfo;
class IUIObserver;
class UIChatInfo;

// Rows of the edition-4 table of colleagues' chats: follows the chat events of
// the bus, applies the supervisor's search text and filter and drives the
// table views (ObserverCmd::ClearTable, AddChatInfo, UpdateChatInfo, RemoveItem).
class UIWSMonitorChatTableModel : public UIModelBase, public UISingleton<UIWSMonitorChatTableModel>
{
    Q_OBJECT

public:
    UIWSMonitorChatTableModel();
    ~UIWSMonitorChatTableModel() override;

    void Init();

    void Lazy_RemoveCache(QString, QString, QList<QObject*>) override {}
    void Lazy_RemoveCache(QString, QString, QObject*) override {}
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

    void SetUserId(const QString& userId) { m_userId = userId; }
    void InitFilterSetting();
    void ApplyFilter(const QString& searchText, const CommInfo& filter);
    void ReloadAllChats();
    int GetItemCount() const { return m_rows.Count(); }
    // Every row held, whatever the search shows.
    const QList<MMonitorChatData*>& GetRows() const { return m_rows.All(); }
    // Shows a table built after the rows came the rows it would show.
    void ShowHeldRows(IUIObserver* table) const;
    // The row clicked last; none after the table was cleared.
    MMonitorChatData* GetCurrentItem() const;

public slots:
    void R_AddChat(UIChatInfo info);
    void R_UpdateChat(UIChatInfo info);
    void R_DelChat(QString chatID, QString vid);
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);

private:
    void AddChatRow(const UIChatInfo& info);
    void ClearRows();

    QString m_userId;
    UIMonitorRowSet<MMonitorChatData> m_rows;
    QPointer<MMonitorChatData> m_currentItem;
};
