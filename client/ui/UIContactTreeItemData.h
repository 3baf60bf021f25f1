#pragma once

#include <QWidget>

class MContactItemData;
class QLabel;

namespace Ui {
class UIContactTreeItemData;
}

// The row widget of every contact-tree node: status, search-engine and device
// icons and a text. The node's data stays the model's.
class UIContactTreeItemData : public QWidget
{
    Q_OBJECT
public:
    explicit UIContactTreeItemData(QWidget* parent = nullptr);
    ~UIContactTreeItemData() override;

    void SetContactItemData(MContactItemData* data);
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    QString GetKey() const { return m_key; }
    int GetNodeType() const { return m_nodeType; }
    void SetColleagueState(int presence);
    void SetVisitorState(int state);
    void SetVisitorMsgCount(int count);

    // Styles last given to the icons and the text (empty while hidden).
    QString VisitorIconStyle() const { return m_visitorIconStyle; }
    QString SearchIconStyle() const { return m_searchIconStyle; }
    QString MobileIconStyle() const { return m_mobileIconStyle; }
    QString TextStyle() const;
    bool IsVisitorIconShown() const;

private:
    void SetIconStyle(QLabel* label, QString* stored, const QString& style);
    void SetSearchIcon();
    void SetDeviceIcon();

    Ui::UIContactTreeItemData* m_ui;
    QString m_visitorIconStyle;
    QString m_searchIconStyle;
    QString m_mobileIconStyle;
    QString m_text;
    QString m_key;
    int m_nodeType = 0;
    QString m_staticId;
    QString m_userId;
    MContactItemData* m_data = nullptr;
};
