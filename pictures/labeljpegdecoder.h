#pragma once

#include "pictures/jpegarithmetic.h"
#include "pictures/jpegbitreader.h"

#include <QByteArray>
#include <QImage>

#include <map>
#include <memory>
#include <vector>

class JpegAcStringCache;
struct LabelJpegTables;

// The read-back's quarter-scale luminance decode of label pictures: the same pixels as
// readJpegLuminance(jpeg, 4) and readJpegLuminanceTop(jpeg, 4, rows), in a fraction of libjpeg's
// time.
//
// The scan is un-stuffed once; each luminance block's DC difference is decoded, and its AC codes
// are looked up whole among the coded strings seen before in the batch (see JpegAcStringCache),
// with the terms they add to the block's four pixels; a string not seen yet is parsed code by
// code. Chroma blocks are parsed and dropped, the common pair of empty ones in one step. The
// pixels come from libjpeg's own reduced inverse DCT arithmetic.
//
// Only what it is sure of: one interleaved baseline 4:2:0 scan with no restart markers, ending
// in the end-of-image marker that ends the file, every code valid, every coefficient in the
// range an 8-bit encoder gives. Anything else (damage, data past the end, other files) is handed
// to libjpeg, which decides. And the first file of each header is decoded both ways and the
// pixels compared: any difference turns the fast decode off for the process.
//
// One decoder per worker thread for a whole batch; not thread-safe.
class LabelJpegDecoder
{
public:
    LabelJpegDecoder();
    ~LabelJpegDecoder();
    LabelJpegDecoder(const LabelJpegDecoder &) = delete;
    LabelJpegDecoder &operator=(const LabelJpegDecoder &) = delete;

    // The picture decoded at a quarter of its size, straight to grey; with `fullRows` >= 0 only the
    // rows that hold the picture's first `fullRows` rows, as readJpegLuminanceTop. Null where
    // libjpeg gives null.
    QImage readQuarter(const QByteArray &jpeg, int fullRows = -1);

    struct Statistics
    {
        qint64 files = 0;         // decoded in all
        qint64 fastFiles = 0;     // decoded here
        qint64 blocks = 0;        // luminance blocks decoded here
        qint64 cachedStrings = 0; // of them, with their AC string found in the cache
        Statistics &operator+=(const Statistics &other);
        void subtract(const Statistics &other);
    };
    const Statistics &statistics() const { return m_statistics; }

    static bool fastPathOn();

    // Decodes here only, without libjpeg's view: null for a file this decoder does not take.
    // For tests, to tell the decoder's refusals from libjpeg's.
    QImage decodeHere(const QByteArray &jpeg, int fullRows = -1);

private:
    bool decodeScan(const uint8_t *file, size_t size, const LabelJpegTables &tables, int fullRows, QImage *image);
    std::shared_ptr<const LabelJpegTables> tablesOf(const QByteArray &jpeg);
    // A luminance block's AC terms, its string found or parsed; null for bits that are no
    // valid string.
    const JpegQuarterTerms *acTerms(JpegBitReader &reader, const LabelJpegTables &tables, size_t position,
                                    JpegQuarterTerms *parsed, std::array<int32_t, 64> &coefficients,
                                    Statistics &counted);

    std::map<QByteArray, std::shared_ptr<const LabelJpegTables>> m_headers; // null: not for this decoder
    std::map<QByteArray, bool> m_checked; // headers whose first file was compared with libjpeg's
    std::unique_ptr<JpegAcStringCache> m_cache;
    std::shared_ptr<const LabelJpegTables> m_cacheTables;
    std::vector<uint8_t> m_scan;
    std::vector<uint32_t> m_seenAt; // per block position: the string found there last (+ 1), 0 for none
    uint32_t m_previous = 0;        // the string of the block decoded last (+ 1)
    Statistics m_statistics;
};
