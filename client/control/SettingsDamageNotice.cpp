/*
 * Shows a corner tip for each damaged settings file handed over by SettingsFileSignal.
 */
#include "SettingsDamageNotice.h"

#include "SettingsFileSignal.h"
#include "UICommUtilsHelper.h"

#include <QFileInfo>

void SettingsDamageNotice::Install()
{
    static SettingsDamageNotice* notice = nullptr;
    if (notice)
        return;
    notice = new SettingsDamageNotice;
    // Queued: the stores find damage while they load, on any thread.
    connect(SettingsFileSignal::GetInstance(), &SettingsFileSignal::S_FileDamaged, notice,
            &SettingsDamageNotice::R_ShowDamaged, Qt::QueuedConnection);
    // Picks up damage reported before the connection above existed.
    QMetaObject::invokeMethod(notice, &SettingsDamageNotice::R_ShowDamaged, Qt::QueuedConnection);
}

void SettingsDamageNotice::R_ShowDamaged()
{
    for (const QString& path : SettingsFileSignal::GetInstance()->TakeDamaged()) {
        // One arg call fills both %1 places: for client.ini the text names client.ini and
        // client.ini.bad.
        UICommUtilsHelper::ShowCornerMessageTip(
            QStringLiteral("设置文件已损坏"),
            QStringLiteral("设置文件%1无法读取，已改用默认设置；原文件将另存为%1.bad。").arg(QFileInfo(path).fileName()));
    }
}
