#include "generation/batchcodes.h"

#include <QtGlobal>

namespace {

constexpr int kTowerWholeDevice = 255; // tower port count meaning one code per device
constexpr int kHexFf = 255;            // the port part "ff" of a hexadecimal device's own code
constexpr int kTwoDigitPorts = 100;    // tower port indexes 0..99 take two digits, the rest three

qint64 power10(int n)
{
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

int digitsOf(qint64 n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// How many digits end the text.
int trailingDigits(const QString &text)
{
    int n = 0;
    for (int i = text.size() - 1; i >= 0 && text.at(i).isDigit() && text.at(i).unicode() < 128; --i)
        ++n;
    return n;
}

// Rows r = h * 10 + k from r0 to r1, each with p in p0..p1, as at most three boxes.
void addRows(qint64 r0, qint64 r1, int p0, int p1, QVector<CodeBox> *out)
{
    if (r1 < r0)
        return;
    if (r0 / 10 == r1 / 10) {
        out->append({r0 / 10, r0 / 10, int(r0 % 10), int(r1 % 10), p0, p1});
        return;
    }
    if (r0 % 10 != 0) {
        out->append({r0 / 10, r0 / 10, int(r0 % 10), 9, p0, p1});
        r0 = (r0 / 10 + 1) * 10;
    }
    if (r1 % 10 != 9) {
        out->append({r1 / 10, r1 / 10, 0, int(r1 % 10), p0, p1});
        r1 = r1 / 10 * 10 - 1;
    }
    if (r0 <= r1)
        out->append({r0 / 10, r1 / 10, 0, 9, p0, p1});
}

// The values v0..v1 of v = h * 1000 + k * 100 + p as at most five boxes.
void addInterval(qint64 v0, qint64 v1, QVector<CodeBox> *out)
{
    if (v1 < v0)
        return;
    if (v0 / 100 == v1 / 100) {
        addRows(v0 / 100, v0 / 100, int(v0 % 100), int(v1 % 100), out);
        return;
    }
    if (v0 % 100 != 0) {
        addRows(v0 / 100, v0 / 100, int(v0 % 100), 99, out);
        v0 = (v0 / 100 + 1) * 100;
    }
    if (v1 % 100 != 99) {
        addRows(v1 / 100, v1 / 100, 0, int(v1 % 100), out);
        v1 = v1 / 100 * 100 - 1;
    }
    addRows(v0 / 100, v1 / 100, 0, 99, out);
}

// The tower devices a..b, all of one digit length, in one layout: the URL prefix's own final
// digits go into the tail, so that the frame depends on the text only.
void addTower(const CodeTemplate &codes, qint64 a, qint64 b, BatchBlock::Layout layout, int tailDigits, int i0, int i1,
              QVector<BatchBlock> *out)
{
    const int own = qMin(trailingDigits(codes.urlPrefix), CodeFrame::kMaxTailDigits - tailDigits);
    BatchBlock block;
    block.layout = layout;
    block.block.frame.kind = FrameKind::Decimal;
    block.block.frame.stem = codes.urlPrefix.left(codes.urlPrefix.size() - own);
    block.block.frame.tailDigits = tailDigits + own;
    block.base = own > 0 ? codes.urlPrefix.right(own).toLongLong() * power10(tailDigits) : 0;

    QVector<CodeBox> boxes;
    switch (layout) {
    case BatchBlock::Layout::TowerPorts:
        // Rows of base + n * 100: one row per device, the port index in p.
        addRows(block.base / 100 + a, block.base / 100 + b, i0, i1, &boxes);
        break;
    case BatchBlock::Layout::TowerWidePorts:
        // h = the device, k and p the index's hundreds and the rest.
        for (int hundreds = i0 / 100; hundreds <= i1 / 100; ++hundreds) {
            const int from = qMax(i0, hundreds * 100) - hundreds * 100;
            const int to = qMin(i1, hundreds * 100 + 99) - hundreds * 100;
            boxes.append({block.base / 1000 + a, block.base / 1000 + b, hundreds, hundreds, from, to});
        }
        break;
    case BatchBlock::Layout::TowerDevice:
        addInterval(block.base + a, block.base + b, &boxes);
        break;
    case BatchBlock::Layout::Hex:
        break;
    }
    for (const CodeBox &box : qAsConst(boxes)) {
        block.block.box = box;
        out->append(block);
    }
}

void addTowerDevices(const CodeTemplate &codes, qint64 first, qint64 last, QVector<BatchBlock> *out)
{
    const int ports = codes.portCount;
    if (ports <= 0)
        return;
    // "%06d" (or "%08d" for whole devices) widens with the number: one run per digit length.
    const int minDigits = ports == kTowerWholeDevice ? 8 : 6;
    for (qint64 a = first; a <= last;) {
        const int digits = qMax(minDigits, digitsOf(a));
        const qint64 b = qMin(last, power10(digits) - 1);
        if (ports == kTowerWholeDevice) {
            addTower(codes, a, b, BatchBlock::Layout::TowerDevice, digits, 0, 0, out);
        } else {
            addTower(codes, a, b, BatchBlock::Layout::TowerPorts, digits + 2, 0, qMin(ports, kTwoDigitPorts) - 1, out);
            if (ports > kTwoDigitPorts)
                addTower(codes, a, b, BatchBlock::Layout::TowerWidePorts, digits + 3, kTwoDigitPorts, ports - 1, out);
        }
        a = b + 1;
    }
}

void addHexDevices(const CodeTemplate &codes, qint64 first, qint64 last, QVector<BatchBlock> *out)
{
    BatchBlock block;
    block.layout = BatchBlock::Layout::Hex;
    block.block.frame.kind = FrameKind::Hex;
    block.block.frame.stem = codes.urlPrefix;
    block.block.frame.separator = codes.separator;

    QVector<QPair<int, int>> portParts;
    if (codes.scheme == CodeFamily::HexDevice) {
        portParts.append({codes.portCount, codes.portCount});
    } else if (codes.portCount >= kHexFf) {
        portParts.append({0, kHexFf}); // indexes 00..fe and ff
    } else {
        if (codes.portCount > 0)
            portParts.append({0, codes.portCount - 1});
        portParts.append({kHexFf, kHexFf});
    }
    // The device id ORs the number in whole: from 2^24 on, its top bits land in the id byte.
    for (qint64 a = first; a <= last;) {
        const qint64 top = a >> 24;
        const qint64 b = qMin(last, ((top + 1) << 24) - 1);
        block.base = top << 24;
        for (const auto &part : qAsConst(portParts)) {
            const int id = int((quint32(codes.idByte) | quint32(top)) & 0xffu);
            block.block.box = {a - block.base, b - block.base, id, id, part.first, part.second};
            out->append(block);
        }
        a = b + 1;
    }
}

// The point of `block` that is `text`; false when the text is not one of the block's.
bool pointOf(const CodeBlock &block, const QString &text, qint64 *h, int *k, int *p)
{
    if (text.size() != block.frame.textLength() || !text.startsWith(block.frame.stem))
        return false;
    bool ok = false;
    if (block.frame.kind == FrameKind::Decimal) {
        const qint64 v = text.right(block.frame.tailDigits).toLongLong(&ok);
        *h = v / 1000;
        *k = int(v / 100 % 10);
        *p = int(v % 100);
        return ok;
    }
    const int at = block.frame.stem.size();
    const uint id = text.mid(at, 8).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Little-endian bytes: 0xAABBCCDD read as text holds byte AA first.
    const uint b0 = id >> 24, b1 = (id >> 16) & 0xffu, b2 = (id >> 8) & 0xffu;
    *h = qint64(b0 | b1 << 8 | b2 << 16);
    *k = int(id & 0xffu);
    *p = int(text.right(2).toUInt(&ok, 16));
    return ok;
}

} // namespace

CodeTemplate CodeTemplate::of(const BatchSettings &settings)
{
    CodeTemplate t;
    t.scheme = BatchComposer(settings).family();
    t.urlPrefix = settings.urlPrefix;
    t.portCount = settings.portCount;
    if (t.scheme != CodeFamily::Tower) {
        t.separator = settings.separator;
        t.idByte = settings.idByte;
    }
    return t;
}

qint64 BatchBlock::deviceAt(qint64 h, int k, int p) const
{
    const qint64 v = h * 1000 + k * 100 + p - base;
    switch (layout) {
    case Layout::TowerPorts:
        return v / 100;
    case Layout::TowerWidePorts:
        return v / 1000;
    case Layout::TowerDevice:
        return v;
    case Layout::Hex:
        break;
    }
    return base + h;
}

int BatchBlock::portAt(qint64 h, int k, int p) const
{
    const qint64 v = h * 1000 + k * 100 + p - base;
    switch (layout) {
    case Layout::TowerPorts:
        return int(v % 100);
    case Layout::TowerWidePorts:
        return int(v % 1000);
    case Layout::TowerDevice:
        return -1;
    case Layout::Hex:
        break;
    }
    return p;
}

QVector<BatchBlock> batchBlocks(const CodeTemplate &codes, qint64 first, qint64 last)
{
    QVector<BatchBlock> blocks;
    if (first < 0 || last < first)
        return blocks;
    if (codes.scheme == CodeFamily::Tower)
        addTowerDevices(codes, first, last, &blocks);
    else
        addHexDevices(codes, first, last, &blocks);
    return blocks;
}

QVector<BatchBlock> batchBlocks(const BatchSettings &settings)
{
    return batchBlocks(CodeTemplate::of(settings), settings.startNumber,
                       qint64(settings.startNumber) + qMax(0, settings.deviceCount) - 1);
}

SharedCode sharedCodeWithin(const QVector<BatchBlock> &blocks)
{
    SharedCode shared;
    for (int i = 0; i < blocks.size(); ++i) {
        for (int j = i + 1; j < blocks.size(); ++j) {
            const QString code = sharedCode(blocks.at(i).block, blocks.at(j).block);
            if (code.isEmpty())
                continue;
            qint64 h = 0;
            int k = 0, p = 0;
            shared.found = true;
            shared.code = code;
            if (pointOf(blocks.at(i).block, code, &h, &k, &p)) {
                shared.device = blocks.at(i).deviceAt(h, k, p);
                shared.port = blocks.at(i).portAt(h, k, p);
            }
            if (pointOf(blocks.at(j).block, code, &h, &k, &p)) {
                shared.otherDevice = blocks.at(j).deviceAt(h, k, p);
                shared.otherPort = blocks.at(j).portAt(h, k, p);
            }
            return shared;
        }
    }
    return shared;
}

namespace {

// Whether devices from..to meet `other` through blocks of other frames than its own.
bool meetsInOtherFrames(const CodeTemplate &codes, qint64 from, qint64 to, const CodeBlock &other)
{
    for (const BatchBlock &b : batchBlocks(codes, from, to)) {
        if (b.block.frame != other.frame && codesMeet(b.block, other))
            return true;
    }
    return false;
}

// The device of first..last nearest to its `fromEnd` (last) or start whose codes meet `other`.
qint64 deviceMeeting(const CodeTemplate &codes, qint64 first, qint64 last, const CodeBlock &other, bool fromEnd)
{
    qint64 best = -1;
    bool otherFrames = false;
    for (const BatchBlock &b : batchBlocks(codes, first, last)) {
        if (b.block.frame == other.frame) {
            // In one frame the device grows with the point: the box's far corner gives it.
            const CodeBox cut = b.block.box.intersection(other.box);
            if (cut.isEmpty())
                continue;
            const qint64 d = fromEnd ? b.deviceAt(cut.h1, cut.k1, cut.p1) : b.deviceAt(cut.h0, cut.k0, cut.p0);
            best = best < 0 ? d : fromEnd ? qMax(best, d) : qMin(best, d);
        } else {
            otherFrames = true;
        }
    }
    if (!otherFrames)
        return best;
    // Blocks of other frames: a binary search over the devices, each step compared exactly.
    qint64 low = first, high = last;
    if (best >= 0) {
        if (fromEnd)
            low = best + 1;
        else
            high = best - 1;
    }
    if (low > high)
        return best;
    if (fromEnd ? !meetsInOtherFrames(codes, low, last, other) : !meetsInOtherFrames(codes, first, high, other))
        return best;
    while (low < high) {
        if (fromEnd) {
            // The greatest d with devices d..last still meeting.
            const qint64 mid = low + (high - low + 1) / 2;
            if (meetsInOtherFrames(codes, mid, last, other))
                low = mid;
            else
                high = mid - 1;
        } else {
            // The least d with devices first..d meeting.
            const qint64 mid = low + (high - low) / 2;
            if (meetsInOtherFrames(codes, first, mid, other))
                high = mid;
            else
                low = mid + 1;
        }
    }
    return low;
}

} // namespace

qint64 lastDeviceMeeting(const CodeTemplate &codes, qint64 first, qint64 last, const CodeBlock &other)
{
    return deviceMeeting(codes, first, last, other, true);
}

qint64 firstDeviceMeeting(const CodeTemplate &codes, qint64 first, qint64 last, const CodeBlock &other)
{
    return deviceMeeting(codes, first, last, other, false);
}
