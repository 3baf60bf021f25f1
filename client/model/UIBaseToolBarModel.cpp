/*
 * Keeps its own copy of the current chat item together with that copy's key, and tells observers
 * of each change. The model owns the copy, and observers get null when the item is cleared.
 */
#include "UIBaseToolBarModel.h"
#include "ObserverCommands.h"

#include "MChatItemData.h"

namespace {
}

UIBaseToolBarModel::UIBaseToolBarModel() = default;

UIBaseToolBarModel::~UIBaseToolBarModel()
{
    delete m_currentItem;
}

void UIBaseToolBarModel::Init()
{
}

void UIBaseToolBarModel::SetCurrentChatItem(MChatItemData* item)
{
    // Observers copy what they keep, so the replaced copy goes once they have heard.
    MChatItemData* replaced = m_currentItem;
    m_currentItem = item ? new MChatItemData(*item) : nullptr;
    m_currentKey = m_currentItem ? KeyOf(*m_currentItem) : QString();
    NotifyObject(ObserverCmd::CurrentChatItem, m_currentItem);
    if (replaced)
        replaced->deleteLater();
}

void UIBaseToolBarModel::ClearIfCurrent(const QString& key)
{
    // An empty key clears nothing, even if the current item's own key is empty.
    if (m_currentItem && !key.isEmpty() && key == m_currentKey)
        SetCurrentChatItem(nullptr);
}
