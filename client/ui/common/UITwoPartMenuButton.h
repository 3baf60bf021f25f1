#pragma once

#include <QWidget>

class CustomToolBtn;
class QMenu;

// A two-part button: a main part and a narrow arrow. It only reports which part
// was clicked; the host decides, usually dropping its menu from the arrow.
// Subclasses own the form and hand its parts over through AttachParts.
class UITwoPartMenuButton : public QWidget
{
    Q_OBJECT
public:
    ~UITwoPartMenuButton() override;

    void SetMainBtnStyleSheet(const QString& style);
    void SetArrawBtnStyleSheet(const QString& style);
    void SetInnerPanelStyleSheet(const QString& style);
    void SetBkPanelStyleSheet(const QString& style);
    void SetMainBtnIconText(const QString& iconFile, const QString& text, Qt::ToolButtonStyle style);
    void SetArrawBtnIcon(const QString& iconFile);
    void SetMainBtnIconSize(int width, int height);
    void SetArrawBtnVisible(bool visible);
    // The host keeps the menu alive while it is set; the button never deletes it.
    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return m_menu; }
    // Drops the menu just below the button, left-aligned with its background panel.
    void ShowMenu();
    // Where ShowMenu puts the menu's top-left corner, in global coordinates.
    QPoint MenuPosition() const;

signals:
    void S_MainBtnClicked();
    void S_ArrawBtnClicked();
    void S_MoveOnButton(bool isOn);

protected:
    explicit UITwoPartMenuButton(QWidget* parent = nullptr);
    // Called once by the subclass right after its form is set up.
    void AttachParts(QWidget* bkPanel, QWidget* innerPanel, CustomToolBtn* mainBtn, CustomToolBtn* arrawBtn);

private:
    QWidget* m_bkPanel = nullptr;
    QWidget* m_innerPanel = nullptr;
    CustomToolBtn* m_mainBtn = nullptr;
    CustomToolBtn* m_arrawBtn = nullptr;
    QMenu* m_menu = nullptr;
};
