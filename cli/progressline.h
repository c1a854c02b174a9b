#pragma once

#include <QString>

#include <cstdio>

// The batch's progress on standard error, one line redrawn in place: labels done out of the
// total, labels per second and the time left. Shown only where standard error is a terminal.
class ProgressLine
{
public:
    // What is counted: labels, or devices for a batch without labels.
    enum class Unit { Labels, Devices };
    ProgressLine(bool shown, qint64 total, Unit unit);

    bool shown() const { return m_shown; }
    void update(qint64 done, qint64 elapsedMs);
    // The last state, and the line ended, so that what follows starts on a line of its own.
    void finish(qint64 done, qint64 elapsedMs);

    // The line for `done` out of `total` after `elapsedMs`, without the redraw codes.
    static QString text(qint64 done, qint64 total, Unit unit, qint64 elapsedMs, bool finished);

private:
    void draw(const QString &line);

    const bool m_shown;
    const qint64 m_total;
    const Unit m_unit;
    bool m_drawn = false;
};

// Whether standard error is a terminal.
bool stderrIsTerminal();
// Whether standard output is a terminal.
bool stdoutIsTerminal();
