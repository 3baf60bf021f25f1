#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CommonWordSnapshot;
class QMenu;
class QProgressDialog;
class QTreeWidgetItem;
class UICommonWordGroupRead;
class UICommonWordImportJob;
#include "ExcelHelper.h"
#include "UICommonWordInfo.h"
#include "UICommonWordRows.h"
class UIMenuButton;
class UIPhraseTreeFill;

namespace Ui {
class UISettingCommonWordWnd;
}

// The window in which the agent edits one phrase group: folders and phrases
// with their hot keys, placed, changed, moved and deleted, saved on "保存",
// imported from a phrase file or a workbook and exported. Every change goes
// to the store at once; an import of the agent's own phrases goes into the
// phrase file at once as well (the rest waits for "保存"), since the chat
// page's tree shows it at once. What the group holds already is not imported again.
class UISettingCommonWordWnd : public QWidget
{
    Q_OBJECT
public:
    // Workbooks are imported through the helper program workbookReader.
    explicit UISettingCommonWordWnd(QWidget* parent = nullptr,
                                    const QString& workbookReader = ExcelHelper::ReaderProgram());
    ~UISettingCommonWordWnd() override;

    // A new window on the group, shown; it deletes itself when closed.
    static UISettingCommonWordWnd* Open(const QString& groupId);

    void InitCommonWordTree(QString groupId);
    // Reads the file on a worker thread while the window shows that it is
    // busy, then stores and shows what it held; kind is "me", "swt", "kst" or
    // "ws". One import at a time: false while one is under way.
    bool ImportCommonWord(const QString& fileName, const QString& kind);

signals:
    void S_SaveCommonWordToLocal();
    // An import ended: imported is false when nothing was taken (the agent was told why).
    void S_ImportFinished(bool imported);
    // A save of "保存" or of the export came back: written is the store's result.
    void S_SaveFinished(bool written);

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
    void R_OnImportRead(int outcome, const QList<UICommonWordInfo*>& records, const QVector<UICommonWordRow>& rows,
                        const std::shared_ptr<const CommonWordSnapshot>& copy);
    void R_OnGroupRead(const QVector<UICommonWordRow>& rows);

private:
    void InitTree();
    // Has the store write its phrase file off the GUI thread; when it is
    // done, says "保存常用语失败！" if it was not written, then runs then.
    void WritePhraseFile(std::function<void(bool written)> then);
    void InitButtons();
    void InitDownloadTplMenu();
    void InitImportMenu();
    void AddDownloadTplMenuAction(QMenu* menu, const QString& iconFile, const QString& label, const QString& key);
    void AddImportMenuAction(QMenu* menu, const QString& iconFile, const QString& label, const QString& key);
    void ImportFromFile(const QString& kind);
    void ShowImportProgress(bool on);
    // Puts an import of the agent's own phrases into the phrase file.
    void KeepImport(const std::shared_ptr<const CommonWordSnapshot>& copy);
    void AnnounceImport();

    static QTreeWidgetItem* MakeItem(const UICommonWordInfo* record);
    static QString ItemId(const QTreeWidgetItem* item);
    void PlaceNewRecord(UICommonWordInfo* info);
    UICommonWordInfo* FindCurrentRecord() const;
    void MoveCurrentItem(bool up);
    static bool CopyOut(const QString& source, const QString& target);
    static void ShowNote(const QString& text);

    Ui::UISettingCommonWordWnd* m_ui;
    QString m_rootId;
    QMenu* m_downloadTplMenu = nullptr;
    QMenu* m_importMenu = nullptr;
    UICommonWordImportJob* m_importJob = nullptr;
    // Reads the group's rows; every change of the group waits for it first.
    UICommonWordGroupRead* m_groupRead = nullptr;
    QPointer<QProgressDialog> m_importProgress;
    // Puts the group's and the imports' rows into the tree over later turns.
    UIPhraseTreeFill* m_fill = nullptr;
    // Imports in the store whose rows the tree is still putting in.
    int m_importsShowing = 0;
};
