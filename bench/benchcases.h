#pragma once

// The batches the benchmark measures, as the form would hold them. The window benchmark sets its
// form to these settings and checks that the form reads them back, so the plain floor, zint and
// the window all work on the same code texts.

#include "generation/batchsettings.h"
#include "tests/support/testbatches.h"

namespace benchcases {

// 200 devices x 10 ports of hexadecimal port codes: 10 port labels and the FF label per device.
constexpr int pictureDevices = 200;
// 100,000 devices x 10 ports: 11 list lines per device (the FF line and one per port).
constexpr int listDevices = 100000;
constexpr int ports = 10;

// The form's presets (first URL preset, "/", "WKLB", start 13000001, id byte 5, every list
// switch on), with hexadecimal port codes and the given device count.
inline BatchSettings hexPortBatch(int devices)
{
    return formBatch(devices, ports);
}

inline BatchSettings pictureBatch()
{
    return hexPortBatch(pictureDevices);
}

inline BatchSettings listBatch()
{
    return hexPortBatch(listDevices);
}

} // namespace benchcases
