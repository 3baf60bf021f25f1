/*
 * Declares a dialog that reports a transfer choice by signal and keeps its tree items reachable by
 * id.
 */
#pragma once

#include <QMap>
#include <QWidget>

class MContactItemData;
class QTreeWidgetItem;
class UIRadioItem;

namespace Ui {
class UITransitDialogueWnd;
}

// Picks the colleague or colleague group a chat is handed to; the opener
// carries out the transfer.
class UITransitDialogueWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UITransitDialogueWnd(QWidget* parent = nullptr);
    ~UITransitDialogueWnd() override;

    void SetVisitorId(const QString& vid);
    UIRadioItem* RowOf(QTreeWidgetItem* item) const;
    // Null when no item is filed under the id.
    QTreeWidgetItem* ItemById(const QString& id) const { return m_itemMap.value(id); }

signals:
    // This dialog sends hasHistory as false and an empty summary.
    void S_TransferChat(QString vid, QString userid, bool hasHistory, QString summary);
    void S_Closed();
    // Connected to each row as it is added, to broadcast the chosen id.
    void S_ItemClicked(QString id);

private slots:
    void R_OnItemExpanded(QTreeWidgetItem* item);
    void R_OnItemCollapsed(QTreeWidgetItem* item);
    void R_OnItemClicked(QTreeWidgetItem* item, int column);
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_RadioItemClicked(QString id);

private:
    void FillTree();
    UIRadioItem* AddRow(QTreeWidgetItem* item, const QString& iconStyle, const QString& text, const QString& id);
    void AddMembers(QTreeWidgetItem* groupItem, const QString& departmentId);

    Ui::UITransitDialogueWnd* m_ui;
    QString m_visitorId;
    // Colleagues are filed under their static id, departments under GetParentId(). The items
    // belong to the tree.
    QMap<QString, QTreeWidgetItem*> m_itemMap;
};
