#pragma once

#include "pictures/labelexportfailure.h"
#include "pictures/labeljpegdecoder.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <atomic>

// Reads the file just written back from disk and checks that its symbol carries exactly
// `expected` at the error-correction level `level` ("L" to "H"). The bytes are decoded as they are on disk, once into memory, straight to grey.
//
// Reduced decodes come first, from `reduction` (4, 2 or 1: full size only) down to half size:
// libjpeg scales while decoding, and ZXing reads a quarter or a sixteenth of the pixels in far
// less time, within the symbol area first. Only the expected bytes read from one of them settle
// the check; anything else (no symbol, another text, damage) is decided by the full-size read of
// the whole picture with its thorough fallback, so a fault is reported exactly as a full-size
// read sees it. A reduced read that misses a symbol the next larger one finds means the modules
// are too fine for it: the rest of the batch, whose codes are of like length, starts at the size
// that worked.
//
// When the file holds exactly the bytes the encoder gave (`written`), it is known whole, and the
// quick reads decode only the rows down to the symbol area's last, down to full size: the rows of
// the printed number below the symbol took about an eighth of the decoding. A file that differs
// from what was written in any byte is read whole, as above.
//
// The quarter-size decodes go through the worker's `decoder`, which gives libjpeg's pixels in
// less time (and hands libjpeg whatever it is not sure of).
LabelExportFailure checkPicture(const QString &path, const QByteArray &expected, const QString &level,
                                const QRect &symbolArea, const QByteArray &written, std::atomic<int> &reduction,
                                LabelJpegDecoder &decoder);
