/*
 * Turns a batch's counts and elapsed time into the progress text, projecting the time left from
 * the average per finished device.
 */
#include "app/progresstext.h"

#include "generation/uitext.h"

namespace {

QString clock(qint64 seconds)
{
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

} // namespace

QString batchProgressText(const BatchProgress &progress)
{
    QString left = UiText::tr("剩余时间：正在估算");
    // Keeps out a division by zero and a negative remainder. With 3 of 10 devices done in 6000 ms,
    // each took 2000 ms, so the 7 left give 14 s, shown as 0:14.
    if (progress.devicesDone > 0 && progress.elapsedMs > 0 && progress.deviceCount >= progress.devicesDone) {
        const double perDeviceMs = double(progress.elapsedMs) / progress.devicesDone;
        const qint64 seconds = qRound64((progress.deviceCount - progress.devicesDone) * perDeviceMs / 1000.0);
        left = UiText::tr("剩余时间：约 %1").arg(clock(seconds));
    }
    return UiText::tr("正在生成二维码标签……\n设备：%1 / %2\n已写入图片：%3")
               .arg(progress.devicesDone)
               .arg(progress.deviceCount)
               .arg(progress.picturesWritten)
        + QLatin1Char('\n') + left;
}
