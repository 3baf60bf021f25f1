#pragma once

#include "DataEnums.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

class CommInfo;
class UICardInfo;

// One participant of a chat: an agent or a visitor, with a free attribute map
// and, for a visitor, an optional card. Owns its map and its card; a copy owns
// copies of both. Copied by construction from a reference, or refilled with
// CopyFrom.
class TVDATA_EXPORT UIChatUserInfo : public QObject
{
    Q_OBJECT

public:
    UIChatUserInfo();
    UIChatUserInfo(const UIChatUserInfo& other);
    UIChatUserInfo& operator=(const UIChatUserInfo&) = delete;
    ~UIChatUserInfo() override;
    // Becomes a copy of other, as the copy constructor would make it.
    void CopyFrom(const UIChatUserInfo& other);

    QString AutoAccept() const;
    void AutoAccept(QString value);
    bool IsWatcher() const;
    void IsWatcher(bool value);
    QString ReseveKey() const;
    void ReseveKey(QString value);
    QString UsePhoneMsg() const;
    void UsePhoneMsg(QString value);
    // An agent's id, or a visitor's view id (the id of one visit).
    QString UserId() const;
    void UserId(QString value);
    // A visitor's lasting id.
    QString StaticId() const;
    void StaticId(QString value);
    EUSERTYPE UserType() const;
    void UserType(EUSERTYPE value);
    QString Watcher() const;
    void Watcher(QString value);

    // The participant's own map, null until set; stays the participant's.
    CommInfo* OtherInfos() const;
    // Stores a copy; the caller keeps its map.
    void OtherInfos(const CommInfo& infos);

    // The participant's own card, or null; stays the participant's.
    UICardInfo* CardInfo() const;
    // Stores a copy of the card (null removes the card); the caller keeps its own.
    void CardInfo(UICardInfo* card);

    // An agent's id; for a visitor the card name, else location word plus a
    // short form of the view id.
    QString GetDisplayName() const;
    // "country province city【ip】" from the attribute map.
    QString GetVisitorLocation() const;

private:
    QString OtherInfoValue(const QString& key) const;

    QString m_autoAccept;
    bool m_isWatcher = false;
    QString m_reseveKey;
    QString m_usePhoneMsg;
    QString m_userId;
    QString m_staticId;
    EUSERTYPE m_userType = E_USER_UNKNOWN;
    QString m_watcher;
    RecordOwnership::Owned<CommInfo> m_otherInfos;
    RecordOwnership::Owned<UICardInfo> m_cardInfo;
};
