#pragma once

// URL prefixes offered by the form's domain box. A code text is one of these followed by the
// device part, so scanning a label opens that platform's page of the device or port.
//
// The hosts are the deployment settings of the tool and live only here; schemes and paths
// are what the platforms expect and do not change with the host.

#include <QString>
#include <QStringList>

#include <cstddef>

namespace urlpresets {

// The preset company's own operator platform (the company the form's name field starts with).
inline constexpr char companyHost[] = "platform.norvane.example";
// A second and a third operator platform.
inline constexpr char secondHost[] = "portal.voltbay.example";
inline constexpr char thirdHost[] = "cloud.ampera.example";
// A platform reached by a bare machine name on the operator's own network.
inline constexpr char localHost[] = "chargebox";
// The tower energy platform; both tower presets point at it.
inline constexpr char towerHost[] = "qr.towerlink.example";

struct UrlPreset
{
    const char *scheme;
    const char *host;
    const char *path;
};

// In list order; the tower presets end in the vendor codes of the form's vendor box, in its order.
inline constexpr UrlPreset presets[] = {
    {"http", companyHost, "/rx5200/"},
    {"http", secondHost, "/"},
    {"https", thirdHost, "/rx5200/"},
    {"https", localHost, "/rx5000/"},
    {"http", towerHost, "/qr_code.htm?NY01WKLB"},
    {"http", towerHost, "/qr_code.htm?NY01QMTR"},
};

inline constexpr std::size_t presetCount = sizeof(presets) / sizeof(presets[0]);

// scheme + "://" + host + path, with nothing between them.
inline QString presetText(const UrlPreset &preset)
{
    return QString::fromLatin1(preset.scheme) + QLatin1String("://") + QString::fromLatin1(preset.host)
        + QString::fromLatin1(preset.path);
}

inline QStringList presetTexts()
{
    QStringList texts;
    for (const UrlPreset &preset : presets)
        texts << presetText(preset);
    return texts;
}

} // namespace urlpresets
