#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the bits of a JPEG scan that has been un-stuffed (every 0xFF 0x00 made 0xFF again), most
// significant bit first. Peeking past the end gives zero bits; whether a read went past the end
// is asked with overran(), so that the decoding loop needs no check per bit: once per block is
// enough, as a block reads at most 256 bytes.
class JpegBitReader
{
public:
    static constexpr size_t kPadding = 1024;

    // `bytes` must be followed by kPadding zero bytes (see unstuffJpegScan).
    JpegBitReader(const uint8_t *bytes, size_t size)
        : m_bytes(bytes)
        , m_bits(size * 8)
    {
    }

    // The next 32 bits, without consuming them.
    uint32_t peek() const { return peekAt(0); }

    // The 32 bits `offset` bits on from the next one (at most 1,024 bits on).
    uint32_t peekAt(size_t offset) const
    {
        const size_t position = m_position + offset;
        const uint8_t *at = m_bytes + (position >> 3);
        const uint64_t word = (uint64_t(at[0]) << 56) | (uint64_t(at[1]) << 48) | (uint64_t(at[2]) << 40)
            | (uint64_t(at[3]) << 32) | (uint64_t(at[4]) << 24) | (uint64_t(at[5]) << 16) | (uint64_t(at[6]) << 8)
            | uint64_t(at[7]);
        return uint32_t((word << (position & 7)) >> 32);
    }

    void skip(int bits) { m_position += size_t(bits); }

    // The next `count` bits (0 to 16) as a number.
    int take(int count)
    {
        if (count == 0)
            return 0;
        const int value = int(peek() >> (32 - count));
        skip(count);
        return value;
    }

    size_t position() const { return m_position; }
    bool overran() const { return m_position > m_bits; }
    // Whole bytes of the scan left after the bits read so far.
    size_t bytesLeft() const { return (m_bits - m_position) / 8; }

private:
    const uint8_t *m_bytes;
    size_t m_bits;
    size_t m_position = 0;
};

// The entropy-coded data of a scan that starts at `start` in `file`, un-stuffed into `out` with
// JpegBitReader::kPadding zero bytes after it. True only when the data ends in the EOI marker, which ends the file,
// and holds no other marker on the way (no restart markers, no fill bytes).
bool unstuffJpegScan(const uint8_t *file, size_t size, size_t start, std::vector<uint8_t> *out, size_t *scanSize);
