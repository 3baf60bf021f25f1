#pragma once

#include "UISingleton.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CommInfo;
class IUINoticePresenter;
class IUISoundPlayer;
class MFontData;
class UISystemTipData;

// The services that belong to no single view: settings with their fallbacks,
// the process messages to the supervisor, the phone helper and the web-page
// window processes, corner notices, chat fonts, the bubble mode, sounds, and
// thin forwards to the protocol library.
class IUIController : public QObject, public UISingleton<IUIController>
{
    Q_OBJECT
public:
    using SoundPlayerFactory = std::function<IUISoundPlayer*(const QString& filePath)>;

    IUIController();
    ~IUIController() override;

    void Init();

    // The agent's own value, else the system setting, else the default; an
    // empty per-user value counts as unset.
    QString GetConfigValue(const QString& key, const QString& defaultValue);
    // The agent's automatic-reply value, else the server's (timers converted
    // from minutes to seconds), else the default.
    QString GetAutoReplyConfigValue(const QString& key, const QString& defaultValue);

    void SetUserId(const QString& userId) { m_userId = userId; }
    QString GetUserId() const { return m_userId; }

    void SendLoginInfo();
    void SendWxAdaptStatusRequest();
    void SendGotoUrl(const QString& processName, const QString& url);

    void ShowPopMessage(const CommInfo& attr, const CommInfo& ex);
    void ShowFreePhoneNotice(const CommInfo& attr, const CommInfo& ex);
    void ShowLeaveMessageNotice();

    UISystemTipData* GetSystemTipByKey(const QString& key);
    // True when the agent's notification settings were written.
    bool SetCustomSystemTipList(const QList<UISystemTipData*>& list);
    bool HasChatRecord(const QString& chatId, const QString& userId);
    void SetBubbleMode(bool on);
    void PlaySound(const QString& type, const QString& filePath);

    void GetCommonWord(const QString& id);
    void GetRebotResultByKey(const QString& text);
    // Asks the server; the new password is kept only once the server took it.
    void ModifyPassword(const QString& oldPassword, const QString& newPassword);

    // The framework hands in its notice helpers and the sound output
    // (PhononPlayer) when it starts; until then notices and sounds go nowhere.
    void SetNoticePresenter(IUINoticePresenter* presenter) { m_noticePresenter = presenter; }
    void SetSoundPlayerFactory(SoundPlayerFactory factory);
    // The client's sound output: a player through the sound library.
    static IUISoundPlayer* PhononPlayer(const QString& filePath);
    bool IsPlaying() const { return m_playing; }

signals:
    // The server's answer to ModifyPassword, after the password was kept.
    void S_ModifyPasswordFinished(bool ok);

private slots:
    void R_UINotifyMessageBoxClosed(QString strcategory);
    void R_OnFontChanged(MFontData* obj);
    void R_OnPlayFinished();
    void R_OnModifyPasswordFinished(QString code, QString reason);

private:
    QString CrmAddress() const;
    void KeepNewPassword(const QString& password);
    void ShowMessageTip(const QString& text);
    void ShowToast(const QString& text, const QString& url);

    QString m_userId;
    QMap<QString, QPointer<QObject>> m_notifyBoxes;
    QString m_pendingPassword;
    bool m_playing = false;
    IUINoticePresenter* m_noticePresenter = nullptr;
    SoundPlayerFactory m_soundPlayerFactory;
};
