/*
 * Keeps chat messages as plain values and hands them out again by chat or by sender. Each message
 * is appended to its chat's list, and the sender index only notes its place there, so lists may
 * grow but their entries must not move or go. The Get methods make records on demand and cache
 * them by place until the next addition; the ForEach methods fill one passing record and cache
 * nothing.
 */
#include "DbUiHistoryServiceImpl.h"

#include "UIHistoryInfo.h"

DbUiHistoryServiceImpl::DbUiHistoryServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiHistoryServiceImpl::~DbUiHistoryServiceImpl()
{
    FreeRecords();
}

// The message must not be a record this store handed out, as those are freed before it is read.
void DbUiHistoryServiceImpl::AddHistoryMessage(const UIHistoryInfo& message)
{
    // Records handed out before live until the store's next change.
    FreeRecords();
    const QString chatId = message.ChatId();
    QVector<Line>& lines = m_byChat[chatId];
    lines.append(Line{message.From(), message.Body(), message.RecordId(), message.Time(), message.Type()});
    // Must follow the append: the place is the new line's index, 0 for a chat's first message.
    m_bySender[message.From()].append(Place(chatId, lines.size() - 1));
}

void DbUiHistoryServiceImpl::Fill(UIHistoryInfo* record, const QString& chatId, const Line& line) const
{
    record->From(line.from);
    record->ChatId(chatId);
    record->Type(line.type);
    record->Body(line.body);
    record->Time(line.time);
    record->RecordId(line.recordId);
}

const DbUiHistoryServiceImpl::Line& DbUiHistoryServiceImpl::LineAt(const Place& place) const
{
    // Places come from the index by sender, whose chats and lines stay.
    return m_byChat.constFind(place.first)->at(place.second);
}

UIHistoryInfo* DbUiHistoryServiceImpl::Record(const Place& place) const
{
    // A message asked for by chat and by sender gives the same object, since both go by its place.
    UIHistoryInfo*& record = m_records[place];
    if (!record) {
        record = new UIHistoryInfo;
        Fill(record, place.first, LineAt(place));
    }
    return record;
}

QList<UIHistoryInfo*> DbUiHistoryServiceImpl::Records(const QVector<Place>& places) const
{
    QList<UIHistoryInfo*> records;
    records.reserve(places.size());
    for (const Place& place : places)
        records.append(Record(place));
    return records;
}

void DbUiHistoryServiceImpl::FreeRecords()
{
    qDeleteAll(m_records);
    m_records.clear();
}

QList<UIHistoryInfo*> DbUiHistoryServiceImpl::GetHistoryListByChatId(const QString& chatId) const
{
    const auto found = m_byChat.constFind(chatId);
    if (found == m_byChat.constEnd())
        return {};
    QVector<Place> places;
    places.reserve(found->size());
    for (int i = 0; i < found->size(); ++i)
        places.append(Place(found.key(), i));
    return Records(places);
}

QList<UIHistoryInfo*> DbUiHistoryServiceImpl::GetHistoryListByVid(const QString& senderId) const
{
    // value() gives an empty list for an unknown sender without creating an entry, which
    // HasRecordHistoryByVid would then report.
    return Records(m_bySender.value(senderId));
}

void DbUiHistoryServiceImpl::ForEachByChatId(const QString& chatId, const Take& take) const
{
    const auto found = m_byChat.constFind(chatId);
    if (found == m_byChat.constEnd())
        return;
    // One record serves all lines; Fill sets all six fields, so nothing carries over. The callback
    // must not add messages, which would alter the list being walked.
    UIHistoryInfo record;
    for (const Line& line : *found) {
        Fill(&record, found.key(), line);
        take(&record);
    }
}

void DbUiHistoryServiceImpl::ForEachByVid(const QString& senderId, const Take& take) const
{
    UIHistoryInfo record;
    for (const Place& place : m_bySender.value(senderId)) {
        Fill(&record, place.first, LineAt(place));
        take(&record);
    }
}

bool DbUiHistoryServiceImpl::HasRecordHistoryByVid(const QString& senderId) const
{
    return m_bySender.contains(senderId);
}

bool DbUiHistoryServiceImpl::HasRecordHistoryByChatId(const QString& chatId, const QString& senderId) const
{
    const auto found = m_byChat.constFind(chatId);
    if (found == m_byChat.constEnd())
        return false;
    for (const Line& line : *found) {
        if (line.from == senderId)
            return true;
    }
    return false;
}
