/*
 * Turns a tree of phrase records into tree items by a depth-first walk that keeps its own stack,
 * m_open, instead of recursing. The constructor fills the stack, each Build call goes on where the
 * last one stopped, and TakeTopLevel hands over the finished roots. Items still here at
 * destruction are deleted.
 */
#include "UICommonWordItemBuilder.h"

#include "UICommonWordInfo.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTreeWidgetItem>

#include <utility>

UICommonWordItemBuilder::UICommonWordItemBuilder(const QList<UICommonWordInfo*>& records)
{
    // Taken from the back, so the first record comes first.
    for (int i = records.size() - 1; i >= 0; --i) {
        const UICommonWordInfo* record = records.at(i);
        if (record && record->Id() != QLatin1String("company"))
            m_open.append({record, nullptr});
    }
}

UICommonWordItemBuilder::~UICommonWordItemBuilder()
{
    // Deleting a root deletes its children too, so m_folders needs no clean-up of its own.
    qDeleteAll(m_topLevel);
}

bool UICommonWordItemBuilder::Build(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    // A time-out returns before takeLast, so no record is lost. With a budget of 0 a call still
    // makes 255 items before the first clock check, so repeated calls always finish.
    while (!m_open.isEmpty()) {
        // The clock is read now and then: it costs more than an item.
        if (budgetMs >= 0 && ++made % 256 == 0 && clock.elapsed() >= budgetMs)
            return false;
        const QPair<const UICommonWordInfo*, QTreeWidgetItem*> next = m_open.takeLast();
        QTreeWidgetItem* item = MakeItem(next.first);
        if (next.second)
            next.second->addChild(item);
        else
            m_topLevel.append(item);
        const QList<UICommonWordInfo*> children = next.first->ChildList();
        if (!children.isEmpty())
            m_folders.append(item);
        // Pushed in reverse, so takeLast yields the first child first and siblings keep their
        // order.
        for (int i = children.size() - 1; i >= 0; --i) {
            if (children.at(i))
                m_open.append({children.at(i), item});
        }
    }
    return true;
}

QList<QTreeWidgetItem*> UICommonWordItemBuilder::TakeTopLevel()
{
    return std::exchange(m_topLevel, {});
}

QTreeWidgetItem* UICommonWordItemBuilder::MakeItem(const UICommonWordInfo* record)
{
    auto* item = new QTreeWidgetItem(QStringList{record->Title(), record->HotKey(), record->Content()});
    item->setData(0, Qt::UserRole, record->Id());
    return item;
}
