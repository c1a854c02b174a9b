#pragma once

#include "generation/batchsettings.h"
#include "labels/labeloptions.h"

struct MainWindowUi;

// The form's values that a batch is made from, read once when it starts.
BatchSettings readBatchSettings(const MainWindowUi &ui);
LabelOptions readLabelOptions(const MainWindowUi &ui);
