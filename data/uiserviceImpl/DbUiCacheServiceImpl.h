#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class CrossStoreLookups;
class DbUiCacheServiceSignal;
class UICardInfo;
class UIChatInfo;
class UIChatUserInfo;
class UIVisitorDispname;
class UIVisitorInfo;
class UIWaitVisitorInfo;

// The names under which visitors are shown. A visitor without a name of its
// own gets one made from its location and id, remembered here so that it
// keeps that name in every view until a card name replaces it.
class TVDATA_EXPORT DbUiCacheServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiCacheServiceImpl(DbUiService* owner);
    ~DbUiCacheServiceImpl();

    QString GetDisplayName(const QString& id);
    QString GetDisplayName(const UIChatUserInfo* user);
    QString GetDisplayName(const UIChatInfo* chat);
    QString GetDisplayName(const UIVisitorInfo* visitor);
    QString GetDisplayName(const UIWaitVisitorInfo* waiting);

    // Caches a copy; null is ignored. Always 0.
    int AddVisitorDispname(UIVisitorDispname* entry);
    UIVisitorDispname* findDispnameById(const QString& vid) const;
    const QMap<QString, UIVisitorDispname*>& GetVisitorDispnameMap() const { return m_byVid; }
    void ClearVisitorDispnameInfo();
    // A visitor who left and is in no chat: its made-up name goes (made
    // again from the same location and id should it come back).
    void ForgetDepartedVisitor(const QString& vid);
    void UpdataCardInfo(UICardInfo* card);

    // Every 4 hours: once the cache holds more than 20000 names, drops the
    // entries that were there at the previous tick.
    void OnCacheTimeout();
    // The timer's entry: the trim under the facade's lock.
    void TrimOnTimer();
    DbUiCacheServiceSignal* CacheSignal() const { return m_timer; }

    // Where other facades' records come from: the registry's facades unless
    // other lookups are put in place.
    void SetLookups(std::unique_ptr<CrossStoreLookups> lookups);

private:
    // The cached name of key, or a made-up one from the location, cached.
    QString CachedOrMadeUp(QString name, const QString& key, const QString& uid, const QString& city,
                           const QString& province, const QString& country);
    void Cache(const QString& vid, const QString& uid, const QString& chatId, const QString& name);
    QString GetDisplayNameById(const QString& id);

    QMap<QString, UIVisitorDispname*> m_byVid;
    QString m_mark; // Vid of the newest entry at the previous trim tick
    QList<UIVisitorDispname*> m_inOrder; // owns every entry, oldest first
    DbUiCacheServiceSignal* m_timer;
    std::unique_ptr<CrossStoreLookups> m_lookups;
};
