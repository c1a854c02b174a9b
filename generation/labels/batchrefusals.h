#pragma once

#include "labeloptions.h"

#include "generation/batchsettings.h"

#include <QString>

// Why a batch with pictures must not start because one of its code texts is more than a QR
// symbol holds; empty when every code fits.
QString symbolCapacityRefusal(const BatchSettings &settings);

// The first reason why the batch must not start, in plain words for the operator, or an empty
// string: every refusal comes before anything is written, so the list, the labels and the disk
// stay as they were.
QString labelBatchRefusal(const BatchSettings &settings, const LabelOptions &options);
