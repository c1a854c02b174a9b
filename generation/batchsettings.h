#pragma once

#include "errorcorrection.h"

#include <QString>

// Everything a batch is made from, read from the form once when the batch starts.
struct BatchSettings
{
    int portCount = 10;          // spin_endpoints, 0..255
    int deviceCount = 1;         // spin_devs, 0..99999999
    int startNumber = 13000001;  // spin_start_value, 0..99999999
    int idByte = 5;              // spin_be, 0..255
    QString urlPrefix;           // combo_url current text, verbatim
    QString separator;           // combo_pin current text, verbatim
    QString vendorCode;          // combo_vmk current text, verbatim
    bool decimalPart = true;     // check_dec
    bool portCodes = true;       // check_num
    bool tower = false;          // check_vmkj
    bool ffLine = true;          // check_ff_data
    bool ffTail = true;          // check_ff_qr
    // Of every symbol the batch makes: its pictures, its read-back and its printed labels.
    ErrorCorrection errorCorrection = ErrorCorrection::L;

    bool operator==(const BatchSettings &other) const
    {
        return portCount == other.portCount && deviceCount == other.deviceCount
            && startNumber == other.startNumber && idByte == other.idByte && urlPrefix == other.urlPrefix
            && separator == other.separator && vendorCode == other.vendorCode
            && decimalPart == other.decimalPart && portCodes == other.portCodes && tower == other.tower
            && ffLine == other.ffLine && ffTail == other.ffTail && errorCorrection == other.errorCorrection;
    }
    bool operator!=(const BatchSettings &other) const { return !(*this == other); }
};
