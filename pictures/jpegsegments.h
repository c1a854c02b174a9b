#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The parts of a baseline JPEG file's header that its scan is coded with, read from the marker
// segments before the first scan (ITU T.81, annex B). Shared by the label codec's encoder, which
// takes them from a file libjpeg made, and its decoder, which reads them from the file it decodes.

// The position in natural (row by row) order of each coefficient in zigzag order.
extern const std::array<uint8_t, 64> jpegNaturalOrder;

// One Huffman table as a DHT segment gives it: how many codes there are of each length 1 to 16,
// and the symbols in the order of their codes.
struct JpegHuffmanTable
{
    bool present = false;
    std::array<uint8_t, 17> counts{}; // counts[1..16]
    std::vector<uint8_t> symbols;
};

// The code of every symbol of a table, built as annex C does: length 0 for a symbol without one.
struct JpegHuffmanCodes
{
    std::array<uint16_t, 256> code{};
    std::array<uint8_t, 256> length{};
};

// False, with `codes` untouched, for counts that make no valid code (more codes of a length than
// fit, more than 256 symbols).
bool buildJpegHuffmanCodes(const JpegHuffmanTable &table, JpegHuffmanCodes *codes);

struct JpegFrameComponent
{
    int id = 0;
    int horizontal = 0; // sampling factors
    int vertical = 0;
    int quantTable = 0;
};

struct JpegScanComponent
{
    int id = 0;
    int dcTable = 0;
    int acTable = 0;
};

struct JpegHeader
{
    int width = 0;
    int height = 0;
    std::vector<JpegFrameComponent> components;
    std::vector<JpegScanComponent> scan;
    int spectralStart = 0;
    int spectralEnd = 0;
    int approximation = 0; // Ah and Al together
    int restartInterval = 0;
    std::array<std::array<uint16_t, 64>, 4> quant{}; // natural order
    std::array<bool, 4> quantPresent{};
    std::array<JpegHuffmanTable, 4> dc;
    std::array<JpegHuffmanTable, 4> ac;
    size_t scanStart = 0; // offset of the first byte of entropy-coded data
};

// Reads the header of a baseline (SOF0), 8-bit JPEG file up to the end of its first SOS
// segment. False for anything else or anything malformed: another frame type, 16-bit
// quantisation values, a segment running past the end, a scan without its frame.
bool parseJpegHeader(const uint8_t *data, size_t size, JpegHeader *header);

// Whether the header is what the label codec codes: one interleaved baseline scan of three
// components, the first sampled 2 x 2 with quantisation table 0 and Huffman tables 0, the other
// two 1 x 1 with table 1 and Huffman tables 1 (YCbCr 4:2:0, as libjpeg writes it), all
// coefficients in the scan, no restart interval, and every table it names present.
bool isLabelCodecLayout(const JpegHeader &header);
