#pragma once

#include <QByteArray>

#include <atomic>

#include <vector>

// The modules of one QR symbol, row by row: 1 dark, 0 light.
struct QrMatrix
{
    int version = 0;
    int width = 0;
    std::vector<unsigned char> dark;
};

// Encodes `bytes` (not empty, no NUL in them) at the error-correction level `level` (0 to 3: L, M,
// Q, H) into the very modules libqrencode gives for QRcode_encodeString(bytes, 1, level,
// QR_MODE_8, case-sensitive): its split into numeric, alphanumeric and 8-bit segments, its choice
// of version, the same codewords, placement and mask. libqrencode scores each of the eight masks
// module by module; here each row and column is a few machine words, and the score is worked out
// from their runs, several times faster for the same choice.
//
// False, with nothing in `out`, for what it leaves to libqrencode: a segment longer than its count
// field holds (libqrencode cuts such segments in pieces) and a text no version holds.
bool encodeQrMatrix(const QByteArray &bytes, int level, QrMatrix *out);

// Symbols by encodeQrMatrix where it is known to give what `reference` (libqrencode) gives in this
// process. Per level, the first text is encoded both ways; a difference (a libqrencode with other
// rules) leaves that level to the reference for as long as this object lives.
class CheckedQrMatrixEncoder
{
public:
    // The reference's answer for the bytes at a level; false where it gives no symbol.
    using Reference = bool (*)(const QByteArray &bytes, int level, QrMatrix *out);

    explicit CheckedQrMatrixEncoder(Reference reference)
        : m_reference(reference)
    {
    }

    // The symbol of `bytes` at `level` (0 to 3); false where the reference gives none.
    bool encode(const QByteArray &bytes, int level, QrMatrix *out);
    // Whether the level's symbols come from encodeQrMatrix: its first text agreed.
    bool agrees(int level) const { return m_state[level].load(std::memory_order_relaxed) == Agrees; }

private:
    enum State { Unknown, Agrees, Differs };
    Reference m_reference;
    std::atomic<int> m_state[4] = {{Unknown}, {Unknown}, {Unknown}, {Unknown}};
};
