/*
 * Declares the portrait panel, whose presence button opens a menu it builds and owns. Its two
 * signals are forwarded to the application-wide bus, and its private slots handle clicks and the
 * status coming back.
 */
#pragma once

#include "DataEnums.h"

#include <QWidget>

class QAction;
class QMenu;

namespace Ui {
class UIPictureWidgetPanel;
}

// The agent's portrait with the presence button in its corner.
class UIPictureWidgetPanel : public QWidget
{
    Q_OBJECT
public:
    explicit UIPictureWidgetPanel(QWidget* parent = nullptr);
    ~UIPictureWidgetPanel() override;

    // Requests a status by its word, such as "online"; the icon follows through the bus, not from
    // this call itself.
    void SetStateByName(const QString& word);
    QMenu* StateMenu() const { return m_stateMenu; }
    // The icon file the presence button shows now.
    QString StateIcon() const { return m_stateIcon; }

signals:
    void S_DoSetState(EPRESENCESTATUS status);
    void S_DoQuit();

private slots:
    void R_DoSetState(EPRESENCESTATUS status);
    void R_OnClickPicture();
    void R_OnStateMenuClicked();
    void R_ResultOK(bool ok);
    void R_OnUserStateBtnClick();
    void R_MoveOnMenuButton(bool isOn);

private:
    void StyleStateButton();
    void SetStateIcon(const QString& iconFile);
    void BuildStateMenu();
    void AddStateAction(const QString& text, const QString& icon, const QString& word);
    void ConfirmQuit();

    Ui::UIPictureWidgetPanel* ui;
    // Created without a parent, so the destructor deletes it.
    QMenu* m_stateMenu = nullptr;
    QString m_stateIcon;
};
