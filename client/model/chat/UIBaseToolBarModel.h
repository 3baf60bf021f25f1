#pragma once

#include "UIRelayModelBase.h"

#include <QString>

class MChatItemData;

// Tells the chat tool bar which chat its buttons act on: a copy of the chat
// item taken when it became current, or none.
class UIBaseToolBarModel : public UIRelayModelBase
{
    Q_OBJECT

public:
    UIBaseToolBarModel();
    ~UIBaseToolBarModel() override;

    void Init();
    // Copies a non-null item and announces the copy; null clears the tool bar.
    void SetCurrentChatItem(MChatItemData* item);
    MChatItemData* GetCurrentChatItem() const { return m_currentItem; }
    QString GetCurrentKey() const { return m_currentKey; }

protected:
    // The id that, when its chat goes away, clears the tool bar.
    virtual QString KeyOf(const MChatItemData& item) const = 0;
    // Clears the tool bar when the chat that went away is the current one.
    void ClearIfCurrent(const QString& key);

private:
    MChatItemData* m_currentItem = nullptr;
    QString m_currentKey;
};
