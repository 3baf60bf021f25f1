#pragma once

#include "MMonitorVisitorData.h"
#include "UIModelBase.h"
#include "UIMonitorRowSet.h"
#include "UISingleton.h"
#include "UIVisitorInfo.h"

#include <QString>

#include <functional>

class CommInfo;
class IUIObserver;

// Rows of the edition-4 table of website visitors: follows the visitor events
// of the bus, applies the supervisor's search text and filter, drives the
// table views and invites visitors, one or a batch.
class UIWSMonitorVisitorTableModel : public UIModelBase, public UISingleton<UIWSMonitorVisitorTableModel>
{
    Q_OBJECT

public:
    // Tells the agent the outcome of a batch invitation (title, text); the
    // framework gives the modal message box.
    using MessageFunction = std::function<void(const QString& title, const QString& text)>;

    UIWSMonitorVisitorTableModel();
    ~UIWSMonitorVisitorTableModel() override;

    void Init();

    void Lazy_RemoveCache(QString, QString, QList<QObject*>) override {}
    void Lazy_RemoveCache(QString, QString, QObject*) override {}
    bool IsCheckByKey(QString, QString, QObject*) override { return true; }

    void InitFilterSetting();
    void ApplyFilter(const QString& searchText, const CommInfo& filter);
    void ReloadAllVisitors();
    int GetItemCount() const { return m_rows.Count(); }
    // Every row held, whatever the search shows.
    const QList<MMonitorVisitorData*>& GetRows() const { return m_rows.All(); }
    // Shows a table built after the rows came the rows it would show.
    void ShowHeldRows(IUIObserver* table) const;
    void InviteSelectedVisitor();
    void ForceInviteSelectedVisitor();
    void SetMessageFunction(MessageFunction message) { m_message = std::move(message); }
    // Invites every held row (filtered out or not) whose entry page and current
    // page contain the texts; an empty text matches every page. The dialog's
    // invitation type is carried but takes no part.
    void InviteVisitorsByUrl(const QString& firstActiveUrl, const QString& lastActiveUrl,
                             const QString& type = QString());

public slots:
    void R_AddVisitor(UIVisitorInfo info);
    void R_UpdateVisitor(UIVisitorInfo info);
    void R_DelVisitor(QString uid);
    void R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);

private:
    void AddVisitorRow(const UIVisitorInfo& info);
    void ClearRows();
    void Invite(MMonitorVisitorData* row, const QString& how);
    void Tell(const QString& text) const;

    UIMonitorRowSet<MMonitorVisitorData> m_rows;
    QString m_selectedVid;
    MessageFunction m_message;
};
