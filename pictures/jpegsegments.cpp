/*
 * Reads the segments of a JPEG file up to its first scan and decides whether their layout is the
 * one the label codec handles. parseJpegHeader() walks the file marker by marker and hands each
 * table, frame or scan segment to its own function, which must use up the segment exactly. What
 * they find gathers in one local header, copied to the caller only once the scan segment has been
 * read. isLabelCodecLayout() then judges that header, and buildJpegHuffmanCodes() turns a table's
 * counts into codes, which is also where an impossible table is found out.
 */
#include "pictures/jpegsegments.h"

// From a coefficient's place in the zigzag order to its index in the block row by row: place 2
// gives 8, the first column of the second row.
const std::array<uint8_t, 64> jpegNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Codes of one length are consecutive numbers, and going to the next length appends a zero bit.
// With one code of length 2 and two of length 3 they are 00, 010 and 011. `codes` is written only
// on success.
bool buildJpegHuffmanCodes(const JpegHuffmanTable &table, JpegHuffmanCodes *codes)
{
    JpegHuffmanCodes built;
    size_t next = 0;
    unsigned code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[size_t(length)]; ++i) {
            if (next >= table.symbols.size())
                return false;
            const uint8_t symbol = table.symbols[next++];
            // Length 0 marks a symbol without a code, which is why codes start at length 1.
            if (built.length[symbol] != 0)
                return false; // a symbol twice
            built.code[symbol] = uint16_t(code);
            built.length[symbol] = uint8_t(length);
            ++code;
        }
        // The codes of one length must fit in it; the all-ones code is left out (annex C).
        if (code >= (1u << length) && table.counts[size_t(length)] != 0)
            return false;
        code <<= 1;
    }
    *codes = built;
    return true;
}

namespace {

// A cursor over bytes that checks nothing as it reads: callers ask has() first. The position must
// not pass the size, or the unsigned subtraction in has() would wrap round.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool has(size_t count) const { return m_size - m_at >= count; }
    size_t at() const { return m_at; }
    uint8_t byte() { return m_data[m_at++]; }
    int word()
    {
        // Two statements, so that the high byte is read first; within one expression the order of
        // the two calls would be open.
        const int high = byte();
        return (high << 8) | byte();
    }
    void skip(size_t count) { m_at += count; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// One segment may hold several tables, each an id byte and 64 values, hence the 65. A later table
// with the same id replaces the earlier one.
bool readQuantTables(Reader &segment, size_t end, JpegHeader *header)
{
    while (segment.at() < end) {
        if (!segment.has(65))
            return false;
        const int precisionAndId = segment.byte();
        if ((precisionAndId >> 4) != 0 || (precisionAndId & 15) > 3)
            return false; // 16-bit values have no place in an 8-bit baseline file
        auto &table = header->quant[size_t(precisionAndId & 15)];
        // The file has the values in zigzag order; the header keeps them in natural order.
        for (size_t k = 0; k < 64; ++k)
            table[jpegNaturalOrder[k]] = segment.byte();
        header->quantPresent[size_t(precisionAndId & 15)] = true;
    }
    return segment.at() == end;
}

bool readHuffmanTables(Reader &segment, size_t end, JpegHeader *header)
{
    while (segment.at() < end) {
        // The class and id byte and the 16 counts.
        if (!segment.has(17))
            return false;
        const int classAndId = segment.byte();
        if ((classAndId >> 4) > 1 || (classAndId & 15) > 3)
            return false;
        JpegHuffmanTable table;
        table.present = true;
        size_t total = 0;
        for (size_t length = 1; length <= 16; ++length) {
            table.counts[length] = segment.byte();
            total += table.counts[length];
        }
        // Symbols are single bytes, so more than 256 would have to repeat. Whether the counts make
        // possible codes is left to buildJpegHuffmanCodes().
        if (total > 256 || !segment.has(total))
            return false;
        for (size_t i = 0; i < total; ++i)
            table.symbols.push_back(segment.byte());
        auto &tables = (classAndId >> 4) == 0 ? header->dc : header->ac;
        tables[size_t(classAndId & 15)] = table;
    }
    return segment.at() == end;
}

bool readFrame(Reader &segment, size_t end, JpegHeader *header)
{
    // Precision, two bytes each of height and width, and the component count make 6 bytes; 3 more
    // follow per component.
    if (!segment.has(6) || segment.byte() != 8)
        return false; // 8-bit samples only
    header->height = segment.word();
    header->width = segment.word();
    const int count = segment.byte();
    if (count < 1 || count > 4 || !segment.has(size_t(count) * 3))
        return false;
    header->components.clear();
    for (int i = 0; i < count; ++i) {
        JpegFrameComponent component;
        component.id = segment.byte();
        // Horizontal factor in the high four bits, vertical in the low: 0x22 means 2 by 2.
        const int sampling = segment.byte();
        component.horizontal = sampling >> 4;
        component.vertical = sampling & 15;
        component.quantTable = segment.byte();
        header->components.push_back(component);
    }
    return segment.at() == end && header->width > 0 && header->height > 0;
}

bool readScan(Reader &segment, size_t end, JpegHeader *header)
{
    if (!segment.has(1))
        return false;
    const int count = segment.byte();
    // Two bytes per component, then the three bytes read after the loop.
    if (count < 1 || count > 4 || !segment.has(size_t(count) * 2 + 3))
        return false;
    header->scan.clear();
    for (int i = 0; i < count; ++i) {
        JpegScanComponent component;
        component.id = segment.byte();
        const int tables = segment.byte();
        component.dcTable = tables >> 4;
        component.acTable = tables & 15;
        header->scan.push_back(component);
    }
    header->spectralStart = segment.byte();
    header->spectralEnd = segment.byte();
    header->approximation = segment.byte();
    return segment.at() == end;
}

} // namespace

bool parseJpegHeader(const uint8_t *data, size_t size, JpegHeader *header)
{
    Reader file(data, size);
    if (!file.has(2) || file.byte() != 0xFF || file.byte() != 0xD8)
        return false;
    JpegHeader read;
    bool frameSeen = false;
    for (;;) {
        // Four bytes are the 0xFF, the marker and the two length bytes read below.
        if (!file.has(4) || file.byte() != 0xFF)
            return false; // a marker must follow every segment
        int marker = file.byte();
        // Asking for 3 keeps two bytes for the length after this read. If the data runs short,
        // marker stays 0xFF and is turned down below as unknown.
        while (marker == 0xFF && file.has(3))
            marker = file.byte(); // fill bytes
        const int length = file.word();
        // The length counts its own two bytes, so less than 2 is impossible, and a length of 67
        // leaves 65 bytes of content.
        if (length < 2 || !file.has(size_t(length - 2)))
            return false;
        const size_t end = file.at() + size_t(length - 2);
        // Ends where the segment does, so that has() stops a reader short of the next segment, yet
        // counts from the start of the file, so that at() compares with `end` directly.
        Reader segment(data, end);
        segment.skip(file.at());
        bool fine = true;
        if (marker == 0xC0) {
            fine = readFrame(segment, end, &read);
            frameSeen = fine;
        } else if (marker == 0xC4) {
            fine = readHuffmanTables(segment, end, &read);
        } else if (marker == 0xDB) {
            fine = readQuantTables(segment, end, &read);
        } else if (marker == 0xDD) {
            // The two length bytes and a two-byte interval.
            fine = length == 4;
            read.restartInterval = fine ? segment.word() : 0;
        } else if (marker == 0xDA) {
            // The first scan ends the walk: entropy-coded data follows it, not another segment.
            if (!frameSeen || !readScan(segment, end, &read))
                return false;
            read.scanStart = end;
            *header = read;
            // Application data and comments are the only other segments let through; they are
            // skipped unread.
            return true;
        } else if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)) {
            return false; // another frame type, a misplaced marker: not for this reader
        }
        if (!fine)
            return false;
        file.skip(size_t(length - 2));
    }
}

// True for one full sequential scan of three components in 4:2:0: the first sampled 2 by 2 with
// tables 0, the other two 1 by 1 with tables 1, coded in frame order. The tables need only have
// been read; their codes are not checked here.
bool isLabelCodecLayout(const JpegHeader &header)
{
    if (header.components.size() != 3 || header.scan.size() != 3 || header.restartInterval != 0
        || header.spectralStart != 0 || header.spectralEnd != 63 || header.approximation != 0)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const JpegFrameComponent &component = header.components[i];
        const JpegScanComponent &coded = header.scan[i];
        const int sampling = i == 0 ? 2 : 1;
        const int table = i == 0 ? 0 : 1;
        if (coded.id != component.id || component.horizontal != sampling || component.vertical != sampling
            || component.quantTable != table || coded.dcTable != table || coded.acTable != table
            || !header.quantPresent[size_t(table)] || !header.dc[size_t(table)].present
            || !header.ac[size_t(table)].present)
            return false;
    }
    // The scan refers to components by id, so equal ids would leave it open which one is meant.
    return header.components[1].id != header.components[0].id && header.components[2].id != header.components[0].id
        && header.components[2].id != header.components[1].id;
}
