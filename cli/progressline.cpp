/*
 * Formats a batch's count, rate and time left as one line and redraws it on standard error.
 * update() and finish() both build the line with text() and pass it to draw(); finish() also ends
 * the line. An object made with shown false writes nothing from either. The terminal tests stand
 * apart and leave it to the caller to decide on showing.
 */
#include "cli/progressline.h"

#include "generation/uitext.h"

#include <QByteArray>

#include <unistd.h>

namespace {

QString clock(qint64 seconds)
{
    // 3725 seconds give 1:02:05, and 125 seconds give 2:05.
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

} // namespace

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

bool stdoutIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

ProgressLine::ProgressLine(bool shown, qint64 total, Unit unit)
    : m_shown(shown)
    , m_total(total)
    , m_unit(unit)
{
}

QString ProgressLine::text(qint64 done, qint64 total, Unit unit, qint64 elapsedMs, bool finished)
{
    const double seconds = elapsedMs / 1000.0;
    // With no time elapsed the rate is 0, which avoids the division here and in the time left
    // below.
    const double rate = seconds > 0 ? done / seconds : 0.0;
    // The unit stands in each language where its grammar puts it, so each count has its own text.
    const QString count =
        unit == Unit::Labels ? UiText::tr("%1 / %2 张标签，每秒 %3 张") : UiText::tr("%1 / %2 台设备，每秒 %3 台");
    const QString line = count.arg(done).arg(total).arg(qRound64(rate));
    if (finished)
        return line + UiText::tr("，共用时 %1").arg(clock(qRound64(seconds)));
    // 50 of 200 done in 10 seconds is 5 a second, so 150 / 5 shows 0:30. A count past the total
    // would make the time negative.
    if (rate > 0 && total >= done)
        return line + UiText::tr("，还剩 %1").arg(clock(qRound64((total - done) / rate)));
    return line + UiText::tr("，剩余时间未知");
}

void ProgressLine::draw(const QString &line)
{
    // Back to the line's start, the new text, and the rest of the old one cleared.
    const QByteArray bytes = "\r" + line.toLocal8Bit() + "\033[K";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void ProgressLine::update(qint64 done, qint64 elapsedMs)
{
    if (m_shown)
        draw(text(done, m_total, m_unit, elapsedMs, false));
}

void ProgressLine::finish(qint64 done, qint64 elapsedMs)
{
    if (!m_shown)
        return;
    draw(text(done, m_total, m_unit, elapsedMs, true));
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
