#include "labels/listcut.h"

void ListCut::deviceStarts(int device, qint64 firstPicture, qint64 linesBefore)
{
    m_starts.push_back({device, firstPicture, linesBefore});
    // A device is needed only while a failing picture can still come before the next device's
    // first one.
    while (m_starts.size() >= 2 && m_starts[1].firstPicture + m_reach <= firstPicture)
        m_starts.pop_front();
}

ListCut::Cut ListCut::atPicture(qint64 sequence) const
{
    Cut cut;
    for (const Start &start : m_starts) {
        if (start.firstPicture > sequence)
            break;
        cut = {true, start.device, start.linesBefore};
    }
    return cut;
}

ListCut::Cut ListCut::atLastDevice() const
{
    if (m_starts.empty())
        return {};
    return {true, m_starts.back().device, m_starts.back().linesBefore};
}
