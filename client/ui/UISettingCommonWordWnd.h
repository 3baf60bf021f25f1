#pragma once

#include <QList>
#include <QWidget>

class QMenu;
class QTreeWidgetItem;
#include "UICommonWordInfo.h"
class UIMenuButton;

namespace Ui {
class UISettingCommonWordWnd;
}

// The window in which the agent edits one phrase group: folders and phrases
// with their hot keys, placed, changed, moved and deleted, saved on "保存",
// imported from a phrase file or a workbook and exported. Every change goes
// to the store at once.
class UISettingCommonWordWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UISettingCommonWordWnd(QWidget* parent = nullptr);
    ~UISettingCommonWordWnd() override;

    void InitCommonWordTree(QString groupId);
    // Reads, stores and shows; kind is "me", "swt", "kst" or "ws". False when
    // the file gave no records (the agent is told).
    bool ImportCommonWord(const QString& fileName, const QString& kind);

signals:
    void S_SaveCommonWordToLocal();

private slots:
    void R_OnItemClicked(QTreeWidgetItem* item, int column);
    void R_OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void R_OnCreateDirBtnClick();
    void R_OnExportBtnClick();
    void R_OnCreateCommonWordBtnClick();
    void R_OnModifyBtnClick();
    void R_OnDeleteBtnClick();
    void R_OnMoveUpBtnClick();
    void R_OnMoveDownBtnClick();
    void R_OnSaveLocBtnClick();
    void R_OnCloseBtnClick();
    void R_OnDownLoadTplBtnClick();
    void R_MoveOnDownLoadTplMenuButton(bool isOn);
    void R_OnImportBtnClick();
    void R_MoveOnImportMenuButton(bool isOn);
    void R_OnDownloadTplMenuClicked();
    void R_OnImportMenuClicked();
    void R_ResultOK(bool ok);
    void R_OnAddCommonWord(UICommonWordInfo* info);
    void R_OnAddCommonWordDir(UICommonWordInfo* info, bool isTopLevel);
    void R_OnModifyCommonWord(UICommonWordInfo* info);
    // The protocol library reports the save done.
    void R_OnCommonWordSaved();

private:
    void InitTree();
    void InitButtons();
    void InitDownloadTplMenu();
    void InitImportMenu();
    void AddDownloadTplMenuAction(QMenu* menu, const QString& iconFile, const QString& label, const QString& key);
    void AddImportMenuAction(QMenu* menu, const QString& iconFile, const QString& label, const QString& key);
    void ImportFromFile(const QString& kind);

    static QTreeWidgetItem* MakeItem(const UICommonWordInfo* record);
    static QString ItemId(const QTreeWidgetItem* item);
    void AddTopLevelItems(const QList<UICommonWordInfo*>& records);
    void PlaceNewRecord(UICommonWordInfo* info);
    UICommonWordInfo* FindCurrentRecord() const;
    void MoveCurrentItem(bool up);
    bool CopyOut(const QString& source, const QString& target);
    static void ShowNote(const QString& text);

    Ui::UISettingCommonWordWnd* m_ui;
    QString m_rootId;
    QMenu* m_downloadTplMenu = nullptr;
    QMenu* m_importMenu = nullptr;
    bool m_savePending = false;
};
