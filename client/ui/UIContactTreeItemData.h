#pragma once

#include <QString>

class MContactItemData;

// What one contact-tree row shows: a status icon, a search-engine icon, a
// device icon and a text, each icon as the style of its 18 x 16 place. The
// row is painted by UIContactTreeRowDelegate; the tree holds one per node, so
// it keeps only plain values (the styles are shared constants). The node's
// data stays the model's.
class UIContactTreeItemData
{
public:
    // An icon place of the row, from left to right.
    enum Icon { StatusIcon, SearchIcon, MobileIcon, IconCount };

    void SetContactItemData(MContactItemData* data);
    MContactItemData* GetContactItemData() const { return m_data; }
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    // The text as the row paints it: plain, a long one cut short with "…";
    // then the tool tip holds the whole (empty while nothing is cut).
    QString ShownText() const;
    QString ToolTip() const;
    QString GetKey() const { return m_key; }
    int GetNodeType() const { return m_nodeType; }
    void SetColleagueState(int presence);
    void SetVisitorState(int state);
    void SetVisitorMsgCount(int count);

    // Styles last given to the icons and the text (empty while never set).
    QString VisitorIconStyle() const { return m_iconStyles[StatusIcon]; }
    QString SearchIconStyle() const { return m_iconStyles[SearchIcon]; }
    QString MobileIconStyle() const { return m_iconStyles[MobileIcon]; }
    QString TextStyle() const { return m_textStyle; }
    bool IsVisitorIconShown() const { return IsIconShown(StatusIcon); }
    bool IsIconShown(Icon icon) const { return m_shownIcons & (1u << icon); }
    // The text is in the colour of a visitor who has written.
    bool IsTextHighlighted() const { return !m_textStyle.isEmpty(); }

private:
    void SetIconStyle(Icon icon, const QString& style);
    void SetSearchIcon();
    void SetDeviceIcon();

    QString m_iconStyles[IconCount];
    unsigned m_shownIcons = 0;
    QString m_textStyle;
    QString m_text;
    QString m_key;
    int m_nodeType = 0;
    QString m_staticId;
    QString m_userId;
    MContactItemData* m_data = nullptr;
};
