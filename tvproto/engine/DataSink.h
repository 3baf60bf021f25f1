#pragma once

#include "CommInfo.h"
#include "DataEnums.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QTimer;

class ChatBatchShortcuts;
class UICardInfo;
class UIChatInfo;
struct BuiltChatRecord;
class UILoginData;
class UIUserInfo;
class UIVisitorInfo;
struct ScenarioAccount;
struct ScenarioServerSettings;

// Where the protocol layer hands what the service sends to the data library:
// the stores and facades are written here, always before the agent's signal
// that tells the client about the change, so receivers find the store filled.
// It also remembers what the service holds now (open chats, visitors on the
// sites), because the chat and visitor stores take whole lists in batches.
// Runs on the engine's thread only.
class DataSink
{
public:
    static DataSink* GetInstance();

    // After a successful login, before state 3 is announced, in this order.
    // A new session: forgets the chats, visitors and queue of an earlier one.
    void BeginSession(const QString& userId);
    // The agent and the login form data into the user-information store.
    // The client may have stored its own login form there already; then the
    // session's record takes that form's choices (state, remembering).
    void StoreUser(const UIUserInfo& user, UILoginData* sessionLogin);
    // The account into locSetting.conf (system configuration facade).
    void SaveLocalSetting();
    // The per-user settings: user id, the agent for the server exchange,
    // then every per-user file.
    void InitPersonalConfig(const QString& userId);
    // The server-given settings: company configuration, permissions,
    // company figures, the extra attribute labels, the automatic-reply
    // setting, mobile-number hiding, the main window's tabs and the initial
    // values of extension fields.
    void LoadServerSettings(const ScenarioAccount& account);
    // The agent's own phrases from the local file and the company's tree.
    void LoadCommonWords(const QJsonArray& companyPhrases);
    // The emoticon table of "emotion.conf" in the program's folder.
    void LoadEmotions();
    void FillSummaryCategories(const QJsonArray& categories);
    // The company's menu entries (work orders, card allocation, ...).
    void LoadMenuIcons(const QJsonArray& icons);
    // The company's phrase tree in place of the one held (none: unchanged).
    void StoreCompanyPhrases(const QJsonArray& companyPhrases);
    // Writes the agent's own phrases, as they are now, to their file on the
    // data library's writer thread; done learns on context's thread whether
    // the file holds them.
    void SaveCommonWords(QObject* context, std::function<void(bool written)> done);
    void FillColleagues(const QList<CommInfo>& departments, const QList<CommInfo>& colleagues);
    void FillSites(const QList<CommInfo>& sites);
    void FillSummaryTags(const QList<CommInfo>& tags);

    // After state 3, each before its end signal.
    void FillVisitorColumns(const QList<CommInfo>& columns);
    void FillWaitQueue(const QList<CommInfo>& entries);
    // The chats open at login; the agent's own began before, they are not new.
    void FillCurrentChats(const QList<CommInfo>& chats);
    void FillVisitors(const QList<CommInfo>& visitors);
    // The agent's earlier chats into the chat-record store (a chat without
    // an agent is the agent's own; other agents' chats are not his records).
    void FillChatRecords(const QList<CommInfo>& pastChats);
    // A new chat-list batch of the chats open now (answer of GetCurrentChat).
    void RefreshCurrentChats();
    // A line changed a chat's counts: the chat store holds them at once, and
    // the next batch, at the service's pace, announces them. Lines in between
    // share that batch, each counted, as the service sends its list with the
    // counts of every line it has taken in by then.
    void CountsChanged(const QString& chatId);
    // While held, a batch that a chat's end or change asks for waits until
    // the hold ends, so events played together get one list after the last.
    void HoldChatLists(bool hold);

    // The service's events.
    void AddVisitor(const CommInfo& visitor);
    void SetVisitorStatus(const QString& vid, EVISITORSTATUS status);
    void RemoveVisitor(const QString& vid);
    // Visitors gone from the sites for a while: the service still knows
    // them, as having left (status 4), until they arrive again.
    void TempRemoveVisitors(const QStringList& vids);
    void AddChat(const CommInfo& chat);
    void RemoveChat(const QString& chatId);
    // True when the message was counted on an open chat.
    bool AddMessage(const CommInfo& message);
    void AddWaitQueueEntry(const CommInfo& entry);
    void RemoveWaitQueueEntry(const QString& vid);
    void PresenceChanged(const QString& userId, EPRESENCESTATUS status);
    EPRESENCESTATUS PresenceOf(const QString& userId) const;
    // A visitor's card from the service: the visitor store keeps it, and the
    // names shown for the visitor take its name.
    void StoreVisitorCard(const UICardInfo& card);

    // The chats of every agent that are open now, in opening order.
    const QList<CommInfo>& OpenChats() const { return m_chats; }

    // Answer to IBaseProtocolAgent::DoGetSetting for the per-user settings
    // and the common-phrase facades; never called inside DoGetSetting.
    void DoGetSettingFinished(const QString& code, const QString& reason, const QString& body);

    // The protocol log (LogHelper, type "Protocol"); the line holds no secret.
    void WriteProtocolLog(const QString& line);
    // Scenario data that cannot be stored: a warning and an error-log line.
    static void ReportLeftOut(const QString& what);

    // Forgets the open chats and visitors (a new session).
    void Reset();
    // The chat records built for the batches follow the scenario's cards:
    // a new scenario builds them again.
    void ForgetBuiltChats();
    // The batches take those shortcuts from now on (nullptr: both); returns
    // the set in place before (nullptr: both). The caller keeps it alive
    // while it is in place.
    const ChatBatchShortcuts* SetShortcuts(const ChatBatchShortcuts* shortcuts);

    // What the service holds now, for the effects of the agent's commands.
    QString UserId() const { return m_userId; }
    // The open chat of that id into out; false when it is not open.
    bool FindOpenChat(const QString& chatId, CommInfo* out) const;
    QList<CommInfo> Visitors() const;
    // The state of the visitor on the sites (none when he is not there): a
    // visitor without one is browsing.
    EVISITORSTATUS VisitorStatusOf(const QString& vid) const;
    bool HasOpenChatOfVisitor(const QString& vid) const;
    // The chat moves to another agent: its owner in the next batch, and the
    // conversation store holds it only while it is the agent's own.
    void ChangeChatOwner(const QString& chatId, const QString& ownerId, const QString& ownerName);

private:
    DataSink() = default;

    void LoadAccountSettings(const ScenarioServerSettings& server);
    // Remembers an open chat (the agent's own also in the conversation
    // store) without announcing it; false for a chat without id.
    bool KeepChat(const CommInfo& chat);
    bool IsOwnChat(const CommInfo& chat) const;
    int FindChat(const QString& chatId) const;
    // Remembers a visitor, stamped with the time given when it came without
    // one; false (and a log line) for a visitor without vid.
    bool KeepVisitor(const CommInfo& visitor, const QString& now);
    void AnnounceChats();
    // A batch now, or once the lists are no longer held.
    void ListDue();
    // The conversation store's cache of every open chat, as the chats are
    // now: only the chats changed since it was last in step, or the whole
    // list when it may not be (a new session or scenario, a list answer,
    // another writer).
    void CacheChats();
    void AnnounceVisitors();
    // The visitor's name, when the service has one, into the display names.
    void NameVisitor(const UIVisitorInfo& visitor);
    // The record of the chat at index in m_chats, built again only when the
    // chat changed since the last batch: most chats of a batch are as they
    // were. handed, when given, tells whether the chat store was handed this
    // very record before, and notes that it is handed now.
    UIChatInfo* BuiltChat(int index, QHash<QString, std::shared_ptr<BuiltChatRecord>>* next, bool* handed = nullptr);
    // Counts a chat kept in m_chats (change 1) or dropped from it (-1) under its visitor.
    void CountVisitorChat(const CommInfo& chat, int change);

    QString m_userId;
    QList<CommInfo> m_chats;    // open chats of every agent, in opening order
    QStringList m_chatIds;      // their ids, in the same order
    mutable QHash<QString, int> m_chatIndex; // where each chat id stands in m_chats
    // How many of m_chats each visitor has: a visitor's chat ending asked
    // every open chat.
    QHash<QString, int> m_openChatsOfVisitor;
    QSet<QString> m_endedSinceList;  // chats ended since the last batch
    QSet<QString> m_endedInLastList; // chats the last batch announced gone
    // The records of the last batch by chat id, with what each was built from.
    QHash<QString, std::shared_ptr<BuiltChatRecord>> m_builtChats;
    QHash<QString, CommInfo> m_visitors; // visitors on the sites by vid
    QMap<quint64, QString> m_visitorOrder; // their vids in arrival order
    QHash<QString, quint64> m_visitorArrival; // where each stands in that order
    quint64 m_nextArrival = 0;
    bool m_emotionsLoaded = false;       // "emotion.conf" read in this process
    bool m_chatListsHeld = false;
    bool m_chatListDue = false;          // a batch waits for the hold to end
    bool m_countsDue = false;            // counts changed since the last batch
    QTimer* m_listTimer = nullptr;       // the pace of batches for counts
    // Chats opened, changed or ended since the cache of every chat took them;
    // the rest of the cache is in step while its stamp is the one left by
    // the last write here.
    QSet<QString> m_cacheStale;
    bool m_cacheInStep = false;
    quint64 m_cacheStamp = 0;
    const ChatBatchShortcuts* m_shortcuts = nullptr;
};
