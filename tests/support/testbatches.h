#pragma once

#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"
#include "generation/formstart.h"

#include <QString>
#include <QStringList>

// The batches the tests and the benchmark are written with.

// The form's start values (formstart: the first URL preset, separator "/", vendor "WKLB", start
// 13000001, id byte 5, every list switch on); hexadecimal port codes of `devices` devices with
// `ports` ports.
inline BatchSettings formBatch(int devices, int ports)
{
    BatchSettings s = formstart::batch();
    s.portCount = ports;
    s.deviceCount = devices;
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
