#pragma once

#include "generation/batchsettings.h"

#include <QString>

// Refusals decided before a batch starts. Each returns the reason in plain
// words for the operator, or an empty string when the batch may run.

// The largest device number whose hexadecimal device id keeps the id byte to
// itself; from the next number on, the number's top bits merge into the id
// byte and two devices of the batch range share one code.
constexpr int kLastDistinctHexDevice = 0xffffff; // 16777215

// Hexadecimal codes for device numbers beyond kLastDistinctHexDevice.
QString hexRangeRefusal(const BatchSettings &settings);

// The largest device number of any batch: the form's start number and count go up to it, and a
// tower code's device digits are made for it ("%08d" of a whole device).
constexpr int kLastDeviceNumber = 99999999;

// A batch whose last device would lie beyond kLastDeviceNumber.
QString deviceRangeRefusal(const BatchSettings &settings);

// A batch two of whose codes would be the same text (tower codes: a port index from 100 on next to
// a device number one digit longer, say 123456 + "100" and 1234561 + "00"). Names both and the text.
QString sharedCodeRefusal(const BatchSettings &settings);

// Number texts that cannot name the export folder and picture file; only
// matters when pictures are saved.
QString fileNameRefusal(const BatchSettings &settings, bool savePictures);

// Control characters (U+0000 to U+001F, U+007F) in the URL prefix, the separator or (tower codes)
// the vendor code: they would go into every code or number and split or spoil the list's lines.
// Names the field, the character and its position.
QString controlCharacterRefusal(const BatchSettings &settings);

// The longest file or folder name the file systems the pictures go to take, in bytes of UTF-8.
constexpr int kMaxFileNameBytes = 255;

// The first refusal that applies to the batch, or an empty string.
QString batchRefusal(const BatchSettings &settings, bool savePictures);

// True when name can be used as one file or folder name on every desktop
// platform: not empty, not "." or "..", and free of path separators, the
// characters : * ? " < > | and control characters.
bool isSafeFileName(const QString &name);
