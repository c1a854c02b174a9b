#pragma once

#include "pictures/jpegencode.h"
#include "pictures/jpeggreyblocks.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class JpegBlockCache;
struct LabelJpegCoding;
struct LabelJpegCodedBlock;

// Encodes the pictures of a batch of labels as JPEG files, byte for byte what encodeJpeg (and so
// Qt's writer) gives, at a fraction of libjpeg's work.
//
// A label's pixels are all grey (red, green and blue alike, the antialiased text included). For
// those, libjpeg's colour conversion gives the grey value as luminance and 128 for both chroma
// samples, so every chroma block codes to the same few bits, and a batch's luminance blocks are
// a few thousand distinct ones repeated millions of times: a block's quantised DC value and its
// coded AC bits are remembered for the batch (about 1 MB), and most of a picture is look-ups,
// DC differences and copies of bits. The header (and with it the quantisation and Huffman
// tables) is taken from the file libjpeg makes of the first picture of each size and density.
//
// Anything else goes to encodeJpeg: pictures that are not grey, formats other than the 32-bit
// and RGB888 ones it encodes directly, pictures with text or a colour space, a header that is not
// the one interleaved 4:2:0 baseline scan this codes. And nothing is trusted untested: the first
// picture of each size and density is encoded both ways and the two files compared; if they
// differ in any byte, the fast path is off for the rest of the process (every encoder), and
// libjpeg's file is the one given, then as for every later picture.
//
// One encoder per worker thread for a whole batch: it is not thread-safe, and it is only worth
// its memory across many pictures.
class LabelJpegEncoder
{
public:
    // Where the fast path takes its header from for a picture size: by default the file libjpeg
    // made of that picture (`libjpegFile`). Tests hand it another one to see the comparison
    // catch a codec that codes differently from libjpeg.
    using HeaderSource = std::function<QByteArray(const QImage &picture, const QByteArray &libjpegFile)>;

    explicit LabelJpegEncoder(HeaderSource headerSource = {});
    ~LabelJpegEncoder();
    LabelJpegEncoder(const LabelJpegEncoder &) = delete;
    LabelJpegEncoder &operator=(const LabelJpegEncoder &) = delete;

    JpegEncoding encode(const QImage &image);

    // What the encoder did so far, for the benchmark.
    struct Statistics
    {
        qint64 pictures = 0;      // encoded in all
        qint64 fastPictures = 0;  // whose file the fast path made
        qint64 blocks = 0;        // luminance blocks coded by the fast path
        qint64 uniformBlocks = 0; // of them, blocks of one sample value
        qint64 cachedBlocks = 0;  // other blocks found in the cache
        Statistics &operator+=(const Statistics &other);
        void subtract(const Statistics &other);
    };
    const Statistics &statistics() const { return m_statistics; }

    // Whether the fast path is on in this process: off once any encoder's file differed from
    // libjpeg's.
    static bool fastPathOn();

private:
    using SizeKey = std::tuple<int, int, int, int, int>; // width, height, density x and y, format

    enum class Scan { Coded, NotGrey, Failed }; // Failed: the tables lack a code libjpeg would need

    JpegEncoding firstOfSize(const QImage &image, const SizeKey &key);
    bool lookUp(const JpegBlockSamples &rows, const LabelJpegCoding &coding, LabelJpegCodedBlock *coded,
                Statistics &counted);
    Scan codeScan(const QImage &image, const std::shared_ptr<const LabelJpegCoding> &coding, QByteArray *file);

    HeaderSource m_headerSource;
    std::map<SizeKey, std::shared_ptr<const LabelJpegCoding>> m_codings; // null: libjpeg for that size
    std::unique_ptr<JpegBlockCache> m_cache;
    std::shared_ptr<const LabelJpegCoding> m_cacheCoding; // the tables the cache's blocks were coded with
    std::vector<JpegBlockSamples> m_strip;                // the luminance blocks of one row of MCUs
    std::vector<uint8_t> m_scan;                          // the scan being written
    std::vector<uint32_t> m_acBits;                       // a new block's AC bits
    Statistics m_statistics;
};
