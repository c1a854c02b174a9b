#pragma once

#include "generation/batchcodes.h"
#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"

#include <QString>

// What decides a batch's code texts apart from the device number: two batches of one family
// give a device number the same code, two of different families never share a code.
//  - tower: the URL prefix and the decimal device number. The vendor code only changes the
//    printed number, so it is recorded but is not part of the family.
//  - hexadecimal: the URL prefix, the id byte, the separator, and whether the batch makes
//    port codes or one device code.
struct BatchFamily
{
    CodeFamily scheme = CodeFamily::HexPorts;
    QString urlPrefix;
    int idByte = 0;     // hexadecimal only
    QString separator;  // hexadecimal only
    QString vendorCode; // tower only, recorded for the operator

    static BatchFamily of(const BatchSettings &settings);

    // The one text the registry compares families by. Distinct families give distinct keys:
    // the separator's length is written before it, and the prefix, which may hold anything,
    // comes last.
    QString key() const;

    // "tower", "hex-ports" or "hex-device", as stored in the registry.
    QString schemeName() const;
    static bool schemeFromName(const QString &name, CodeFamily *scheme);

    // The family in words for the operator, e.g. hex-ports http://x/?c= id 05 sep "-".
    QString describe() const;

    // The largest device number whose code the family keeps apart from every other.
    qint64 lastDistinctDevice() const;

    // What makes the code texts of a batch of the family with that many ports.
    CodeTemplate codes(int portCount) const;
};
