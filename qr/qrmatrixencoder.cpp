/*
 * Turns a byte string into the dark and light modules of a QR symbol, following libqrencode's
 * choices so that the two can be compared module by module. encodeQrMatrix splits the text into
 * segments, packs them into padded data codewords, adds Reed-Solomon codewords per block and
 * places the bits by a layout built once per version. It then draws the symbol with each of the
 * eight masks, scores rows and columns as 64-bit words and keeps the cheapest.
 * CheckedQrMatrixEncoder trusts this path at a level only after one result there equalled its
 * reference encoder's.
 */
#include "qr/qrmatrixencoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

constexpr int maxVersion = 40;
constexpr int maxWidth = 177;
// The widest symbol needs (177 + 63) / 64 = 3 words a line; narrower ones use fewer, and the words
// past them stay zero.
constexpr int lineWords = (maxWidth + 63) / 64;

// ISO/IEC 18004's capacities: modules per side, codewords, remainder bits and error-correction
// codewords at L, M, Q and H.
struct Capacity
{
    int width;
    int words;
    int remainder;
    // Totals for the whole symbol, not per block: version 5 at Q has 72 over 2 + 2 blocks, so 18
    // for each.
    int ec[4];
};

// Row 0 is a filler, so that a version is its own index; the two tables below do the same.
const Capacity capacity[maxVersion + 1] = {
    {0, 0, 0, {0, 0, 0, 0}},
    {21, 26, 0, {7, 10, 13, 17}},
    {25, 44, 7, {10, 16, 22, 28}},
    {29, 70, 7, {15, 26, 36, 44}},
    {33, 100, 7, {20, 36, 52, 64}},
    {37, 134, 7, {26, 48, 72, 88}},
    {41, 172, 7, {36, 64, 96, 112}},
    {45, 196, 0, {40, 72, 108, 130}},
    {49, 242, 0, {48, 88, 132, 156}},
    {53, 292, 0, {60, 110, 160, 192}},
    {57, 346, 0, {72, 130, 192, 224}},
    {61, 404, 0, {80, 150, 224, 264}},
    {65, 466, 0, {96, 176, 260, 308}},
    {69, 532, 0, {104, 198, 288, 352}},
    {73, 581, 3, {120, 216, 320, 384}},
    {77, 655, 3, {132, 240, 360, 432}},
    {81, 733, 3, {144, 280, 408, 480}},
    {85, 815, 3, {168, 308, 448, 532}},
    {89, 901, 3, {180, 338, 504, 588}},
    {93, 991, 3, {196, 364, 546, 650}},
    {97, 1085, 3, {224, 416, 600, 700}},
    {101, 1156, 4, {224, 442, 644, 750}},
    {105, 1258, 4, {252, 476, 690, 816}},
    {109, 1364, 4, {270, 504, 750, 900}},
    {113, 1474, 4, {300, 560, 810, 960}},
    {117, 1588, 4, {312, 588, 870, 1050}},
    {121, 1706, 4, {336, 644, 952, 1110}},
    {125, 1828, 4, {360, 700, 1020, 1200}},
    {129, 1921, 3, {390, 728, 1050, 1260}},
    {133, 2051, 3, {420, 784, 1140, 1350}},
    {137, 2185, 3, {450, 812, 1200, 1440}},
    {141, 2323, 3, {480, 868, 1290, 1530}},
    {145, 2465, 3, {510, 924, 1350, 1620}},
    {149, 2611, 3, {540, 980, 1440, 1710}},
    {153, 2761, 3, {570, 1036, 1530, 1800}},
    {157, 2876, 0, {570, 1064, 1590, 1890}},
    {161, 3034, 0, {600, 1120, 1680, 1980}},
    {165, 3196, 0, {630, 1204, 1770, 2100}},
    {169, 3362, 0, {660, 1260, 1860, 2220}},
    {173, 3532, 0, {720, 1316, 1950, 2310}},
    {177, 3706, 0, {750, 1372, 2040, 2430}},
};

// Blocks of the two sizes, per version and level.
const int eccBlocks[maxVersion + 1][4][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},        {{1, 0}, {1, 0}, {1, 0}, {1, 0}},
    {{1, 0}, {1, 0}, {1, 0}, {1, 0}},        {{1, 0}, {1, 0}, {2, 0}, {2, 0}},
    {{1, 0}, {2, 0}, {2, 0}, {4, 0}},        {{1, 0}, {2, 0}, {2, 2}, {2, 2}},
    {{2, 0}, {4, 0}, {4, 0}, {4, 0}},        {{2, 0}, {4, 0}, {2, 4}, {4, 1}},
    {{2, 0}, {2, 2}, {4, 2}, {4, 2}},        {{2, 0}, {3, 2}, {4, 4}, {4, 4}},
    {{2, 2}, {4, 1}, {6, 2}, {6, 2}},        {{4, 0}, {1, 4}, {4, 4}, {3, 8}},
    {{2, 2}, {6, 2}, {4, 6}, {7, 4}},        {{4, 0}, {8, 1}, {8, 4}, {12, 4}},
    {{3, 1}, {4, 5}, {11, 5}, {11, 5}},      {{5, 1}, {5, 5}, {5, 7}, {11, 7}},
    {{5, 1}, {7, 3}, {15, 2}, {3, 13}},      {{1, 5}, {10, 1}, {1, 15}, {2, 17}},
    {{5, 1}, {9, 4}, {17, 1}, {2, 19}},      {{3, 4}, {3, 11}, {17, 4}, {9, 16}},
    {{3, 5}, {3, 13}, {15, 5}, {15, 10}},    {{4, 4}, {17, 0}, {17, 6}, {19, 6}},
    {{2, 7}, {17, 0}, {7, 16}, {34, 0}},     {{4, 5}, {4, 14}, {11, 14}, {16, 14}},
    {{6, 4}, {6, 14}, {11, 16}, {30, 2}},    {{8, 4}, {8, 13}, {7, 22}, {22, 13}},
    {{10, 2}, {19, 4}, {28, 6}, {33, 4}},    {{8, 4}, {22, 3}, {8, 26}, {12, 28}},
    {{3, 10}, {3, 23}, {4, 31}, {11, 31}},   {{7, 7}, {21, 7}, {1, 37}, {19, 26}},
    {{5, 10}, {19, 10}, {15, 25}, {23, 25}}, {{13, 3}, {2, 29}, {42, 1}, {23, 28}},
    {{17, 0}, {10, 23}, {10, 35}, {19, 35}}, {{17, 1}, {14, 21}, {29, 19}, {11, 46}},
    {{13, 6}, {14, 23}, {44, 7}, {59, 1}},   {{12, 7}, {12, 26}, {39, 14}, {22, 41}},
    {{6, 14}, {6, 34}, {46, 10}, {2, 64}},   {{17, 4}, {29, 14}, {49, 10}, {24, 46}},
    {{4, 18}, {13, 32}, {48, 14}, {42, 32}}, {{20, 4}, {40, 7}, {43, 22}, {10, 67}},
    {{19, 6}, {18, 31}, {34, 34}, {20, 61}},
};

// The first two alignment centres past 6, per version; the rest follow at the same step.
const int alignmentCentres[maxVersion + 1][2] = {
    {0, 0},   {0, 0},   {18, 0},  {22, 0},  {26, 0},  {30, 0},  {34, 0},  {22, 38}, {24, 42}, {26, 46}, {28, 50},
    {30, 54}, {32, 58}, {34, 62}, {26, 46}, {26, 48}, {26, 50}, {30, 54}, {30, 56}, {30, 58}, {34, 62}, {28, 50},
    {26, 50}, {30, 54}, {28, 54}, {32, 58}, {30, 58}, {34, 62}, {26, 50}, {30, 54}, {26, 52}, {30, 56}, {34, 60},
    {30, 58}, {34, 62}, {30, 54}, {24, 50}, {28, 54}, {32, 58}, {26, 54}, {30, 58},
};

int dataCodewords(int version, int level)
{
    return capacity[version].words - capacity[version].ec[level];
}

int minimumVersion(int codewords, int level)
{
    // A length that fits no version also gets 40, so the caller has to compare the result with the
    // real capacity, as dataCodewordsOf does.
    for (int version = 1; version <= maxVersion; ++version) {
        if (dataCodewords(version, level) >= codewords)
            return version;
    }
    return maxVersion;
}

// ---- the text's segments, split the way libqrencode splits them ----

enum class Mode { End, Numeric, Alphanumeric, Byte };

int lengthIndicator(Mode mode, int version)
{
    static const int bits[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    // The rows follow the order of Mode after End, and the columns are versions 1 to 9, 10 to 26
    // and 27 to 40. End has no row and must not be passed.
    return bits[int(mode) - 1][range];
}

int modeIndicator(Mode mode)
{
    return mode == Mode::Numeric ? 1 : mode == Mode::Alphanumeric ? 2 : 4;
}

int numericBits(int size)
{
    // Three digits take 10 bits, a last one 4 and a last pair 7: eight digits are 2 x 10 + 7 = 27
    // bits.
    const int groups = size / 3;
    const int left = size - groups * 3;
    return groups * 10 + (left == 1 ? 4 : left == 2 ? 7 : 0);
}

int alphanumericBits(int size)
{
    // A pair takes 11 bits and a single last character 6: five characters are 2 x 11 + 6 = 28
    // bits.
    return (size / 2) * 11 + ((size & 1) ? 6 : 0);
}

int byteBits(int size)
{
    return size * 8;
}

int payloadBits(Mode mode, int size)
{
    return mode == Mode::Numeric     ? numericBits(size)
        : mode == Mode::Alphanumeric ? alphanumericBits(size)
                                     : byteBits(size);
}

int alphanumericValue(char c)
{
    static const signed char table[128] = {
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, 36, -1, -1, -1, 37, 38, -1, -1, -1, -1, 39, 40, -1, 41, 42, 43, 0,  1,  2,  3,
        4,  5,  6,  7,  8,  9,  44, -1, -1, -1, -1, -1, -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
        23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    };
    const auto byte = static_cast<unsigned char>(c);
    // The table covers ASCII only, so bytes from 0x80 up are answered before it is read.
    // Lower-case letters are -1 as well and go into byte segments.
    return byte & 0x80 ? -1 : table[byte];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlphanumeric(char c)
{
    return alphanumericValue(c) >= 0;
}

Mode modeAt(const char *p)
{
    if (*p == '\0')
        return Mode::End;
    // Digits are tested first because isAlphanumeric accepts them too.
    if (isDigit(*p))
        return Mode::Numeric;
    if (isAlphanumeric(*p))
        return Mode::Alphanumeric;
    return Mode::Byte;
}

struct Segment
{
    Mode mode;
    // Points into the text being encoded and has no terminator of its own: the text must outlive
    // the segments.
    const char *data;
    int size;
};

// The split is decided with version 1's count fields, before any version is chosen.
class Splitter
{
public:
    explicit Splitter(std::vector<Segment> *segments)
        : m_segments(segments)
    {
    }

    // False where a segment would be empty (libqrencode refuses those).
    bool split(const char *text)
    {
        while (*text != '\0') {
            const Mode mode = modeAt(text);
            // An eat function may pass its start on to one of a wider mode, so the segment
            // appended can differ from the mode found here; the length returned is that segment's.
            const int length = mode == Mode::Numeric ? eatNumeric(text)
                : mode == Mode::Alphanumeric         ? eatAlphanumeric(text)
                                                     : eatBytes(text);
            if (length <= 0)
                return false;
            text += length;
        }
        return true;
    }

private:
    static constexpr int version = 1;

    int append(Mode mode, const char *data, int size)
    {
        m_segments->push_back({mode, data, size});
        return size;
    }

    int eatNumeric(const char *text)
    {
        const int ln = lengthIndicator(Mode::Numeric, version);
        const char *p = text;
        while (isDigit(*p))
            ++p;
        const int run = int(p - text);
        const Mode next = modeAt(p);
        // Compares a numeric segment followed by one byte with taking everything as bytes; the
        // byte segment's header is needed either way and left out. Two digits before a lower-case
        // letter cost 7 + 14 + 8 - 24 = 5 more and join the bytes; three cost 10 + 14 + 8 - 32 = 0
        // and stay numeric.
        if (next == Mode::Byte && numericBits(run) + 4 + ln + byteBits(1) - byteBits(run + 1) > 0)
            return eatBytes(text);
        // The same comparison against an alphanumeric run: six digits before a capital give 20 +
        // 14 + 6 - 39 = 1 and join it, seven give 24 + 14 + 6 - 44 = 0 and stay numeric.
        if (next == Mode::Alphanumeric
            && numericBits(run) + 4 + ln + alphanumericBits(1) - alphanumericBits(run + 1) > 0)
            return eatAlphanumeric(text);
        return append(Mode::Numeric, text, run);
    }

    int eatAlphanumeric(const char *text)
    {
        const int la = lengthIndicator(Mode::Alphanumeric, version);
        const int ln = lengthIndicator(Mode::Numeric, version);
        const char *p = text;
        while (isAlphanumeric(*p)) {
            if (!isDigit(*p)) {
                ++p;
                continue;
            }
            const char *q = p;
            while (isDigit(*q))
                ++q;
            // What is gained or lost by ending the run before these digits. With one letter in
            // front and the text's end behind, eight digits give 6 + 27 + 14 - 50 = -3 and get
            // their own segment; seven give 6 + 24 + 14 - 44 = 0 and stay in the run.
            const int dif = alphanumericBits(int(p - text)) + numericBits(int(q - p)) + 4 + ln
                + (isAlphanumeric(*q) ? 4 + ln : 0) - alphanumericBits(int(q - text));
            if (dif < 0)
                break;
            p = q;
        }
        const int run = int(p - text);
        // A short run before a byte character is cheaper as bytes: five characters give 28 + 13 +
        // 8 - 48 = 1 and are handed over, six give 33 + 13 + 8 - 56 = -2 and stay. A run that
        // stopped before digits skips this test.
        if (*p != '\0' && !isAlphanumeric(*p) && alphanumericBits(run) + 4 + la + byteBits(1) - byteBits(run + 1) > 0)
            return eatBytes(text);
        return append(Mode::Alphanumeric, text, run);
    }

    int eatBytes(const char *text)
    {
        const int la = lengthIndicator(Mode::Alphanumeric, version);
        const int ln = lengthIndicator(Mode::Numeric, version);
        const int l8 = lengthIndicator(Mode::Byte, version);
        // The first character is taken whatever its mode, since a run handed over by the other two
        // functions starts with a digit or a capital. It also makes each call advance.
        const char *p = text + 1;
        while (*p != '\0') {
            const Mode mode = modeAt(p);
            if (mode == Mode::Byte) {
                ++p;
                continue;
            }
            const char *q = p;
            if (mode == Mode::Numeric) {
                while (isDigit(*q))
                    ++q;
            } else {
                while (isAlphanumeric(*q))
                    ++q;
            }
            // Going back to bytes costs a second header of 4 + 8 bits, but only if a byte
            // character follows the run.
            const int switchBack = modeAt(q) == Mode::Byte ? 4 + l8 : 0;
            const int inOwnMode =
                mode == Mode::Numeric ? numericBits(int(q - p)) + 4 + ln : alphanumericBits(int(q - p)) + 4 + la;
            // Between byte characters six digits leave the segment, 20 + 14 + 12 - 48 = -2, while
            // five stay, 17 + 14 + 12 - 40 = 3. At the text's end four are enough: 14 + 14 - 32 =
            // -4.
            if (byteBits(int(p - text)) + inOwnMode + switchBack - byteBits(int(q - text)) < 0)
                break;
            p = q;
        }
        return append(Mode::Byte, text, int(p - text));
    }

    std::vector<Segment> *m_segments;
};

// ---- the data codewords ----

class BitWriter
{
public:
    void append(unsigned value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            // A zero byte is added when the last one is full, so only one bits have to be set,
            // from the highest down.
            if ((m_size & 7) == 0)
                m_bytes.push_back(0);
            if ((value >> bit) & 1u)
                m_bytes.back() |= static_cast<unsigned char>(0x80u >> (m_size & 7));
            ++m_size;
        }
    }
    int size() const { return m_size; }
    void clear()
    {
        m_bytes.clear();
        m_size = 0;
    }
    // The whole bytes written (the padding makes them whole).
    const std::vector<unsigned char> &bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
    int m_size = 0;
};

int estimatedBits(const std::vector<Segment> &segments, int version)
{
    // Version 0 means that none has been estimated yet; the count fields of version 1 are then
    // used.
    if (version == 0)
        version = 1;
    int bits = 0;
    for (const Segment &segment : segments) {
        const int l = lengthIndicator(segment.mode, version);
        // One header is charged for each 1 << l characters begun: 300 bytes with an 8-bit count
        // are 2400 + 2 x 12 = 2424 bits. This is an estimate only; writeSegments writes one header
        // per segment or refuses.
        const int m = 1 << l;
        bits += payloadBits(segment.mode, segment.size) + (segment.size + m - 1) / m * (4 + l);
    }
    return bits;
}

int estimatedVersion(const std::vector<Segment> &segments, int level)
{
    int version = 0;
    int previous = 0;
    // Count fields widen at versions 10 and 27, which can push the text into a larger version, so
    // the estimate is repeated with the last answer until it stops growing.
    do {
        previous = version;
        version = minimumVersion((estimatedBits(segments, previous) + 7) / 8, level);
        // The first answer is lowered by one to force another round: 5 becomes 4, the next round
        // finds 5 again, and the round after that confirms it.
        if (previous == 0 && version > 1)
            --version;
    } while (version > previous);
    return version;
}

// False where a segment needs more than one count field at `version`.
bool writeSegments(const std::vector<Segment> &segments, int version, BitWriter *out)
{
    out->clear();
    for (const Segment &segment : segments) {
        const int l = lengthIndicator(segment.mode, version);
        // An 8-bit count reaches 255, so a segment of 256 bytes is refused at versions 1 to 9.
        if (segment.size > (1 << l) - 1)
            return false;
        out->append(unsigned(modeIndicator(segment.mode)), 4);
        out->append(unsigned(segment.size), l);
        const char *d = segment.data;
        if (segment.mode == Mode::Numeric) {
            int i = 0;
            // Three digits are written as one number up to 999, which fits 10 bits.
            for (; i + 3 <= segment.size; i += 3)
                out->append(unsigned((d[i] - '0') * 100 + (d[i + 1] - '0') * 10 + (d[i + 2] - '0')), 10);
            if (segment.size - i == 1)
                out->append(unsigned(d[i] - '0'), 4);
            else if (segment.size - i == 2)
                out->append(unsigned((d[i] - '0') * 10 + (d[i + 1] - '0')), 7);
        } else if (segment.mode == Mode::Alphanumeric) {
            int i = 0;
            // A pair is written as a number in base 45: AB is 10 x 45 + 11 = 461. The largest, 44
            // x 45 + 44 = 2024, fits 11 bits.
            for (; i + 2 <= segment.size; i += 2)
                out->append(unsigned(alphanumericValue(d[i]) * 45 + alphanumericValue(d[i + 1])), 11);
            if (segment.size - i == 1)
                out->append(unsigned(alphanumericValue(d[i])), 6);
        } else {
            for (int i = 0; i < segment.size; ++i)
                out->append(static_cast<unsigned char>(d[i]), 8);
        }
    }
    return true;
}

// The padded data codewords and their version; false where libqrencode's answer is left to it.
bool dataCodewordsOf(const std::vector<Segment> &segments, int level, int *version,
                     std::vector<unsigned char> *codewords)
{
    *version = 1;
    const int estimate = estimatedVersion(segments, level);
    if (estimate > *version)
        *version = estimate;
    BitWriter bits;
    for (;;) {
        // The segments are written afresh in each round, because a larger version may have wider
        // count fields. The version only rises and stops at 40, so the loop ends.
        if (!writeSegments(segments, *version, &bits))
            return false;
        const int needed = minimumVersion((bits.size() + 7) / 8, level);
        if (needed <= *version)
            break;
        *version = needed;
    }

    const int maxWords = dataCodewords(*version, level);
    const int maxBits = maxWords * 8;
    // This is where a text too long for version 40 is caught, as minimumVersion answers 40 for it.
    if (bits.size() > maxBits)
        return false;
    // With four bits or fewer left, the terminator is cut to what remains, which also ends on a
    // whole byte.
    if (maxBits - bits.size() <= 4) {
        bits.append(0, maxBits - bits.size());
    } else {
        // Room for a four-bit terminator, rounded up to whole bytes. Eight digits at version 1,
        // level M make 4 + 10 + 27 = 41 bits, so 6 codewords, and 10 of padding fill up the 16.
        const int words = (bits.size() + 4 + 7) / 8;
        bits.append(0, words * 8 - bits.size());
        // The padding starts with 0xec after the text, whatever the number of codewords before it.
        for (int i = 0; i < maxWords - words; ++i)
            bits.append((i & 1) ? 0x11 : 0xec, 8);
    }
    *codewords = bits.bytes();
    return true;
}

// ---- Reed-Solomon ----

struct GaloisField
{
    unsigned char exp[512]; // twice round, so that a sum of two logarithms needs no modulo
    unsigned char log[256];
    GaloisField()
    {
        // b runs through the powers of two, reduced by 0x11d whenever a ninth bit appears. The 255
        // powers are all different, so each non-zero byte gets its logarithm.
        unsigned b = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<unsigned char>(b);
            exp[i + 255] = static_cast<unsigned char>(b);
            log[b] = static_cast<unsigned char>(i);
            b <<= 1;
            if (b & 0x100)
                b ^= 0x11d;
        }
        exp[510] = exp[0];
        exp[511] = exp[1];
        // Zero has no logarithm; multiply deals with zero factors before it reads this table.
        log[0] = 0;
    }
    // Adds logarithms: 2 x 128 has 1 + 7 = 8, and exp[8] is 0x1d. The sum is at most 254 + 254 =
    // 508, inside the doubled table.
    unsigned char multiply(unsigned char a, unsigned char b) const { return a && b ? exp[log[a] + log[b]] : 0; }
};

const GaloisField &field()
{
    // Built on first use; C++ lets one thread build it while others wait.
    static const GaloisField instance;
    return instance;
}

// The error-correction codewords of one block: the remainder of data(x) x^n by the generator
// with the roots alpha^0 .. alpha^(n-1).
void errorCorrection(const unsigned char *data, int dataLength, int eccLength, unsigned char *ecc)
{
    const GaloisField &gf = field();
    // A block has at most 30 error-correction codewords, so 31 coefficients with the leading one.
    unsigned char generator[31] = {1};
    for (int i = 0; i < eccLength; ++i) {
        generator[i + 1] = 0;
        // Downwards, so that generator[j - 1] still holds its value from before this factor.
        for (int j = i + 1; j > 0; --j)
            generator[j] = generator[j - 1] ^ gf.multiply(generator[j], gf.exp[i]);
        generator[0] = gf.multiply(generator[0], gf.exp[i]);
    }
    // generator[k] is the coefficient of x^k; the leading one (x^n) is 1.
    std::fill(ecc, ecc + eccLength, 0);
    for (int i = 0; i < dataLength; ++i) {
        // Taken before the shift below overwrites ecc[0], the remainder's highest coefficient.
        const unsigned char feedback = data[i] ^ ecc[0];
        for (int j = 0; j < eccLength - 1; ++j)
            ecc[j] = ecc[j + 1] ^ gf.multiply(feedback, generator[eccLength - 1 - j]);
        ecc[eccLength - 1] = gf.multiply(feedback, generator[0]);
    }
}

// Data and error-correction codewords interleaved block by block, as they are placed.
std::vector<unsigned char> interleaved(const std::vector<unsigned char> &data, int version, int level)
{
    const int b1 = eccBlocks[version][level][0];
    const int b2 = eccBlocks[version][level][1];
    const int blocks = b1 + b2;
    const int dataLength = dataCodewords(version, level);
    const int eccPerBlock = capacity[version].ec[level] / blocks;
    // The length of the b1 shorter blocks; the other b2 have one codeword more. Version 5 at Q has
    // 62 data codewords in 4 blocks: 15, 15, 16 and 16.
    const int data1 = dataLength / blocks;

    std::vector<const unsigned char *> blockData(static_cast<size_t>(blocks));
    std::vector<unsigned char> ecc(static_cast<size_t>(blocks * eccPerBlock));
    const unsigned char *next = data.data();
    for (int b = 0; b < blocks; ++b) {
        const int length = b < b1 ? data1 : data1 + 1;
        // The blocks are not copied: these pointers reach into data, which has to stay unchanged
        // until out is filled.
        blockData[size_t(b)] = next;
        errorCorrection(next, length, eccPerBlock, ecc.data() + b * eccPerBlock);
        next += length;
    }

    std::vector<unsigned char> out;
    out.reserve(size_t(capacity[version].words));
    for (int count = 0; count < dataLength; ++count) {
        int row = count % blocks;
        const int column = count / blocks;
        // Past the short blocks' end only the longer ones have a codeword left. In the example of
        // 15, 15, 16 and 16, count 60 gives row 0, column 15, and moves to row 2, the first longer
        // block.
        if (column >= data1)
            row += b1;
        out.push_back(blockData[size_t(row)][column]);
    }
    // The blocks' error-correction parts are equally long, so they need no such step.
    for (int count = 0; count < blocks * eccPerBlock; ++count)
        out.push_back(ecc[size_t((count % blocks) * eccPerBlock + count / blocks)]);
    return out;
}

// ---- the module grid ----

using Line = std::array<std::uint64_t, lineWords>;

// Set bits, without the library call a build for any x86-64 makes of the builtin.
inline int ones(std::uint64_t v)
{
    // Counts in pairs of bits, then in fours, then in bytes; the multiplication adds the eight
    // byte counts into the top byte, which holds the maximum of 64 easily.
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return int((v * 0x0101010101010101u) >> 56);
}

void setBit(Line &line, int index)
{
    // Bits are only ever set, so a line has to start zeroed or be overwritten first.
    line[size_t(index >> 6)] |= std::uint64_t(1) << (index & 63);
}

// Everything of a version that no text changes: the function patterns, where the codeword bits
// go, and each mask's pattern over the data modules, by rows and by columns.
struct VersionLayout
{
    int width = 0;
    std::vector<int> order;                              // module index of each codeword bit and remainder bit
    // Each pattern is kept twice, by rows and by columns, so that a column can be scored as words
    // just like a row.
    std::array<Line, maxWidth> fixedRows{}, fixedCols{}; // dark function modules
    std::array<Line, maxWidth> dataRows{}, dataCols{};   // the data modules
    std::array<std::array<Line, maxWidth>, 8> maskRows{}, maskCols{}; // data modules a mask flips
    std::array<std::array<int, 2>, 15> formatCells{};                 // the two modules of each format bit
};

void putFinder(std::vector<unsigned char> &frame, int width, int ox, int oy)
{
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || x == 6 || y == 0 || y == 6;
            const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            // The lowest bit is the colour, 1 for dark, and 0x80 keeps codeword bits out;
            // makeLayout reads both.
            frame[size_t((oy + y) * width + ox + x)] = (ring || centre) ? 0xc1 : 0xc0;
        }
    }
}

void putAlignment(std::vector<unsigned char> &frame, int width, int cx, int cy)
{
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            const bool dark = std::abs(x) == 2 || std::abs(y) == 2 || (x == 0 && y == 0);
            frame[size_t((cy + y) * width + cx + x)] = dark ? 0xa1 : 0xa0;
        }
    }
}

void putAlignments(std::vector<unsigned char> &frame, int width, int version)
{
    if (version < 2)
        return;
    const int first = alignmentCentres[version][0];
    const int step = alignmentCentres[version][1] - first;
    // How many alignment coordinates an axis has, 6 included. Version 7 is 45 wide with 22 and 38:
    // (45 - 22) / 16 + 2 = 3, for 6, 22 and 38. A table entry without a second centre makes the
    // step negative.
    const int count = step < 0 ? 2 : (width - first) / step + 2;
    // Three of the count x count crossings lie on the finders, so two coordinates leave a single
    // pattern.
    if (count * count - 3 == 1) {
        putAlignment(frame, width, first, first);
        return;
    }
    int c = first;
    // The patterns along the timing row and column stop before the last coordinate, where a finder
    // lies. For version 7 that is 22 only.
    for (int i = 1; i < count - 1; ++i) {
        putAlignment(frame, width, 6, c);
        putAlignment(frame, width, c, 6);
        c += step;
    }
    // The crossings without coordinate 6: 2 x 2 at version 7, which with the two above makes 9 - 3
    // = 6 patterns.
    int cy = first;
    for (int y = 0; y < count - 1; ++y) {
        int cx = first;
        for (int x = 0; x < count - 1; ++x) {
            putAlignment(frame, width, cx, cy);
            cx += step;
        }
        cy += step;
    }
}

// The remainder of value(x) x^degree by the generator polynomial, of that degree.
unsigned bchRemainder(unsigned value, unsigned generator)
{
    int degree = 0;
    for (unsigned g = generator; g > 1; g >>= 1)
        ++degree;
    unsigned r = value << degree;
    // Long division without carries: each bit still set at or above the generator's degree is
    // cleared by a shifted copy of it.
    for (int bit = 31; bit >= degree; --bit) {
        if (r & (1u << bit))
            r ^= generator << (bit - degree);
    }
    return r;
}

unsigned versionInformation(int version)
{
    // The version in the upper six bits and its twelve check bits below: version 7 gives 0x07c94.
    return (unsigned(version) << 12) | bchRemainder(unsigned(version), 0x1f25);
}

unsigned formatInformation(int level, int mask)
{
    static const unsigned levelBits[4] = {1, 0, 3, 2}; // L, M, Q, H
    const unsigned data = (levelBits[level] << 3) | unsigned(mask);
    // The final pattern keeps the format bits from being all light: level M with mask 0 has the
    // data 0 and becomes 0x5412.
    return ((data << 10) | bchRemainder(data, 0x537)) ^ 0x5412;
}

std::vector<unsigned char> functionFrame(int version, int width)
{
    if (width < capacity[1].width) // never: it also tells the compiler the patterns lie inside
        return {};
    std::vector<unsigned char> frame(size_t(width * width), 0);
    putFinder(frame, width, 0, 0);
    putFinder(frame, width, width - 7, 0);
    putFinder(frame, width, 0, width - 7);
    auto at = [&](int x, int y) -> unsigned char & { return frame[size_t(y * width + x)]; };
    for (int y = 0; y < 7; ++y) {
        at(7, y) = 0xc0;
        at(width - 8, y) = 0xc0;
        at(7, width - 7 + y) = 0xc0;
    }
    for (int x = 0; x < 8; ++x) {
        at(x, 7) = 0xc0;
        at(width - 8 + x, 7) = 0xc0;
        at(x, width - 8) = 0xc0;
    }
    // Keeps the format information's modules free of codeword bits. They are light here, because
    // their value depends on the mask; applyMask sets the dark ones.
    for (int x = 0; x < 9; ++x)
        at(x, 8) = 0x84;
    for (int x = 0; x < 8; ++x)
        at(width - 8 + x, 8) = 0x84;
    for (int y = 0; y < 8; ++y)
        at(8, y) = 0x84;
    for (int y = 0; y < 7; ++y)
        at(8, width - 7 + y) = 0x84;
    // Has to come after the format modules, which also cover (8, 6) and (6, 8). The timing
    // patterns run from 8 to width - 9 and are dark at even coordinates.
    for (int i = 1; i < width - 15; ++i) {
        at(7 + i, 6) = static_cast<unsigned char>(0x90 | (i & 1));
        at(6, 7 + i) = static_cast<unsigned char>(0x90 | (i & 1));
    }
    putAlignments(frame, width, version);
    if (version >= 7) {
        // Eighteen bits, lowest first, go into a block above the lower left finder, and their
        // mirror image goes beside the upper right one.
        unsigned v = versionInformation(version);
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 3; ++y) {
                at(x, width - 11 + y) = static_cast<unsigned char>(0x88 | (v & 1));
                v >>= 1;
            }
        }
        // The first block shifted the value away, so it is worked out again.
        v = versionInformation(version);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 3; ++x) {
                at(width - 11 + x, y) = static_cast<unsigned char>(0x88 | (v & 1));
                v >>= 1;
            }
        }
    }
    // This module is dark in each symbol and belongs to neither copy of the format information.
    at(8, width - 8) = 0x81;
    return frame;
}

// The modules the codeword bits take, in order: two columns at a time from the right, up and
// down in turn, around the function patterns and past the vertical timing pattern.
std::vector<int> placementOrder(const std::vector<unsigned char> &frame, int width, int bits)
{
    std::vector<int> order;
    order.reserve(size_t(bits));
    int x = width - 1;
    int y = width - 1;
    int direction = -1;
    int bit = -1;
    while (int(order.size()) < bits) {
        // The bottom right module is taken where the walk starts; afterwards bit tells whether the
        // walk stands in the right (0) or left (1) column of its pair.
        if (bit == -1) {
            bit = 0;
            order.push_back(y * width + x);
            continue;
        }
        if (bit == 0) {
            --x;
            ++bit;
        } else {
            ++x;
            y += direction;
            --bit;
        }
        if (direction < 0) {
            if (y < 0) {
                y = 0;
                x -= 2;
                direction = 1;
                // Column 6 is the vertical timing pattern, so the next pair begins at column 5.
                // Rows 0 to 8 hold function modules there, so the walk goes down from row 9.
                if (x == 6) {
                    --x;
                    y = 9;
                }
            }
        } else if (y == width) {
            y = width - 1;
            x -= 2;
            direction = -1;
            if (x == 6) {
                --x;
                y -= 8;
            }
        }
        // Leaving the grid before all bits have a place yields an empty list, which encodeQrMatrix
        // notices by its size.
        if (x < 0 || y < 0)
            return {};
        if (!(frame[size_t(y * width + x)] & 0x80))
            order.push_back(y * width + x);
    }
    return order;
}

bool maskFlips(int mask, int x, int y)
{
    int e = 0;
    switch (mask) {
    case 0:
        e = (x + y) & 1;
        break;
    case 1:
        e = y & 1;
        break;
    case 2:
        e = x % 3;
        break;
    case 3:
        e = (x + y) % 3;
        break;
    case 4:
        e = ((y / 2) + (x / 3)) & 1;
        break;
    case 5:
        // Neither term can be negative, so the sum is zero only where both are: where x * y is a
        // multiple of 6.
        e = ((x * y) & 1) + (x * y) % 3;
        break;
    case 6:
        e = (((x * y) & 1) + (x * y) % 3) & 1;
        break;
    default:
        e = (((x * y) % 3) + ((x + y) & 1)) & 1;
        break;
    }
    // A module is flipped where the formula gives zero: mask 0 flips (0, 0) and (1, 1) but not (1,
    // 0).
    return e == 0;
}

std::unique_ptr<VersionLayout> makeLayout(int version)
{
    auto layout = std::make_unique<VersionLayout>();
    const int width = capacity[version].width;
    layout->width = width;
    // libqrencode's module flags: 0x80 marks a module that holds no codeword bit.
    const std::vector<unsigned char> frame = functionFrame(version, width);
    // The remainder bits need modules too, as masks flip them: version 2 has 44 x 8 + 7 = 359.
    layout->order = placementOrder(frame, width, capacity[version].words * 8 + capacity[version].remainder);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char flags = frame[size_t(y * width + x)];
            if (flags & 0x80) {
                if (flags & 1) {
                    setBit(layout->fixedRows[size_t(y)], x);
                    setBit(layout->fixedCols[size_t(x)], y);
                }
                // A light function module enters none of the patterns and so comes out as zero,
                // light, in applyMask.
                continue;
            }
            setBit(layout->dataRows[size_t(y)], x);
            setBit(layout->dataCols[size_t(x)], y);
            for (int mask = 0; mask < 8; ++mask) {
                if (maskFlips(mask, x, y)) {
                    setBit(layout->maskRows[size_t(mask)][size_t(y)], x);
                    setBit(layout->maskCols[size_t(mask)][size_t(x)], y);
                }
            }
        }
    }
    // Bit i of the format information, from its lowest, and the two modules it is written to.
    for (int i = 0; i < 8; ++i) {
        layout->formatCells[size_t(i)][0] = width * 8 + width - 1 - i;
        // The second copy goes down column 8 and jumps over row 6, the timing row: bits 0 to 5 are
        // in rows 0 to 5, bits 6 and 7 in rows 7 and 8.
        layout->formatCells[size_t(i)][1] = i < 6 ? width * i + 8 : width * (i + 1) + 8;
    }
    for (int i = 0; i < 7; ++i) {
        layout->formatCells[size_t(8 + i)][0] = width * (width - 7 + i) + 8;
        // Along row 8 to the left, jumping over column 6: bit 8 is at column 7, bits 9 to 14 at
        // columns 5 to 0.
        layout->formatCells[size_t(8 + i)][1] = i == 0 ? width * 8 + 7 : width * 8 + 6 - i;
    }
    return layout;
}

const VersionLayout *layoutOf(int version)
{
    static std::once_flag once[maxVersion + 1];
    static std::unique_ptr<VersionLayout> layouts[maxVersion + 1];
    // Each version is built at its first use by one thread while others asking for it wait.
    // Afterwards it is only read, so callers share it without a lock; it stays owned here.
    std::call_once(once[version], [version] { layouts[version] = makeLayout(version); });
    return layouts[version].get();
}

// ---- the mask's score, as libqrencode counts it ----

constexpr int penaltyRun = 3;      // a run of five or more, plus one per module beyond five
constexpr int penaltyBlock = 3;    // each 2 x 2 block of one colour
constexpr int penaltyFinder = 40;  // a 1:1:3:1:1 dark-light pattern with light beside it
constexpr int penaltyBalance = 10; // each 5 % of dark modules away from half

// libqrencode's run list of one line: the runs' lengths from the left, with a light run of -1
// in front where the line starts dark, so that the dark runs have odd indices.
int runsOf(const Line &line, int width, int words, int *runs)
{
    int count = 0;
    // Dark, dark, light, dark gives -1, 2, 1, 1: the dark runs are at 1 and 3.
    if (line[0] & 1)
        runs[count++] = -1;
    int start = 0;
    for (int w = 0; w < words; ++w) {
        // Bit x of `changes`: module x differs from module x - 1.
        std::uint64_t changes = line[size_t(w)] ^ ((line[size_t(w)] << 1) | (w > 0 ? line[size_t(w - 1)] >> 63 : 0));
        if (w == 0)
            changes &= ~std::uint64_t(1);
        const int last = width - w * 64;
        // Without this a line ending dark would show a change at the first bit past its edge and
        // gain a run.
        if (last < 64)
            changes &= (std::uint64_t(1) << last) - 1;
        while (changes) {
            const int x = w * 64 + __builtin_ctzll(changes);
            runs[count++] = x - start;
            start = x;
            changes &= changes - 1;
        }
    }
    runs[count++] = width - start;
    return count;
}

int finderPenaltyOfRuns(const int *runs, int length)
{
    int demerit = 0;
    // A dark run (odd index) of three times the four runs around it, which are alike: 1:1:3:1:1.
    for (int i = 3; i < length - 2; i += 2) {
        const int fact = runs[i - 1];
        if (runs[i + 1] != fact || runs[i - 2] != fact || runs[i + 2] != fact || runs[i] != 3 * fact)
            continue;
        // At i == 3 the pattern opens with the line's first dark run, and at i + 4 >= length at
        // most one light run follows it. The edge then stands for light of any length; elsewhere
        // one side needs a light run of four units. Light on both sides still counts once.
        if (i == 3 || runs[i - 3] >= 4 * fact || i + 4 >= length || runs[i + 3] >= 4 * fact)
            demerit += penaltyFinder;
    }
    return demerit;
}

// The long runs' penalty of one colour in a line of up to 64 modules: each run of five or more
// costs its length less two. Bit x of `five` is a window of five of the colour from x; a run of
// length r has r - 4 of them, in a row.
int longRunPenalty(std::uint64_t colour)
{
    const std::uint64_t five = colour & colour >> 1 & colour >> 2 & colour >> 3 & colour >> 4;
    static_assert(penaltyRun == 3, "a run of r costs 3 + (r - 5): its r - 4 windows and 2");
    // A run of 7 has three windows and one window start, so 3 + 2 x 1 = 5, its length less two.
    return ones(five) + 2 * ones(five & ~(five << 1));
}

int runPenaltyOfRuns(const int *runs, int length)
{
    int demerit = 0;
    // The -1 in front of a dark start is below five and costs nothing.
    for (int i = 0; i < length; ++i)
        demerit += runs[i] >= 5 ? penaltyRun + (runs[i] - 5) : 0;
    return demerit;
}

// The long runs and finder-like patterns of one row or column. Lines of up to 64 modules (up to
// version 11) are scored as one word; longer ones, and any line with six dark modules in a row
// (where 2:2:6:2:2 and wider patterns may be), from their runs.
int linePenalty(const Line &line, int width, int words, int *runs)
{
    if (words > 1) {
        const int length = runsOf(line, width, words, runs);
        return runPenaltyOfRuns(runs, length) + finderPenaltyOfRuns(runs, length);
    }
    const std::uint64_t dark = line[0];
    // The zero bits past the line's edge must not pass for light modules and lengthen its last
    // run. The case of 64 is apart because a shift by the full word size is undefined.
    const std::uint64_t light = ~dark & (width == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1);
    const int demerit = longRunPenalty(dark) + longRunPenalty(light);
    if (dark & dark >> 1 & dark >> 2 & dark >> 3 & dark >> 4 & dark >> 5)
        return demerit + finderPenaltyOfRuns(runs, runsOf(line, width, words, runs));

    // Only 1:1:3:1:1 can be there: dark, light, three dark, light, dark from x, the outer dark
    // modules single, and four light modules (or the line's end) before it or after it.
    const std::uint64_t shape = dark & ~(dark >> 1) & dark >> 2 & dark >> 3 & dark >> 4 & ~(dark >> 5) & dark >> 6
        & ~(dark << 1) & ~(dark >> 7);
    // The shape has already shown x - 1 and x + 7 to be light, so three more on a side make four.
    // The shifts bring in zeros from outside the line, which count as light, as in
    // finderPenaltyOfRuns.
    const std::uint64_t lightBefore = ~(dark << 2 | dark << 3 | dark << 4);
    const std::uint64_t lightAfter = ~(dark >> 8 | dark >> 9 | dark >> 10);
    return demerit + ones(shape & (lightBefore | lightAfter)) * penaltyFinder;
}

int blockPenalty(const std::array<Line, maxWidth> &rows, int width, int words)
{
    int blocks = 0;
    for (int y = 1; y < width; ++y) {
        for (int w = 0; w < words; ++w) {
            const std::uint64_t a = rows[size_t(y - 1)][size_t(w)];
            const std::uint64_t b = rows[size_t(y)][size_t(w)];
            // Module 63 of a word has its right neighbour in bit 0 of the next one.
            const std::uint64_t aNext = w + 1 < words ? rows[size_t(y - 1)][size_t(w + 1)] : 0;
            const std::uint64_t bNext = w + 1 < words ? rows[size_t(y)][size_t(w + 1)] : 0;
            // Bit x: module x of both rows alike, and module x + 1 too, and x like x + 1.
            const std::uint64_t same = ~(a ^ b);
            const std::uint64_t sameRight = ~((a >> 1 | aNext << 63) ^ (b >> 1 | bNext << 63));
            const std::uint64_t level = ~(a ^ (a >> 1 | aNext << 63));
            std::uint64_t found = same & sameRight & level;
            // The last module has no right neighbour. At version 12, 65 wide, the second word
            // holds module 64 alone: last is 0 and nothing in it counts.
            const int last = width - 1 - w * 64; // x up to width - 2
            if (last < 64)
                found &= last <= 0 ? 0 : (std::uint64_t(1) << last) - 1;
            // Overlapping blocks count separately: a 3 x 3 square of one colour has four and costs
            // 12.
            blocks += ones(found);
        }
    }
    return blocks * penaltyBlock;
}

struct MaskedSymbol
{
    // Both views hold the same symbol and have to be changed together, or the row and column
    // scores would be of different symbols.
    std::array<Line, maxWidth> rows{};
    std::array<Line, maxWidth> cols{};
};

void applyMask(const VersionLayout &layout, const std::array<Line, maxWidth> &dataRows,
               const std::array<Line, maxWidth> &dataCols, int mask, int level, int words, MaskedSymbol *out)
{
    const int width = layout.width;
    for (int i = 0; i < width; ++i) {
        for (int w = 0; w < words; ++w) {
            // Whole words are assigned, which wipes the mask drawn before, so one MaskedSymbol
            // serves for all masks.
            out->rows[size_t(i)][size_t(w)] = layout.fixedRows[size_t(i)][size_t(w)]
                | ((dataRows[size_t(i)][size_t(w)] ^ layout.maskRows[size_t(mask)][size_t(i)][size_t(w)])
                   & layout.dataRows[size_t(i)][size_t(w)]);
            out->cols[size_t(i)][size_t(w)] = layout.fixedCols[size_t(i)][size_t(w)]
                | ((dataCols[size_t(i)][size_t(w)] ^ layout.maskCols[size_t(mask)][size_t(i)][size_t(w)])
                   & layout.dataCols[size_t(i)][size_t(w)]);
        }
    }
    unsigned format = formatInformation(level, mask);
    // The format modules are zero after the loop above, so only the one bits have to be set, each
    // in both copies and both views.
    for (int i = 0; i < 15; ++i, format >>= 1) {
        if (!(format & 1))
            continue;
        for (int cell : layout.formatCells[size_t(i)]) {
            setBit(out->rows[size_t(cell / width)], cell % width);
            setBit(out->cols[size_t(cell % width)], cell / width);
        }
    }
}

int maskPenalty(const MaskedSymbol &symbol, int width, int words)
{
    int dark = 0;
    for (int y = 0; y < width; ++y) {
        for (int w = 0; w < words; ++w)
            dark += ones(symbol.rows[size_t(y)][size_t(w)]);
    }
    const int area = width * width;
    // The dark share in percent, rounded to the nearest: 250 of 441 modules give 50441 / 441 =
    // 114, halved 57. That is 7 from half, one full step of five, so 10 points.
    const int percent = (200 * dark + area) / area / 2;
    int demerit = (std::abs(percent - 50) / 5) * penaltyBalance;
    demerit += blockPenalty(symbol.rows, width, words);
    // Room for a run per module and the leading -1 of runsOf.
    int runs[maxWidth + 2];
    for (int i = 0; i < width; ++i) {
        demerit += linePenalty(symbol.rows[size_t(i)], width, words, runs);
        demerit += linePenalty(symbol.cols[size_t(i)], width, words, runs);
    }
    return demerit;
}

} // namespace

bool encodeQrMatrix(const QByteArray &bytes, int level, QrMatrix *out)
{
    // The splitter stops at the first zero byte, so a text containing one would be cut short; it
    // is refused instead.
    if (bytes.isEmpty() || level < 0 || level > 3 || bytes.contains('\0'))
        return false;
    std::vector<Segment> segments;
    if (!Splitter(&segments).split(bytes.constData()))
        return false;
    int version = 0;
    std::vector<unsigned char> data;
    if (!dataCodewordsOf(segments, level, &version, &data))
        return false;
    const std::vector<unsigned char> codewords = interleaved(data, version, level);

    const VersionLayout &layout = *layoutOf(version);
    const int width = layout.width;
    const int words = (width + 63) / 64;
    // Also guards the loop below, which reads order once for each codeword bit without a check of
    // its own.
    if (layout.order.size() != size_t(capacity[version].words * 8 + capacity[version].remainder))
        return false;
    std::array<Line, maxWidth> dataRows{};
    std::array<Line, maxWidth> dataCols{};
    size_t next = 0;
    for (const unsigned char codeword : codewords) {
        // next moves on for zero bits as well, since continue still runs the loop's increment. The
        // remainder bits get no data and are changed by the mask alone.
        for (int bit = 7; bit >= 0; --bit, ++next) {
            if (!((codeword >> bit) & 1))
                continue;
            const int cell = layout.order[next];
            setBit(dataRows[size_t(cell / width)], cell % width);
            setBit(dataCols[size_t(cell % width)], cell / width);
        }
    }

    MaskedSymbol candidate;
    int bestMask = 0;
    int bestPenalty = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        applyMask(layout, dataRows, dataCols, mask, level, words, &candidate);
        const int penalty = maskPenalty(candidate, width, words);
        // Strictly less, so the lowest mask number wins a tie.
        if (penalty < bestPenalty) {
            bestPenalty = penalty;
            bestMask = mask;
        }
    }
    MaskedSymbol &best = candidate;
    // The candidate still holds mask 7, the last one drawn; any other winner has to be drawn
    // again.
    if (bestMask != 7)
        applyMask(layout, dataRows, dataCols, bestMask, level, words, &best);

    // The result is written only from here on, so a return of false leaves it as the caller passed
    // it.
    out->version = version;
    out->width = width;
    out->dark.assign(size_t(width * width), 0);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x)
            out->dark[size_t(y * width + x)] = (best.rows[size_t(y)][size_t(x >> 6)] >> (x & 63)) & 1;
    }
    return true;
}

bool CheckedQrMatrixEncoder::encode(const QByteArray &bytes, int level, QrMatrix *out)
{
    std::atomic<int> &state = m_state[level];
    const int known = state.load(std::memory_order_relaxed);
    if (known == Agrees && encodeQrMatrix(bytes, level, out))
        return true;
    // Reached where the two differed before, and also where they agreed but encodeQrMatrix refused
    // this text.
    if (known != Unknown)
        return m_reference(bytes, level, out);

    // Until a level is settled the caller gets the reference's answer, whatever the comparison
    // says.
    const bool encoded = m_reference(bytes, level, out);
    QrMatrix own;
    // A refusal proves nothing about the level, so it stays Unknown and the next text is compared.
    if (encodeQrMatrix(bytes, level, &own)) {
        const bool same = encoded && own.version == out->version && own.width == out->width && own.dark == out->dark;
        // Threads that arrive together each compare their own text and the last store stands. The
        // state guards no other data, so relaxed order is enough.
        state.store(same ? Agrees : Differs, std::memory_order_relaxed);
    }
    return encoded;
}
