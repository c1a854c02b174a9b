#include "pictures/labeljpegdecoder.h"

#include "pictures/jpegacstringcache.h"
#include "pictures/jpegarithmetic.h"
#include "pictures/jpegbitreader.h"
#include "pictures/jpeghuffmandecoder.h"
#include "pictures/jpegsegments.h"
#include "pictures/qrdecode.h"

#include <atomic>
#include <cstring>

// What the scan of files with one header is decoded with.
struct LabelJpegTables
{
    QByteArray header; // up to the end of the SOS segment
    int width = 0;
    int height = 0;
    std::array<int32_t, 64> quant{}; // luminance, natural order
    JpegHuffmanDecoder lumaDc, lumaAc, chromaDc, chromaAc;
    JpegHuffmanTable lumaAcTable;
    uint32_t emptyChromaBits = 0; // the two chroma blocks of an MCU with DC difference 0 and no AC
    int emptyChromaLength = 0;

    bool sameTables(const LabelJpegTables &other) const
    {
        return quant == other.quant && lumaAcTable.counts == other.lumaAcTable.counts
            && lumaAcTable.symbols == other.lumaAcTable.symbols;
    }
};

namespace {

std::atomic<bool> fastPath{true};

// No coefficient of a picture with 8-bit samples comes out larger once dequantised (the DC of a
// block is at most 1,024, an AC coefficient less); larger ones come from no 8-bit encoder.
constexpr int kLargestDequantised = 2048;

constexpr int kQuarter = 4;

QImage libjpegQuarter(const QByteArray &jpeg, int fullRows)
{
    return fullRows < 0 ? readJpegLuminance(jpeg, kQuarter) : readJpegLuminanceTop(jpeg, kQuarter, fullRows);
}

inline int extend(int bits, int size)
{
    return size == 0 || bits >= (1 << (size - 1)) ? bits : bits - (1 << size) + 1;
}

// The DC difference of a block, or false for an invalid code or a DC beyond 8-bit samples'.
inline bool decodeDc(JpegBitReader &reader, const JpegHuffmanDecoder &table, int *dc)
{
    const int size = table.decode(reader);
    if (size < 0 || size > 11)
        return false;
    *dc += extend(reader.take(size), size);
    return *dc >= -kLargestDequantised && *dc <= kLargestDequantised;
}

// A block's AC coefficients (T.81 F.2.2.2), dequantised into `coefficients` when it is given;
// false for an invalid code, a coefficient past the 63rd or out of range.
bool decodeAc(JpegBitReader &reader, const JpegHuffmanDecoder &table, const std::array<int32_t, 64> &quant,
              std::array<int32_t, 64> *coefficients)
{
    for (int k = 1; k < 64; ++k) {
        const int symbol = table.decode(reader);
        if (symbol < 0)
            return false;
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (run != 15)
                return true; // end of block
            k += 15;
            if (k >= 64)
                return false;
            continue;
        }
        k += run;
        if (k > 63 || size > 10)
            return false;
        const int value = extend(reader.take(size), size);
        if (coefficients) {
            const size_t at = jpegNaturalOrder[size_t(k)];
            const int32_t dequantised = value * quant[at];
            if (dequantised < -kLargestDequantised || dequantised > kLargestDequantised)
                return false;
            (*coefficients)[at] = dequantised;
        }
    }
    return true;
}

std::shared_ptr<const LabelJpegTables> tablesFrom(const JpegHeader &header, const QByteArray &jpeg)
{
    if (!isLabelCodecLayout(header))
        return nullptr;
    auto tables = std::make_shared<LabelJpegTables>();
    if (!tables->lumaDc.build(header.dc[0]) || !tables->lumaAc.build(header.ac[0])
        || !tables->chromaDc.build(header.dc[1]) || !tables->chromaAc.build(header.ac[1]))
        return nullptr;
    JpegHuffmanCodes chromaDc;
    JpegHuffmanCodes chromaAc;
    buildJpegHuffmanCodes(header.dc[1], &chromaDc);
    buildJpegHuffmanCodes(header.ac[1], &chromaAc);
    const int blockLength = chromaDc.length[0] + chromaAc.length[0];
    if (chromaDc.length[0] == 0 || chromaAc.length[0] == 0 || blockLength > 16)
        return nullptr;
    const uint32_t block = (uint32_t(chromaDc.code[0]) << chromaAc.length[0]) | chromaAc.code[0];
    tables->emptyChromaBits = (block << blockLength) | block;
    tables->emptyChromaLength = 2 * blockLength;
    for (size_t i = 0; i < 64; ++i)
        tables->quant[i] = header.quant[0][i];
    tables->lumaAcTable = header.ac[0];
    tables->header = jpeg.left(int(header.scanStart));
    tables->width = header.width;
    tables->height = header.height;
    return tables;
}

} // namespace

LabelJpegDecoder::Statistics &LabelJpegDecoder::Statistics::operator+=(const Statistics &other)
{
    files += other.files;
    fastFiles += other.fastFiles;
    blocks += other.blocks;
    cachedStrings += other.cachedStrings;
    return *this;
}

void LabelJpegDecoder::Statistics::subtract(const Statistics &other)
{
    files -= other.files;
    fastFiles -= other.fastFiles;
    blocks -= other.blocks;
    cachedStrings -= other.cachedStrings;
}

LabelJpegDecoder::LabelJpegDecoder()
    : m_cache(std::make_unique<JpegAcStringCache>())
{
}

LabelJpegDecoder::~LabelJpegDecoder() = default;

bool LabelJpegDecoder::fastPathOn()
{
    return fastPath.load(std::memory_order_relaxed);
}

std::shared_ptr<const LabelJpegTables> LabelJpegDecoder::tablesOf(const QByteArray &jpeg)
{
    // Most files of a batch start with the header of the one before.
    if (m_cacheTables && jpeg.startsWith(m_cacheTables->header))
        return m_cacheTables;
    JpegHeader header;
    if (!parseJpegHeader(reinterpret_cast<const uint8_t *>(jpeg.constData()), size_t(jpeg.size()), &header))
        return nullptr;
    const QByteArray key = jpeg.left(int(header.scanStart));
    const auto known = m_headers.find(key);
    if (known != m_headers.end())
        return known->second;
    return m_headers[key] = tablesFrom(header, jpeg);
}

QImage LabelJpegDecoder::decodeHere(const QByteArray &jpeg, int fullRows)
{
    const std::shared_ptr<const LabelJpegTables> tables = tablesOf(jpeg);
    QImage image;
    if (!tables)
        return image;
    if (!m_cacheTables || !m_cacheTables->sameTables(*tables)) {
        m_cache->clear();
        m_seenAt.assign(m_seenAt.size(), 0); // its guesses name strings no longer kept
    }
    m_cacheTables = tables;
    if (!decodeScan(reinterpret_cast<const uint8_t *>(jpeg.constData()), size_t(jpeg.size()), *tables, fullRows,
                    &image))
        return QImage();
    return image;
}

QImage LabelJpegDecoder::readQuarter(const QByteArray &jpeg, int fullRows)
{
    ++m_statistics.files;
    if (!fastPathOn())
        return libjpegQuarter(jpeg, fullRows);
    const Statistics before = m_statistics;
    const QImage here = decodeHere(jpeg, fullRows);
    const bool checked = m_cacheTables && m_checked.count(m_cacheTables->header) != 0;
    if (here.isNull() || !checked) {
        const QImage libjpeg = libjpegQuarter(jpeg, fullRows);
        if (!here.isNull()) {
            // The first file of its header: both decodes must agree before this one is trusted.
            m_statistics = before;
            if (libjpeg.isNull() || libjpeg != here)
                fastPath.store(false, std::memory_order_relaxed);
            else
                m_checked.emplace(m_cacheTables->header, true);
        }
        return libjpeg;
    }
    ++m_statistics.fastFiles;
    return here;
}

const JpegQuarterTerms *LabelJpegDecoder::acTerms(JpegBitReader &reader, const LabelJpegTables &tables, size_t position,
                                                  JpegQuarterTerms *parsed, std::array<int32_t, 64> &coefficients,
                                                  Statistics &counted)
{
    // Where to look first: the string of the block at the same place in the file before (labels
    // of a batch share most of their picture), then the block before this one (runs of the same
    // block); each only a guess that the bits must bear out.
    for (const uint32_t guess : {m_seenAt[position], m_previous}) {
        if (guess != 0 && m_cache->startsWith(reader, guess - 1)) {
            const JpegAcStringCache::String &string = m_cache->at(guess - 1);
            reader.skip(string.bitCount);
            m_previous = guess;
            ++counted.cachedStrings;
            return &string.terms;
        }
    }
    if (const JpegAcStringCache::String *string = m_cache->find(reader)) {
        reader.skip(string->bitCount);
        m_seenAt[position] = m_previous = m_cache->indexOf(string) + 1;
        ++counted.cachedStrings;
        return &string->terms;
    }
    const JpegBitReader start = reader;
    coefficients.fill(0);
    if (!decodeAc(reader, tables.lumaAc, tables.quant, &coefficients))
        return nullptr;
    *parsed = jpegQuarterAcTerms(coefficients);
    if (!reader.overran() && m_cache->insert(start, int(reader.position() - start.position()), *parsed))
        m_seenAt[position] = m_previous = m_cache->lastIndex() + 1;
    return parsed;
}

bool LabelJpegDecoder::decodeScan(const uint8_t *file, size_t size, const LabelJpegTables &tables, int fullRows,
                                  QImage *image)
{
    size_t scanSize = 0;
    if (!unstuffJpegScan(file, size, size_t(tables.header.size()), &m_scan, &scanSize))
        return false;
    JpegBitReader reader(m_scan.data(), scanSize);

    const int width = (tables.width + kQuarter - 1) / kQuarter;
    const int fullHeight = (tables.height + kQuarter - 1) / kQuarter;
    const int height = fullRows < 0 ? fullHeight : qMin(fullHeight, (fullRows + kQuarter - 1) / kQuarter);
    *image = QImage(width, height, QImage::Format_Grayscale8);
    if (image->isNull())
        return false;
    const int blocksWide = (tables.width + 7) / 8;
    const int blocksHigh = (tables.height + 7) / 8;
    const int mcusWide = (tables.width + 15) / 16;
    // An MCU row gives four rows of the quarter-size picture.
    const int mcusHigh = fullRows < 0 ? (tables.height + 15) / 16 : (height + 3) / 4;

    uchar *const pixelsAt = image->bits(); // once: scanLine() checks for sharing at every call
    const size_t lineBytes = size_t(image->bytesPerLine());
    Statistics counted;
    int dc = 0;
    std::array<int32_t, 64> coefficients;
    JpegQuarterTerms parsed;
    if (m_seenAt.size() < size_t(mcusHigh) * size_t(mcusWide) * 4)
        m_seenAt.resize(size_t(mcusHigh) * size_t(mcusWide) * 4, 0);
    m_previous = 0;
    for (int mcuY = 0; mcuY < mcusHigh; ++mcuY) {
        for (int mcuX = 0; mcuX < mcusWide; ++mcuX) {
            for (int i = 0; i < 4; ++i) {
                if (!decodeDc(reader, tables.lumaDc, &dc))
                    return false;
                const int32_t dequantisedDc = dc * tables.quant[0];
                if (dequantisedDc < -kLargestDequantised || dequantisedDc > kLargestDequantised)
                    return false;
                const size_t position = (size_t(mcuY) * size_t(mcusWide) + size_t(mcuX)) * 4 + size_t(i);
                const JpegQuarterTerms *terms = acTerms(reader, tables, position, &parsed, coefficients, counted);
                if (!terms || reader.overran())
                    return false;
                ++counted.blocks;

                const int blockX = mcuX * 2 + (i & 1);
                const int blockY = mcuY * 2 + (i >> 1);
                if (blockX >= blocksWide || blockY >= blocksHigh)
                    continue; // the padding of the last MCUs
                uint8_t pixels[4];
                jpegQuarterPixels(dequantisedDc, *terms, pixels);
                const int x = blockX * 2;
                for (int row = 0; row < 2; ++row) {
                    const int y = blockY * 2 + row;
                    if (y >= height)
                        break;
                    uchar *line = pixelsAt + size_t(y) * lineBytes;
                    line[x] = pixels[row * 2];
                    if (x + 1 < width)
                        line[x + 1] = pixels[row * 2 + 1];
                }
            }
            if ((reader.peek() >> (32 - tables.emptyChromaLength)) == tables.emptyChromaBits) {
                reader.skip(tables.emptyChromaLength);
            } else {
                int chromaDc = 0; // the chroma's values are not needed, only their codes' validity
                for (int block = 0; block < 2; ++block) {
                    if (!decodeDc(reader, tables.chromaDc, &chromaDc)
                        || !decodeAc(reader, tables.chromaAc, tables.quant, nullptr))
                        return false;
                    chromaDc = 0;
                }
            }
            if (reader.overran())
                return false;
        }
    }
    // All of it read: nothing may follow the last block but the bits that fill its byte.
    if (fullRows < 0 && reader.bytesLeft() != 0)
        return false;
    m_statistics += counted;
    return true;
}
