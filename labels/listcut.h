#pragma once

#include <QtGlobal>

#include <deque>

// Where the list of a batch that stopped at a failed label must end: before the first line of
// the device that the failed label belongs to, so that the list holds only devices whose labels
// were all written. The batch notes where each device starts (its first picture and the lines
// listed before it); only the devices that a failure found later can still belong to are kept,
// since the export pool is never more than a few pictures behind the batch.
class ListCut
{
public:
    // reach: how many pictures before the latest one a failure found later can lie.
    explicit ListCut(qint64 reach)
        : m_reach(reach)
    {
    }

    void deviceStarts(int device, qint64 firstPicture, qint64 linesBefore);

    struct Cut
    {
        bool found = false;
        int device = 0;       // the first device not wholly written
        qint64 keptLines = 0; // the lines of the devices before it
    };
    // The cut before the device that picture `sequence` belongs to.
    Cut atPicture(qint64 sequence) const;
    // The cut before the device that started last.
    Cut atLastDevice() const;

private:
    struct Start
    {
        int device;
        qint64 firstPicture;
        qint64 linesBefore;
    };
    const qint64 m_reach;
    std::deque<Start> m_starts;
};
