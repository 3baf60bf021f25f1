#pragma once

#include <QMap>
#include <QWidget>

class QTreeWidgetItem;
class UIRadioItem;
class UISummarizeInfo;

namespace Ui {
class UIChatSummaryWnd;
}

// Files a chat under one summary category with a free note. The save is
// answered later; the answer for this chat closes the dialog.
class UIChatSummaryWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIChatSummaryWnd(QWidget* parent = nullptr);
    ~UIChatSummaryWnd() override;

    void SetChatId(const QString& chatId);
    QString GetChatId() const { return m_chatId; }
    // The category path of the current item: ancestors' ids first, joined by ",".
    QString CurrentPath() const;
    UIRadioItem* RowOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemById(const QString& id) const { return m_itemMap.value(id); }

signals:
    void S_Result(bool isOk);
    void S_Closed();
    void S_ItemClicked(QString id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_OnItemExpanded(QTreeWidgetItem* item);
    void R_OnItemCollapsed(QTreeWidgetItem* item);
    void R_OnItemClicked(QTreeWidgetItem* item, int column);
    void R_RadioItemClicked(QString id);
    void R_DoSaveSummaryFinished(QString chatid, QString code, QString reason, QString body);

private:
    void FillTree();
    void AddRow(QTreeWidgetItem* item, UISummarizeInfo* info, const QString& iconStyle);
    void AddChildren(QTreeWidgetItem* parent, UISummarizeInfo* info);
    void Finish(bool ok);
    void TellSaveFailed();
    static bool IsOkKey(int key);

    Ui::UIChatSummaryWnd* m_ui;
    QString m_chatId;
    QMap<QString, QTreeWidgetItem*> m_itemMap;
};
