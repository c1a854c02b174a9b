#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Writes the bits of a JPEG scan, most significant first, into bytes with every 0xFF byte
// followed by a 0x00 (T.81 B.1.1.5), as libjpeg's Huffman encoder does.
class JpegBitWriter
{
public:
    // Writes into `out` from its start; the vector's size is the room there is, grown as needed
    // and kept for the next scan.
    explicit JpegBitWriter(std::vector<uint8_t> *out)
        : m_out(out)
        , m_at(out->data())
        , m_end(out->data() + out->size())
    {
    }

    // Room for at least `bytes` more stuffed bytes without growing in put().
    void reserve(size_t bytes)
    {
        if (size_t(m_end - m_at) >= bytes)
            return;
        // Here rather than in a function of its own, which would be handed the writer's address:
        // a writer whose address is never passed on keeps its cursor and bits in registers.
        const size_t used = size_t(m_at - m_out->data());
        m_out->resize((used + bytes) * 2);
        m_at = m_out->data() + used;
        m_end = m_out->data() + m_out->size();
    }

    // The low `length` bits of `bits` (1 to 32; the rest must be zero). Needs reserve() room.
    void put(uint32_t bits, int length)
    {
        m_pending = (m_pending << length) | bits;
        m_count += length;
        if (m_count >= 32) {
            m_count -= 32;
            word(uint32_t(m_pending >> m_count));
        }
    }

    // Fills the last byte with one bits, as libjpeg does, and gives the number of bytes written.
    // Needs reserve() room for 8 bytes.
    size_t finish()
    {
        while (m_count >= 8) {
            m_count -= 8;
            byte(uint8_t(m_pending >> m_count));
        }
        if (m_count > 0)
            byte(uint8_t((m_pending << (8 - m_count)) | (0xFFu >> m_count)));
        m_count = 0;
        return size_t(m_at - m_out->data());
    }

private:
    void word(uint32_t bits)
    {
        // A byte of 0xFF among the four is rare; without one they go out in one store.
        const uint32_t inverted = ~bits;
        if (((inverted - 0x01010101u) & bits & 0x80808080u) == 0) {
            const uint8_t bytes[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
            std::memcpy(m_at, bytes, 4);
            m_at += 4;
            return;
        }
        byte(uint8_t(bits >> 24));
        byte(uint8_t(bits >> 16));
        byte(uint8_t(bits >> 8));
        byte(uint8_t(bits));
    }

    void byte(uint8_t value)
    {
        *m_at++ = value;
        if (value == 0xFF)
            *m_at++ = 0;
    }

    // The bytes go through a cursor of the writer's own rather than the vector's size, which the
    // compiler would otherwise reload after every byte stored (a byte may alias anything).
    std::vector<uint8_t> *m_out;
    uint8_t *m_at;
    uint8_t *m_end;
    uint64_t m_pending = 0; // the last m_count bits are not written yet
    int m_count = 0;
};
