#include "generation/codeblock.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kHexDeviceDigits = 6; // the device number's three bytes in the device id

qint64 power10(int n)
{
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

bool isNumberCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
}

QString maskNumberCharacters(const QString &text)
{
    QString masked = text;
    for (QChar &c : masked) {
        if (isNumberCharacter(c))
            c = QLatin1Char('#');
    }
    return masked;
}

// One character position of a frame's texts after the stem: a fixed character, or one digit of one
// of the three numbers.
struct Position
{
    QChar literal;   // when number < 0
    int number = -1; // 0: h, 1: k, 2: p
    int base = 10;
    int exponent = 0;    // the digit's weight: base^exponent
    int rank = 0;        // how many digits of the number still unread here weigh less
    int unreadAfter = 0; // digits of the number still unread after this one
    bool lastOfNumber = false;
};

// The positions of a frame's texts from the end of its stem on.
std::vector<Position> positionsOf(const CodeFrame &frame)
{
    std::vector<Position> out;
    // Adds the digits of one number, read in text order with the given weights.
    const auto addNumber = [&out](int number, int base, const std::vector<int> &exponents) {
        std::vector<int> unread = exponents;
        std::sort(unread.begin(), unread.end());
        for (size_t i = 0; i < exponents.size(); ++i) {
            Position pos;
            pos.number = number;
            pos.base = base;
            pos.exponent = exponents[i];
            const auto at = std::lower_bound(unread.begin(), unread.end(), pos.exponent);
            pos.rank = int(at - unread.begin());
            unread.erase(at);
            pos.unreadAfter = int(unread.size());
            pos.lastOfNumber = i + 1 == exponents.size();
            out.push_back(pos);
        }
    };
    const auto descending = [](int digits) {
        std::vector<int> e;
        for (int i = digits - 1; i >= 0; --i)
            e.push_back(i);
        return e;
    };
    if (frame.kind == FrameKind::Decimal) {
        addNumber(0, 10, descending(frame.tailDigits - 3));
        addNumber(1, 10, descending(1));
        addNumber(2, 10, descending(2));
    } else {
        // The bytes least significant first, each byte's high digit first.
        addNumber(0, 16, {1, 0, 3, 2, 5, 4});
        addNumber(1, 16, descending(2));
        for (const QChar c : frame.separator) {
            Position pos;
            pos.literal = c;
            out.push_back(pos);
        }
        addNumber(2, 16, descending(2));
    }
    return out;
}

// A block ready to be walked character by character.
struct Walk
{
    const CodeBlock *block = nullptr;
    std::vector<Position> positions;
    qint64 low[3] = {0, 0, 0};
    qint64 high[3] = {0, 0, 0};

    explicit Walk(const CodeBlock &b)
        : block(&b)
        , positions(positionsOf(b.frame))
    {
        low[0] = b.box.h0;
        high[0] = b.box.h1;
        low[1] = b.box.k0;
        high[1] = b.box.k1;
        low[2] = b.box.p0;
        high[2] = b.box.p1;
    }

    int stemLength() const { return block->frame.stem.size(); }

    static int digitOf(qint64 value, int base, int exponent)
    {
        for (int i = 0; i < exponent; ++i)
            value /= base;
        return int(value % base);
    }
};

// The state of one bound of one number while its digits are read in an arbitrary order of
// weight. The value compares with the bound as its heaviest differing digit does: so far equal,
// or differing at a digit with `below` digits still unread that weigh less (a lighter digit read
// later cannot change the verdict, a heavier one can), or settled for good.
//   0: equal so far; 1 + 2 * below (+1 when lower): differing; kSettled: settled and satisfied.
constexpr uint8_t kSettled = 255;
constexpr uint8_t kDead = 254;

uint8_t stepBound(uint8_t state, int digit, int boundDigit, const Position &pos, bool isLowBound)
{
    if (state == kSettled)
        return kSettled;
    const auto differ = [&](int below) -> uint8_t {
        const bool greater = digit > boundDigit;
        if (below == pos.unreadAfter) // no heavier digit left: the verdict is final
            return greater == isLowBound ? kSettled : kDead;
        return uint8_t(1 + 2 * below + (greater ? 0 : 1));
    };
    if (state == 0)
        return digit == boundDigit ? 0 : differ(pos.rank);
    const int below = (state - 1) / 2;
    if (pos.rank < below) {
        // A lighter digit than the differing one: the verdict stands.
        const int left = below - 1;
        const bool greater = (state - 1) % 2 == 0;
        if (left == pos.unreadAfter)
            return greater == isLowBound ? kSettled : kDead;
        return uint8_t(1 + 2 * left + (greater ? 0 : 1));
    }
    if (digit != boundDigit)
        return differ(pos.rank);
    // A heavier digit equal to the bound's: the verdict stands, and is final once no heavier
    // digit is left to read.
    if (below == pos.unreadAfter)
        return ((state - 1) % 2 == 0) == isLowBound ? kSettled : kDead;
    return state;
}

bool boundHolds(uint8_t state, bool isLowBound)
{
    if (state == 0 || state == kSettled)
        return true;
    const bool greater = (state - 1) % 2 == 0;
    return greater == isLowBound;
}

// The bound states of the number one walk is reading, packed with the other walk's.
struct PairState
{
    uint8_t lowA = 0, highA = 0, lowB = 0, highB = 0;
    uint32_t packed() const
    {
        return uint32_t(lowA) | uint32_t(highA) << 8 | uint32_t(lowB) << 16 | uint32_t(highB) << 24;
    }
    static PairState unpack(uint32_t v)
    {
        PairState s;
        s.lowA = uint8_t(v);
        s.highA = uint8_t(v >> 8);
        s.lowB = uint8_t(v >> 16);
        s.highB = uint8_t(v >> 24);
        return s;
    }
};

// What one walk allows at one character position.
struct Slot
{
    bool fixed = true;
    QChar literal;
    const Position *pos = nullptr;
};

Slot slotAt(const Walk &w, int index)
{
    Slot s;
    if (index < w.stemLength()) {
        s.literal = w.block->frame.stem.at(index);
        return s;
    }
    const Position &pos = w.positions[size_t(index - w.stemLength())];
    if (pos.number < 0) {
        s.literal = pos.literal;
        return s;
    }
    s.fixed = false;
    s.pos = &pos;
    return s;
}

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Reads character c at a position of one walk: the new bound states, or false when the character
// cannot be there or the number leaves its range.
bool readCharacter(const Walk &w, const Slot &slot, QChar c, uint8_t *low, uint8_t *high)
{
    if (slot.fixed)
        return slot.literal == c;
    const Position &pos = *slot.pos;
    const int d = digitValue(c, pos.base);
    if (d < 0)
        return false;
    *low = stepBound(*low, d, Walk::digitOf(w.low[pos.number], pos.base, pos.exponent), pos, true);
    *high = stepBound(*high, d, Walk::digitOf(w.high[pos.number], pos.base, pos.exponent), pos, false);
    if (*low == kDead || *high == kDead)
        return false;
    if (pos.lastOfNumber) {
        if (!boundHolds(*low, true) || !boundHolds(*high, false))
            return false;
        *low = 0; // the next number starts equal to its bounds
        *high = 0;
    }
    return true;
}

const QString &numberCharacters()
{
    static const QString chars = QStringLiteral("0123456789abcdef");
    return chars;
}

// The characters worth trying where neither walk has a fixed one.
QString candidatesAt(const Slot &a, const Slot &b)
{
    if (a.fixed)
        return QString(a.literal);
    if (b.fixed)
        return QString(b.literal);
    const int base = qMin(a.pos->base, b.pos->base);
    return numberCharacters().left(base);
}

// Walks both blocks' texts together; fills `witness` with a shared text when asked for one.
bool walkTogether(const CodeBlock &a, const CodeBlock &b, QString *witness)
{
    if (a.box.isEmpty() || b.box.isEmpty() || a.frame.textLength() != b.frame.textLength())
        return false;
    const Walk wa(a);
    const Walk wb(b);
    // The stems are fixed text: compare them as far as both reach at once.
    const int common = qMin(wa.stemLength(), wb.stemLength());
    if (QStringView(a.frame.stem).left(common) != QStringView(b.frame.stem).left(common))
        return false;
    const int length = a.frame.textLength();

    struct Step
    {
        uint32_t state;
        int parent; // index into the previous column
        QChar c;
    };
    std::vector<std::vector<Step>> columns;
    std::vector<Step> current{{PairState().packed(), -1, QChar()}};
    for (int i = common; i < length; ++i) {
        const Slot sa = slotAt(wa, i);
        const Slot sb = slotAt(wb, i);
        std::vector<Step> next;
        const QString chars = candidatesAt(sa, sb);
        for (int from = 0; from < int(current.size()); ++from) {
            const PairState s = PairState::unpack(current[size_t(from)].state);
            for (const QChar c : chars) {
                PairState t = s;
                if (!readCharacter(wa, sa, c, &t.lowA, &t.highA) || !readCharacter(wb, sb, c, &t.lowB, &t.highB))
                    continue;
                next.push_back({t.packed(), from, c});
            }
        }
        // One way into each state is enough.
        std::stable_sort(next.begin(), next.end(), [](const Step &x, const Step &y) { return x.state < y.state; });
        next.erase(std::unique(next.begin(), next.end(),
                               [](const Step &x, const Step &y) { return x.state == y.state; }),
                   next.end());
        if (next.empty())
            return false;
        if (witness)
            columns.push_back(current);
        current.swap(next);
    }
    if (witness) {
        QString tail;
        int at = 0;
        std::vector<Step> *column = &current;
        for (int i = int(columns.size()); i > 0; --i) {
            const Step &step = (*column)[size_t(at)];
            tail.prepend(step.c);
            at = step.parent;
            column = &columns[size_t(i - 1)];
        }
        *witness = a.frame.stem.left(common) + tail;
    }
    return true;
}

} // namespace

int CodeFrame::textLength() const
{
    if (kind == FrameKind::Decimal)
        return stem.size() + tailDigits;
    return stem.size() + kHexDeviceDigits + 2 + separator.size() + 2;
}

QString CodeFrame::key() const
{
    if (kind == FrameKind::Decimal)
        return QLatin1Char('d') % QString::number(tailDigits) % QLatin1Char('|') % stem;
    return QLatin1Char('x') % QString::number(separator.size()) % QLatin1Char('|') % separator % stem;
}

bool CodeFrame::fromKey(const QString &key, CodeFrame *frame)
{
    const int bar = key.indexOf(QLatin1Char('|'));
    if (key.isEmpty() || bar < 2)
        return false;
    bool ok = false;
    const int number = key.mid(1, bar - 1).toInt(&ok);
    if (!ok || number < 0)
        return false;
    const QString rest = key.mid(bar + 1);
    CodeFrame f;
    if (key.at(0) == QLatin1Char('d')) {
        if (number < 3 || number > kMaxTailDigits)
            return false;
        f.kind = FrameKind::Decimal;
        f.tailDigits = number;
        f.stem = rest;
    } else if (key.at(0) == QLatin1Char('x')) {
        if (number > rest.size())
            return false;
        f.kind = FrameKind::Hex;
        f.separator = rest.left(number);
        f.stem = rest.mid(number);
    } else {
        return false;
    }
    *frame = f;
    return true;
}

bool CodeBox::overlaps(const CodeBox &o) const
{
    return !intersection(o).isEmpty();
}

CodeBox CodeBox::intersection(const CodeBox &o) const
{
    CodeBox b;
    b.h0 = qMax(h0, o.h0);
    b.h1 = qMin(h1, o.h1);
    b.k0 = qMax(k0, o.k0);
    b.k1 = qMin(k1, o.k1);
    b.p0 = qMax(p0, o.p0);
    b.p1 = qMin(p1, o.p1);
    return b;
}

QVector<CodeBox> CodeBox::minus(const CodeBox &o) const
{
    const CodeBox cut = intersection(o);
    if (cut.isEmpty())
        return isEmpty() ? QVector<CodeBox>() : QVector<CodeBox>{*this};
    QVector<CodeBox> out;
    const auto add = [&out](const CodeBox &b) {
        if (!b.isEmpty())
            out.append(b);
    };
    CodeBox b = *this;
    // Slabs of h outside the cut, then of k within the cut's h, then of p within both.
    add({b.h0, cut.h0 - 1, b.k0, b.k1, b.p0, b.p1});
    add({cut.h1 + 1, b.h1, b.k0, b.k1, b.p0, b.p1});
    add({cut.h0, cut.h1, b.k0, cut.k0 - 1, b.p0, b.p1});
    add({cut.h0, cut.h1, cut.k1 + 1, b.k1, b.p0, b.p1});
    add({cut.h0, cut.h1, cut.k0, cut.k1, b.p0, cut.p0 - 1});
    add({cut.h0, cut.h1, cut.k0, cut.k1, cut.p1 + 1, b.p1});
    return out;
}

qint64 CodeBox::count() const
{
    if (isEmpty())
        return 0;
    return (h1 - h0 + 1) * (k1 - k0 + 1) * (p1 - p0 + 1);
}

bool CodeBlock::isValid() const
{
    if (box.isEmpty() || box.h0 < 0 || box.k0 < 0 || box.p0 < 0)
        return false;
    if (frame.kind == FrameKind::Decimal) {
        return frame.tailDigits >= 3 && frame.tailDigits <= CodeFrame::kMaxTailDigits
            && box.h1 < power10(frame.tailDigits - 3) && box.k1 <= 9 && box.p1 <= 99;
    }
    return box.h1 <= 0xffffff && box.k1 <= 0xff && box.p1 <= 0xff;
}

QString CodeBlock::text(qint64 h, int k, int p) const
{
    if (frame.kind == FrameKind::Decimal) {
        const qint64 v = h * 1000 + k * 100 + p;
        return frame.stem % QStringLiteral("%1").arg(v, frame.tailDigits, 10, QLatin1Char('0'));
    }
    const quint32 n = quint32(h);
    return frame.stem
        % QString::asprintf("%02x%02x%02x%02x", n & 0xffu, (n >> 8) & 0xffu, (n >> 16) & 0xffu, quint32(k) & 0xffu)
        % frame.separator % QString::asprintf("%02x", p);
}

QString CodeBlock::shape() const
{
    if (frame.kind == FrameKind::Decimal)
        return maskNumberCharacters(frame.stem) % QString(frame.tailDigits, QLatin1Char('#'));
    return maskNumberCharacters(frame.stem) % QString(kHexDeviceDigits + 2, QLatin1Char('#'))
        % maskNumberCharacters(frame.separator) % QStringLiteral("##");
}

bool codesMeet(const CodeBlock &a, const CodeBlock &b)
{
    if (a.frame == b.frame)
        return a.box.overlaps(b.box);
    return walkTogether(a, b, nullptr);
}

QString sharedCode(const CodeBlock &a, const CodeBlock &b)
{
    if (a.frame == b.frame) {
        const CodeBox cut = a.box.intersection(b.box);
        return cut.isEmpty() ? QString() : a.text(cut.h0, cut.k0, cut.p0);
    }
    QString witness;
    return walkTogether(a, b, &witness) ? witness : QString();
}
