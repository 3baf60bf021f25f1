#include "DiskWriteNotice.h"

#include "UICommUtilsHelper.h"

#include "DiskWriteAlarm.h"

const char* const DiskWriteNotice::kText = "文件无法写入磁盘，日志和设置暂不能保存，请检查磁盘空间。";

void DiskWriteNotice::Install()
{
    static DiskWriteNotice* notice = nullptr;
    if (notice)
        return;
    notice = new DiskWriteNotice;
    // The alarm announces the first failure of the run alone, on this thread.
    connect(DiskWriteAlarm::GetInstance(), &DiskWriteAlarm::S_FirstFailure, notice, &DiskWriteNotice::R_WriteFailed);
}

void DiskWriteNotice::R_WriteFailed(QString, QString)
{
    UICommUtilsHelper::ShowCornerMessageTip(QStringLiteral("提示"), QString::fromUtf8(kText));
}
