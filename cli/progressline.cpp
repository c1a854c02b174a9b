#include "cli/progressline.h"

#include <QByteArray>

#include <unistd.h>

namespace {

QString clock(qint64 seconds)
{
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

ProgressLine::ProgressLine(bool shown, qint64 total, const QString &unit)
    : m_shown(shown)
    , m_total(total)
    , m_unit(unit)
{
}

QString ProgressLine::text(qint64 done, qint64 total, const QString &unit, qint64 elapsedMs, bool finished)
{
    const double seconds = elapsedMs / 1000.0;
    const double rate = seconds > 0 ? done / seconds : 0.0;
    QString line = QStringLiteral("%1 / %2 %3, %4 %3/s").arg(done).arg(total).arg(unit).arg(qRound64(rate));
    if (finished)
        return line + QStringLiteral(", %1 in all").arg(clock(qRound64(seconds)));
    if (rate > 0 && total >= done)
        return line + QStringLiteral(", %1 left").arg(clock(qRound64((total - done) / rate)));
    return line + QStringLiteral(", time left unknown");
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
