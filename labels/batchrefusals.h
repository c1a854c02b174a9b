#pragma once

#include "labels/labeloptions.h"

#include "generation/batchsettings.h"

#include <QString>

// The side of the QR symbol's area in both labels, in picture pixels; the symbol gets whole
// pixels per module and no quiet zone.
constexpr int kLabelSymbolSide = 280;
// The smallest module a label printer reproduces and every decoder reads from the JPG, in
// pixels per side; 280 / 137 modules (version 30) still gives it, version 31 does not.
constexpr int kSmallestPrintedModule = 2;

// The widest QR symbol among the code texts of the whole batch, at the batch's error-correction
// level: its width in modules, or 0 when some code text fits no symbol at all; `widest` gets that
// code text (the first of the batch that needs that symbol, or the first that fits none). Exact, and cheap for any batch size:
// the encoder's choice of segments depends only on the kind of each byte (digit, the other
// alphanumeric characters, anything else), so one code text stands for all that share the
// sequence of kinds, and a batch has at most a few hundred of those. 0 as well for a batch
// without labels, with `widest` empty.
int widestSymbolOf(const BatchSettings &settings, QString *widest = nullptr);

// Why a batch with pictures must not start because one of its code texts is more than a QR
// symbol holds at the batch's level; empty when every code fits. Names the level, how much shorter
// the URL prefix must be, and the highest lower level at which every code fits as it is, if any.
QString symbolCapacityRefusal(const BatchSettings &settings);

// Why a batch with pictures must not start because its widest symbol would get modules under
// kSmallestPrintedModule pixels in the label; empty when every module is large enough. Names the
// level and version, the longest URL prefix that passes, and the highest lower level that passes.
QString moduleSizeRefusal(const BatchSettings &settings);

// The first reason why the batch must not start, in plain words for the operator, or an empty
// string: every refusal comes before anything is written, so the list, the labels and the disk
// stay as they were.
QString labelBatchRefusal(const BatchSettings &settings, const LabelOptions &options);

// The same for labels that go to the printer: the symbols are printed whether or not the batch
// saves pictures, so the symbol's capacity counts without pictures too.
QString printedLabelsRefusal(const BatchSettings &settings, const LabelOptions &options);
