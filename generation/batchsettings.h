#pragma once

#include "generation/errorcorrection.h"

#include <QString>

// Everything a batch is made from, read once when the batch starts (from the window's form or
// the command line's options). Each field names the form's field it comes from, as the operator
// reads it.
struct BatchSettings
{
    int portCount = 10;         // 端口数量 (ports per device), 0..255
    int deviceCount = 1;        // 设备数量 (devices), 0..99999999
    int startNumber = 13000001; // 开始值 (the first device number), 0..99999999
    int idByte = 5;             // 设备识别码 (the id byte of hexadecimal codes), 0..255
    QString urlPrefix;          // 域名 (the URL prefix), verbatim
    QString separator;          // 隔离符号 (the separator of hexadecimal codes), verbatim
    QString vendorCode;         // the tower codes' vendor code, verbatim
    bool decimalPart = true;    // 是否需要十进制: the decimal part of the code
    bool portCodes = true;      // 是否需要端口号: one code per port, with the port number
    bool tower = false;         // 铁塔二维码: tower codes
    bool ffLine = true;         // 是否增加FF数据: the extra FF line of each device
    bool ffTail = true;         // FF二维码是否带FF: the FF code ends in FF
    // Of every symbol the batch makes: its pictures, its read-back and its printed labels.
    ErrorCorrection errorCorrection = ErrorCorrection::L;

    bool operator==(const BatchSettings &other) const
    {
        return portCount == other.portCount && deviceCount == other.deviceCount && startNumber == other.startNumber
            && idByte == other.idByte && urlPrefix == other.urlPrefix && separator == other.separator
            && vendorCode == other.vendorCode && decimalPart == other.decimalPart && portCodes == other.portCodes
            && tower == other.tower && ffLine == other.ffLine && ffTail == other.ffTail
            && errorCorrection == other.errorCorrection;
    }
    bool operator!=(const BatchSettings &other) const { return !(*this == other); }
};
