#pragma once

#include "generation/batchsettings.h"
#include "generation/urlpresets.h"

#include <QString>
#include <QStringList>

// The values the window's form starts with. The command line takes them as its defaults and the
// tests and the benchmark write their usual batch with them, so that all three mean the same batch
// when nothing is changed. The numbers and switches are BatchSettings' own defaults; the texts are
// here. The label switches start as LabelOptions' defaults, and the number scaling is on.
namespace formstart {

// The separators the form offers before a hexadecimal code's port part; the first is the start value.
inline QStringList separators()
{
    return {QStringLiteral("/"), QStringLiteral(":")};
}

// The tower scheme's vendor codes the form offers, in the order the tower URL presets end in them.
inline QStringList vendorCodes()
{
    return {QStringLiteral("WKLB"), QStringLiteral("QMTR")};
}

// The company name on the framed label.
inline QString company()
{
    return QStringLiteral("Norvane");
}

// The first URL preset, the first separator and the first vendor code, and the start numbers.
inline BatchSettings batch()
{
    BatchSettings s;
    s.urlPrefix = urlpresets::presetText(urlpresets::presets[0]);
    s.separator = separators().constFirst();
    s.vendorCode = vendorCodes().constFirst();
    return s;
}

// Whether a printed number wider than its box is set smaller (编号大小自适应).
constexpr bool autoSize = true;

} // namespace formstart
