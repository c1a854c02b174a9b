#include "pictures/labeljpegencoder.h"

#include "pictures/jpegarithmetic.h"
#include "pictures/jpegbitwriter.h"
#include "pictures/jpegblockcache.h"
#include "pictures/jpeggreyblocks.h"
#include "pictures/jpegsegments.h"

#include <QColorSpace>

#include <atomic>
#include <cstring>

// How the fast path codes the pictures of one size: the header bytes and what they say.
struct LabelJpegCoding
{
    QByteArray header; // up to the end of the SOS segment
    int width = 0;
    int height = 0;
    std::array<uint16_t, 64> quant{}; // luminance, natural order
    std::array<JpegDivisor, 64> divisors;
    JpegHuffmanCodes dcCodes; // luminance
    JpegHuffmanCodes acCodes;
    std::array<int16_t, 256> uniformDc{}; // the quantised DC of a block of one sample value
    uint32_t chromaBits = 0;              // the two chroma blocks of an MCU, all 128: DC 0 and EOB each
    int chromaLength = 0;
    uint32_t emptyBits = 0; // a luminance block with a DC difference of 0 and no AC
    int emptyLength = 0;

    bool sameTables(const LabelJpegCoding &other) const
    {
        return quant == other.quant && acCodes.code == other.acCodes.code && acCodes.length == other.acCodes.length;
    }
};

namespace {

std::atomic<bool> fastPath{true};

// The most bytes one block can take: 63 AC codes of 16 bits and 10 more each, a DC code, all
// of it stuffed.
constexpr size_t kMostBlockBytes = 2 * (63 * 26 + 32) / 8 + 8;

bool encodedHere(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        break;
    default:
        return false;
    }
    // As encodeJpeg: the writer adds markers for these.
    return image.textKeys().isEmpty() && !image.colorSpace().isValid();
}

int bitLength(unsigned value)
{
    return value == 0 ? 0 : 32 - __builtin_clz(value);
}

// A code and its length joined with the `size` extra bits of a coefficient or DC difference
// (T.81 F.1.2.1): the value itself when positive, its complement's low bits when negative.
inline void putWithExtra(JpegBitWriter &writer, uint32_t code, int codeLength, int value, int size)
{
    const uint32_t extra = uint32_t(value < 0 ? value - 1 : value) & ((1u << size) - 1);
    writer.put((code << size) | extra, codeLength + size);
}

// Packs bits most significant first into 32-bit words, for the cache.
class BitPacker
{
public:
    explicit BitPacker(std::vector<uint32_t> *words)
        : m_words(words)
    {
        m_words->clear();
    }

    void put(uint32_t bits, int length)
    {
        m_pending = (m_pending << length) | bits;
        m_count += length;
        if (m_count >= 32) {
            m_count -= 32;
            m_words->push_back(uint32_t(m_pending >> m_count));
        }
        m_total += length;
    }

    int finish()
    {
        if (m_count > 0)
            m_words->push_back(uint32_t(m_pending << (32 - m_count)));
        return m_total;
    }

private:
    std::vector<uint32_t> *m_words;
    uint64_t m_pending = 0;
    int m_count = 0;
    int m_total = 0;
};

// The AC coefficients' Huffman codes (T.81 F.1.2.2), false when the table lacks one.
bool packAc(const JpegCoefficients &coefficients, const JpegHuffmanCodes &codes, BitPacker &packer)
{
    int run = 0;
    for (size_t k = 1; k < 64; ++k) {
        const int value = coefficients[jpegNaturalOrder[k]];
        if (value == 0) {
            ++run;
            continue;
        }
        for (; run > 15; run -= 16) {
            if (codes.length[0xF0] == 0)
                return false;
            packer.put(codes.code[0xF0], codes.length[0xF0]);
        }
        const int size = bitLength(unsigned(value < 0 ? -value : value));
        const size_t symbol = size_t((run << 4) | size);
        if (size > 10 || codes.length[symbol] == 0)
            return false;
        packer.put(codes.code[symbol], codes.length[symbol]);
        packer.put(uint32_t(value < 0 ? value - 1 : value) & ((1u << size) - 1), size);
        run = 0;
    }
    if (run > 0) {
        if (codes.length[0] == 0)
            return false;
        packer.put(codes.code[0], codes.length[0]);
    }
    return true;
}

// Reads the header libjpeg wrote and prepares everything the scan of that size needs; null when
// the header is not the layout this codes.
std::shared_ptr<LabelJpegCoding> codingOf(const QByteArray &file)
{
    JpegHeader header;
    if (!parseJpegHeader(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()), &header)
        || !isLabelCodecLayout(header))
        return nullptr;
    auto coding = std::make_shared<LabelJpegCoding>();
    JpegHuffmanCodes chromaDc;
    JpegHuffmanCodes chromaAc;
    if (!buildJpegHuffmanCodes(header.dc[0], &coding->dcCodes) || !buildJpegHuffmanCodes(header.ac[0], &coding->acCodes)
        || !buildJpegHuffmanCodes(header.dc[1], &chromaDc) || !buildJpegHuffmanCodes(header.ac[1], &chromaAc))
        return nullptr;
    if (coding->dcCodes.length[0] == 0 || coding->acCodes.length[0] == 0 || chromaDc.length[0] == 0
        || chromaAc.length[0] == 0)
        return nullptr;
    for (uint16_t step : header.quant[0]) {
        if (step == 0)
            return nullptr;
    }
    coding->header = file.left(int(header.scanStart));
    coding->width = header.width;
    coding->height = header.height;
    coding->quant = header.quant[0];
    coding->divisors = jpegDivisors(coding->quant);

    const int chromaBlockLength = chromaDc.length[0] + chromaAc.length[0];
    const uint32_t chromaBlock = (uint32_t(chromaDc.code[0]) << chromaAc.length[0]) | chromaAc.code[0];
    coding->chromaLength = 2 * chromaBlockLength;
    coding->emptyLength = coding->dcCodes.length[0] + coding->acCodes.length[0];
    if (coding->chromaLength > 32 || coding->emptyLength > 32)
        return nullptr;
    coding->chromaBits = (chromaBlock << chromaBlockLength) | chromaBlock;
    coding->emptyBits = (uint32_t(coding->dcCodes.code[0]) << coding->acCodes.length[0]) | coding->acCodes.code[0];

    uint8_t uniform[64];
    for (int value = 0; value < 256; ++value) {
        std::memset(uniform, value, sizeof uniform);
        const JpegCoefficients coefficients = jpegForwardDct(uniform, 8, coding->divisors);
        for (size_t i = 1; i < 64; ++i) {
            if (coefficients[i] != 0)
                return nullptr; // no AC in a flat block, or the arithmetic is not libjpeg's
        }
        coding->uniformDc[size_t(value)] = coefficients[0];
    }
    return coding;
}

bool sameSamples(const JpegBlockSamples &a, const JpegBlockSamples &b)
{
    uint64_t differ = 0; // no early exit: eight loads and compares in a row, no call
    for (size_t row = 0; row < 8; ++row)
        differ |= a[row] ^ b[row];
    return differ == 0;
}

} // namespace

LabelJpegEncoder::Statistics &LabelJpegEncoder::Statistics::operator+=(const Statistics &other)
{
    pictures += other.pictures;
    fastPictures += other.fastPictures;
    blocks += other.blocks;
    uniformBlocks += other.uniformBlocks;
    cachedBlocks += other.cachedBlocks;
    return *this;
}

void LabelJpegEncoder::Statistics::subtract(const Statistics &other)
{
    pictures -= other.pictures;
    fastPictures -= other.fastPictures;
    blocks -= other.blocks;
    uniformBlocks -= other.uniformBlocks;
    cachedBlocks -= other.cachedBlocks;
}

LabelJpegEncoder::LabelJpegEncoder(HeaderSource headerSource)
    : m_headerSource(std::move(headerSource))
    , m_cache(std::make_unique<JpegBlockCache>())
{
}

LabelJpegEncoder::~LabelJpegEncoder() = default;

bool LabelJpegEncoder::fastPathOn()
{
    return fastPath.load(std::memory_order_relaxed);
}

JpegEncoding LabelJpegEncoder::encode(const QImage &image)
{
    ++m_statistics.pictures;
    if (image.isNull() || !fastPathOn() || !encodedHere(image))
        return encodeJpeg(image);
    const SizeKey key{image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY(), int(image.format())};
    const auto known = m_codings.find(key);
    if (known == m_codings.end())
        return firstOfSize(image, key);
    JpegEncoding encoding;
    if (!known->second || codeScan(image, known->second, &encoding.bytes) != Scan::Coded)
        return encodeJpeg(image);
    ++m_statistics.fastPictures;
    return encoding;
}

JpegEncoding LabelJpegEncoder::firstOfSize(const QImage &image, const SizeKey &key)
{
    const JpegEncoding libjpeg = encodeJpeg(image);
    if (!libjpeg.isEncoded())
        return libjpeg; // nothing learnt: the next picture of the size tries again
    std::shared_ptr<const LabelJpegCoding> coding =
        codingOf(m_headerSource ? m_headerSource(image, libjpeg.bytes) : libjpeg.bytes);
    if (coding && (coding->width != image.width() || coding->height != image.height()))
        coding.reset();
    if (coding) {
        QByteArray fast;
        const Statistics before = m_statistics;
        const Scan scan = codeScan(image, coding, &fast);
        m_statistics = before; // the trial is not the file written
        if (scan == Scan::NotGrey)
            return libjpeg; // nothing learnt: the next picture of the size tries again
        if (scan != Scan::Coded || fast != libjpeg.bytes) {
            // Another libjpeg, another arithmetic: its files are the ones to write, everywhere.
            fastPath.store(false, std::memory_order_relaxed);
            coding.reset();
        }
    }
    m_codings[key] = coding;
    return libjpeg;
}

// What a luminance block codes to, but for its DC difference: its quantised DC and its AC bits
// (null for none: the end of block alone).
struct LabelJpegCodedBlock
{
    int dc = 0;
    const uint32_t *acWords = nullptr;
    int acLength = 0;
    bool uniform = false;
};

bool LabelJpegEncoder::lookUp(const JpegBlockSamples &rows, const LabelJpegCoding &coding, LabelJpegCodedBlock *coded,
                              Statistics &counted)
{
    const uint64_t flat = (rows[0] & 0xFF) * 0x0101010101010101ull;
    uint64_t differ = 0;
    for (uint64_t row : rows)
        differ |= row ^ flat;
    coded->uniform = differ == 0;
    if (coded->uniform) {
        ++counted.uniformBlocks;
        coded->dc = coding.uniformDc[rows[0] & 0xFF];
        coded->acWords = nullptr;
        return true;
    }
    const uint64_t hash = JpegBlockCache::hashOf(rows);
    if (const JpegBlockCache::Block *block = m_cache->find(rows, hash)) {
        ++counted.cachedBlocks;
        coded->dc = block->dc;
        coded->acWords = m_cache->words() + block->firstWord;
        coded->acLength = block->bitCount;
        return true;
    }
    const JpegCoefficients coefficients =
        jpegForwardDct(reinterpret_cast<const uint8_t *>(rows.data()), 8, coding.divisors);
    BitPacker packer(&m_acBits);
    if (!packAc(coefficients, coding.acCodes, packer))
        return false;
    coded->acLength = packer.finish();
    coded->dc = coefficients[0];
    // Pointed at where the cache keeps the bits (its words never move), or at the encoder's own
    // until the next new block when the cache is full.
    coded->acWords = m_cache->insert(rows, hash, int16_t(coded->dc), m_acBits, coded->acLength)
        ? m_cache->words() + m_cache->lastBlock().firstWord
        : m_acBits.data();
    return true;
}

namespace {

// The block's DC difference from the one before and its AC bits; false when the tables lack
// the DC difference's code. Called from one place, where it is compiled in.
bool putBlock(JpegBitWriter &writer, const LabelJpegCoding &coding, const LabelJpegCodedBlock &coded, int *lastDc)
{
    const int difference = coded.dc - *lastDc;
    *lastDc = coded.dc;
    const int size = bitLength(unsigned(difference < 0 ? -difference : difference));
    if (size > 11 || coding.dcCodes.length[size_t(size)] == 0)
        return false;
    putWithExtra(writer, coding.dcCodes.code[size_t(size)], coding.dcCodes.length[size_t(size)], difference, size);
    if (!coded.acWords) {
        writer.put(coding.acCodes.code[0], coding.acCodes.length[0]);
        return true;
    }
    const uint32_t *words = coded.acWords;
    int left = coded.acLength;
    for (; left >= 32; left -= 32)
        writer.put(*words++, 32);
    if (left > 0)
        writer.put(*words >> (32 - left), left);
    return true;
}

} // namespace

LabelJpegEncoder::Scan
LabelJpegEncoder::codeScan(const QImage &image, const std::shared_ptr<const LabelJpegCoding> &shared, QByteArray *file)
{
    const LabelJpegCoding &coding = *shared;
    if (!m_cacheCoding || !m_cacheCoding->sameTables(coding)) {
        m_cache->clear();
        m_cacheCoding = shared;
    }
    const int blocksWide = (coding.width + 7) / 8;
    const int blocksHigh = (coding.height + 7) / 8;
    const int mcusWide = (coding.width + 15) / 16;
    const int mcusHigh = (coding.height + 15) / 16;

    // A strip of samples at a time, so that they stay in the processor's nearest cache.
    m_strip.resize(size_t(blocksWide) * 2);
    JpegBitWriter writer(&m_scan);
    writer.reserve(size_t(blocksWide) * size_t(blocksHigh) / 2 + 4096);
    int lastDc = 0;
    Statistics counted;
    // The block coded last: a block with the same samples (the long runs of a label's white, and
    // of its stripes) codes the same without a look-up.
    JpegBlockSamples previous{};
    LabelJpegCodedBlock coded;
    bool havePrevious = false;
    for (int mcuY = 0; mcuY < mcusHigh; ++mcuY) {
        if (!jpegGreyBlockStrip(image, mcuY * 16, m_strip.data(), blocksWide))
            return Scan::NotGrey;
        for (int mcuX = 0; mcuX < mcusWide; ++mcuX) {
            writer.reserve(4 * kMostBlockBytes + 16);
            for (int i = 0; i < 4; ++i) {
                const int blockX = mcuX * 2 + (i & 1);
                const int blockY = mcuY * 2 + (i >> 1);
                if (blockX >= blocksWide || blockY >= blocksHigh) {
                    // Past the picture's blocks in its last MCU: a block with the DC of the one
                    // before it and nothing else, as libjpeg pads.
                    writer.put(coding.emptyBits, coding.emptyLength);
                    continue;
                }
                const JpegBlockSamples &rows = m_strip[size_t(i >> 1) * size_t(blocksWide) + size_t(blockX)];
                ++counted.blocks;
                if (havePrevious && sameSamples(rows, previous)) {
                    ++(coded.uniform ? counted.uniformBlocks : counted.cachedBlocks);
                } else {
                    if (!lookUp(rows, coding, &coded, counted))
                        return Scan::Failed;
                    previous = rows;
                    havePrevious = true;
                }
                if (!putBlock(writer, coding, coded, &lastDc))
                    return Scan::Failed;
            }
            writer.put(coding.chromaBits, coding.chromaLength);
        }
    }
    writer.reserve(16);
    const size_t scanSize = writer.finish();

    const int headerSize = coding.header.size();
    *file = QByteArray(headerSize + int(scanSize) + 2, Qt::Uninitialized);
    char *out = file->data();
    std::memcpy(out, coding.header.constData(), size_t(headerSize));
    std::memcpy(out + headerSize, m_scan.data(), scanSize);
    out[headerSize + int(scanSize)] = char(0xFF);
    out[headerSize + int(scanSize) + 1] = char(0xD9); // EOI
    m_statistics += counted;
    return Scan::Coded;
}
