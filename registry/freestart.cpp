#include "registry/freestart.h"

#include "registry/issuedcodes.h"

#include <algorithm>
#include <vector>

namespace {

// The devices of the window that meet one recorded block: all of them lie in first..last.
struct Obstacle
{
    qint64 first = 0;
    qint64 last = 0;
    CodeBlock block;
};

// A window of devices ahead of the start: wide enough to hold many recorded batches at once,
// doubled each time the walk runs past one.
constexpr qint64 kFirstWindow = 4096;
constexpr qint64 kWidestWindow = qint64(1) << 24;

} // namespace

FreeStart searchFreeStart(RegistryConnection &connection, const CodeTemplate &codes, qint64 from, qint64 count,
                          qint64 limit)
{
    FreeStart result;
    qint64 start = qMax<qint64>(0, from);
    qint64 ahead = qMax(count, kFirstWindow);
    for (;;) {
        if (start + count - 1 > limit) {
            result.ok = true;
            return result;
        }
        const qint64 windowEnd = qMin(limit, start + count - 1 + ahead);
        QVector<StoredBlock> near;
        if (!readBlocksNear(connection, codeBlocksOf(batchBlocks(codes, start, windowEnd)), true, false, &near,
                            &result.error))
            return result;
        std::vector<Obstacle> obstacles;
        for (const StoredBlock &s : qAsConst(near)) {
            const qint64 last = lastDeviceMeeting(codes, start, windowEnd, s.block);
            if (last >= 0)
                obstacles.push_back({firstDeviceMeeting(codes, start, windowEnd, s.block), last, s.block});
        }
        std::sort(obstacles.begin(), obstacles.end(),
                  [](const Obstacle &a, const Obstacle &b) { return a.first < b.first; });

        // Walk the window: the batch at `start` is free unless an obstacle meets its devices;
        // then no start up to the last device it meets is, and the walk goes on after it.
        std::vector<const Obstacle *> active;
        size_t next = 0;
        while (start + count - 1 <= windowEnd) {
            const qint64 end = start + count - 1;
            for (; next < obstacles.size() && obstacles[next].first <= end; ++next)
                active.push_back(&obstacles[next]);
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [start](const Obstacle *o) { return o->last < start; }),
                         active.end());
            qint64 blocked = -1;
            for (const Obstacle *o : active)
                blocked = qMax(blocked, lastDeviceMeeting(codes, start, end, o->block));
            if (blocked < 0) {
                result.ok = true;
                result.found = true;
                result.start = start;
                return result;
            }
            start = blocked + 1;
        }
        if (windowEnd >= limit) {
            result.ok = true;
            return result;
        }
        ahead = qMin(kWidestWindow, ahead * 2);
    }
}
