#pragma once

#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include "generation/batchsettings.h"

#include <QString>

// Why a batch with pictures must not start because a text of its labels would not read in full
// on the picture: with 编号大小自适应 off, a number, port number or company name wider than its box
// at the chosen font; with it on, one that does not fit even at the smallest size. Empty when
// every text reads in full. Within a batch only the digits of the device number change, and the
// labels' digits are all one width, so the first and the last device show every width there is.
QString labelTextRefusal(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options);
