#include "pictures/jpegbitreader.h"

#include <cstring>

bool unstuffJpegScan(const uint8_t *file, size_t size, size_t start, std::vector<uint8_t> *out, size_t *scanSize)
{
    out->resize(size - start + JpegBitReader::kPadding);
    uint8_t *to = out->data();
    size_t at = start;
    for (;;) {
        const void *found = std::memchr(file + at, 0xFF, size - at);
        if (!found)
            return false; // no end marker
        const size_t marker = size_t(static_cast<const uint8_t *>(found) - file);
        std::memcpy(to, file + at, marker - at);
        to += marker - at;
        if (marker + 1 >= size)
            return false;
        if (file[marker + 1] == 0x00) {
            *to++ = 0xFF;
            at = marker + 2;
            continue;
        }
        // The first marker must be the end of the image, and the file must end with it.
        if (file[marker + 1] != 0xD9 || marker + 2 != size)
            return false;
        break;
    }
    *scanSize = size_t(to - out->data());
    std::memset(to, 0, JpegBitReader::kPadding);
    return true;
}
