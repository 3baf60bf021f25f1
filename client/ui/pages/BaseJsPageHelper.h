#pragma once

#include "BaseJsCommonHelper.h"

#include <QMap>
#include <QString>

// Base of the bridges of the history, track and colleague-monitor pages: they
// copy the logged-in agent's token, company, user id and the client version
// when they are made (after login), and load their page by its address.
class BaseJsPageHelper : public BaseJsCommonHelper
{
    Q_OBJECT

public:
    BaseJsPageHelper();
    ~BaseJsPageHelper() override;

    // The address as given: a web address, or a local page by its absolute path.
    void Load(const QString& path) override;

    static QUrl PageUrl(const QString& path);

protected:
    // "token", "companyid", "userid" and "version" as copied.
    QMap<QString, QString> AgentMembers() const;
    // Sends "InitData(...)" with the given JSON members.
    void SendInitData(const QMap<QString, QString>& members);
    // As SendInitData, but while the page is out of sight in a shown window
    // (another tab) it keeps only the latest and sends it when the page
    // shows: each call has the page fetch and lay out a list nobody sees,
    // and its script leaves some KB until the engine collects.
    void SendInitDataWhenShown(const QMap<QString, QString>& members);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The logged-in agent's token now; empty before login.
    static QString CurrentToken();
    // The agent's user id as copied.
    QString UserId() const { return m_userId; }

    QString m_token;

private:
    QString m_companyId;
    QString m_userId;
    QString m_version;
    // The InitData call kept by SendInitDataWhenShown; empty when none waits.
    QString m_heldInitData;
};
