#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class MChatItemData;

// Finds a model's item by its chat id without walking every item. The owner
// reports the items it takes in and lets go of; an item's own change of chat
// id is heard from the item. After any change that could reorder the answer
// the index is rebuilt from the owner's items on the next look-up, so the
// first item in the owner's order wins, as a walk through them would find.
class MChatIdIndex : public QObject
{
    Q_OBJECT

public:
    explicit MChatIdIndex(QObject* parent = nullptr);

    void Added(MChatItemData* item);
    void Removed(MChatItemData* item);
    void Clear();

    template <typename Items>
    MChatItemData* Find(const QString& chatId, const Items& items) const
    {
        if (m_stale)
            Rebuild(items);
        return m_byChatId.value(chatId, nullptr);
    }

private:
    void R_Invalidate();

    template <typename Items>
    void Rebuild(const Items& items) const
    {
        m_byChatId.clear();
        m_byChatId.reserve(items.size());
        for (MChatItemData* item : items)
            Note(item);
        m_stale = false;
    }
    void Note(MChatItemData* item) const;

    mutable QHash<QString, MChatItemData*> m_byChatId;
    mutable bool m_stale = false;
};
