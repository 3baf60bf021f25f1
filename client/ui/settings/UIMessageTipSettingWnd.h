#pragma once

#include <QList>
#include <QWidget>

class QListWidgetItem;
class UIMessageTipControls;
class UISystemTipData;

namespace Ui {
class UIMessageTipSettingWnd;
}

// The notification settings per event type, opened from the personal-settings
// menus ("tipsetting"). Edits a working copy of every type and hands the whole
// list on at "确定" or the defaults at "默认".
class UIMessageTipSettingWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessageTipSettingWnd(QWidget* parent = nullptr);
    ~UIMessageTipSettingWnd() override;

    // The key of a list row; empty for any other row.
    static QString GetTipTypeKey(int row);
    // The default sound: the program's folder put into the stored "%1" path.
    static QString DefaultVoiceFileName();

signals:
    // The records stay the dialog's: a receiver copies what it keeps.
    void S_MessageTipSetting(QList<UISystemTipData*> list);
    void S_Closed();

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_OnDefaultClick();
    void R_OnBrowserClick();
    void R_OnAuditionClick();
    void R_OnEnableClick();
    void R_OnDisableClick();
    void R_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void R_currentIndexChanged(int index);

private:
    static UISystemTipData* FindTipByType(const QList<UISystemTipData*>& list, const QString& type);
    UISystemTipData* GetTipByType(const QString& type) const;
    // The row's record in the working list; a row known only from the
    // defaults is copied in first, so the defaults are never edited.
    UISystemTipData* WorkingTipByRow(int row);
    void AppendTipCopies(const QList<UISystemTipData*>& list);
    void ClearTipList();
    void ShowSystemTipData(const UISystemTipData* tip);
    void StoreRow(int row);

    Ui::UIMessageTipSettingWnd* m_ui;
    UIMessageTipControls* m_controls = nullptr;
    QList<UISystemTipData*> m_defaultTipList;
    QList<UISystemTipData*> m_tipList;
};
