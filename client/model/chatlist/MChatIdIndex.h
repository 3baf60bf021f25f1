#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class MChatItemData;

// Finds a model's item by its chat id without walking every item. The owner
// reports the items it takes in and lets go of; an item's own change of chat
// id is heard from the item. After any change that could reorder the answer
// the index is rebuilt from the owner's items on the next look-up, so the
// first item in the owner's order wins, as a walk through them would find.
// An item that goes while no other holds its chat id only takes its entry
// along: a chat list replaced its items one by one, each time rebuilding
// the index of every chat.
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
        m_holders.clear();
        m_members.clear();
        m_byChatId.reserve(items.size());
        for (MChatItemData* item : items)
            Note(item);
        m_stale = false;
    }
    void Note(MChatItemData* item) const;

    mutable QHash<QString, MChatItemData*> m_byChatId;
    // How many items hold each chat id; kept while the index is not stale.
    mutable QHash<QString, int> m_holders;
    mutable QSet<const MChatItemData*> m_members;
    mutable bool m_stale = false;
};
