/*
 * Reduces a batch's settings to a family record, then derives from it a comparison key, a stored
 * scheme name, a description and a code template. The scheme set in of() decides which other
 * fields are filled, and the later methods branch on it again. A new scheme therefore needs
 * handling in each of those branches.
 */
#include "registry/batchfamily.h"

#include "generation/batchcheck.h"

BatchFamily BatchFamily::of(const BatchSettings &settings)
{
    BatchFamily family;
    family.scheme = BatchComposer(settings).family();
    family.urlPrefix = settings.urlPrefix;
    if (family.scheme == CodeFamily::Tower) {
        family.vendorCode = settings.vendorCode;
    } else {
        // vendorCode stays empty here, just as idByte and separator keep their defaults for a
        // tower.
        family.idByte = settings.idByte;
        family.separator = settings.separator;
    }
    return family;
}

QString BatchFamily::key() const
{
    const QChar bar(QLatin1Char('|'));
    if (scheme == CodeFamily::Tower)
        return schemeName() + bar + urlPrefix;
    // Port codes and device codes share one family: both end in two hex digits behind the same
    // device id, so a device code (the port count) can be a port code (an index) of the other.
    return QStringLiteral("hex") + bar + QString::number(idByte) + bar + QString::number(separator.size()) + bar
        + separator + bar + urlPrefix;
}

QString BatchFamily::schemeName() const
{
    switch (scheme) {
    case CodeFamily::Tower:
        return QStringLiteral("tower");
    case CodeFamily::HexPorts:
        return QStringLiteral("hex-ports");
    case CodeFamily::HexDevice:
        return QStringLiteral("hex-device");
    }
    return QString();
}

// Inverse of schemeName(), so the two must change together; an unknown name leaves *scheme
// untouched.
bool BatchFamily::schemeFromName(const QString &name, CodeFamily *scheme)
{
    if (name == QLatin1String("tower"))
        *scheme = CodeFamily::Tower;
    else if (name == QLatin1String("hex-ports"))
        *scheme = CodeFamily::HexPorts;
    else if (name == QLatin1String("hex-device"))
        *scheme = CodeFamily::HexDevice;
    else
        return false;
    return true;
}

QString BatchFamily::describe() const
{
    if (scheme == CodeFamily::Tower)
        return QStringLiteral("tower %1 vendor \"%2\"").arg(urlPrefix, vendorCode);
    // One arg() call fills all the places at once, so a "%1" inside the prefix is not substituted
    // again.
    return QStringLiteral("%1 %2 id %3 sep \"%4\"")
        .arg(schemeName(), urlPrefix, QString::asprintf("%02x", idByte), separator);
}

qint64 BatchFamily::lastDistinctDevice() const
{
    return scheme == CodeFamily::Tower ? kLastDeviceNumber : kLastDistinctHexDevice;
}

CodeTemplate BatchFamily::codes(int portCount) const
{
    CodeTemplate t;
    t.scheme = scheme;
    t.urlPrefix = urlPrefix;
    t.portCount = portCount;
    if (scheme != CodeFamily::Tower) {
        t.separator = separator;
        t.idByte = idByte;
    }
    return t;
}
