/*
 * Shows a corner tip when the write alarm reports a file that could not be saved: Install connects
 * one lasting notice to the alarm, and its slot has Text word the message by cause.
 */
#include "DiskWriteNotice.h"

#include "UICommUtilsHelper.h"

#include <QDir>
#include <QFileInfo>

void DiskWriteNotice::Install()
{
    static DiskWriteNotice* notice = nullptr;
    if (notice)
        return;
    // Stays for the life of the program; a second Install returns above, so the tip cannot be
    // connected twice.
    notice = new DiskWriteNotice;
    // The alarm announces the first failure of the run alone, on this thread.
    connect(DiskWriteAlarm::GetInstance(), &DiskWriteAlarm::S_FirstFailure, notice, &DiskWriteNotice::R_WriteFailed);
}

QString DiskWriteNotice::Text(const QString& path, const QString& reason, DiskWriteAlarm::Cause cause)
{
    switch (cause) {
    case DiskWriteAlarm::Cause::DiskFull:
        return QStringLiteral("文件无法写入磁盘，日志和设置暂不能保存，请检查磁盘空间。");
    case DiskWriteAlarm::Cause::NotWritable:
        // Names the folder, not the file: a path ending in logs/a.txt shows up to logs.
        return QStringLiteral("数据文件夹不允许写入，日志和设置暂不能保存，请检查文件夹的权限：%1")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case DiskWriteAlarm::Cause::Other:
        break;
    }
    return QStringLiteral("文件无法写入，日志和设置暂不能保存：%1（%2）").arg(QDir::toNativeSeparators(path), reason);
}

void DiskWriteNotice::R_WriteFailed(QString path, QString reason, DiskWriteAlarm::Cause cause)
{
    UICommUtilsHelper::ShowCornerMessageTip(QStringLiteral("提示"), Text(path, reason, cause));
}
