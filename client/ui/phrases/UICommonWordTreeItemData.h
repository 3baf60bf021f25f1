#pragma once

#include <QPointer>
#include <QWidget>

class MCommonWordData;
#include "UICommonWordInfo.h"

namespace Ui {
class UICommonWordTreeItemData;
}

// One row of the edition-4 phrase tree: icon, title and, on the agent's own
// entries below the root, buttons while the mouse is over it (a folder: add
// one phrase, open the management window; a phrase: edit, delete).
class UICommonWordTreeItemData : public QWidget
{
    Q_OBJECT
public:
    explicit UICommonWordTreeItemData(QWidget* parent = nullptr);
    ~UICommonWordTreeItemData() override;

    void SetCommonWordData(MCommonWordData* data);
    void SetEntry(const QString& id, const QString& pid, bool isDir, const QString& kind, const QString& title,
                  const QString& content, const QString& hotKey);
    // An add or edit dialog opened here is still open and answers to this row.
    bool HasOpenDialog() const { return !m_dialog.isNull(); }
    void SetButtonVisible(bool visible);
    bool IsButtonAreaVisible() const;
    int ButtonPage() const;
    QString IconStyle() const;
    QString NameToolTip() const;
    QString GetId() const { return m_id; }
    QString GetTitle() const { return m_title; }
    // The entry's new texts, after an edit; id, kind and buttons stay.
    void ShowTexts(const QString& title, const QString& content, const QString& hotKey);

signals:
    void S_OnAddCommonWord(QString gid, UICommonWordInfo* info);
    void S_OnDeleteCommonWord(QString pid, QString id);
    // The agent changed this phrase; the record lives while the emission runs.
    void S_OnModifyCommonWord(UICommonWordInfo* info);

private slots:
    void R_OnAddBtnClick();
    void R_OnAddMoreBtnClick();
    void R_OnModifyBtnClick();
    void R_OnDeleteBtnClick();
    void R_OnAddCommonWord(UICommonWordInfo* info);
    void R_OnModifyCommonWord(UICommonWordInfo* info);
    void R_OnDeleteResultOK(bool isOk);

private:
    void ShowTitle();

    Ui::UICommonWordTreeItemData* m_ui;
    QString m_id;
    bool m_isDir = false;
    QString m_pid;
    QString m_content;
    QString m_hotKey;
    QString m_title;
    QString m_kind;
    QPointer<QWidget> m_dialog;
};
