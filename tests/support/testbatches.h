#pragma once

#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"
#include "generation/urlpresets.h"

#include <QString>
#include <QStringList>

// The batches the tests and the benchmark are written with.

// The form's start values: the first URL preset, separator "/", vendor "WKLB", start 13000001,
// id byte 5, every list switch on; hexadecimal port codes of `devices` devices with `ports` ports.
inline BatchSettings formBatch(int devices, int ports)
{
    BatchSettings s;
    s.portCount = ports;
    s.deviceCount = devices;
    s.startNumber = 13000001;
    s.idByte = 5;
    s.urlPrefix = urlpresets::presetText(urlpresets::presets[0]);
    s.separator = QStringLiteral("/");
    s.vendorCode = QStringLiteral("WKLB");
    s.decimalPart = true;
    s.portCodes = true;
    s.tower = false;
    s.ffLine = true;
    s.ffTail = true;
    return s;
}

// Every code text of the batch's labels, in batch order.
inline QStringList codesOf(const BatchSettings &settings)
{
    QStringList codes;
    for (const BatchStep &step : composeBatch(settings)) {
        if (step.type == BatchStep::Label)
            codes << step.call.code;
    }
    return codes;
}
