#include "generation/labelnaming.h"

#include "generation/uitext.h"

QString labelPortSuffix(LabelKind kind, int port, bool suffixOn)
{
    if (!suffixOn)
        return QString();
    return QString::asprintf(kind == LabelKind::Hex ? "%02x" : "%02d", port);
}

QString labelFolder(const QString &pictureRoot, const QString &number)
{
    // A path, not a text for the operator: never translated.
    return pictureRoot + QString::fromUtf8("/二维码/") + number;
}

LabelTexts labelTexts(LabelKind kind, const QString &number, int port, bool suffixOn, const QString &pictureRoot)
{
    LabelTexts t;
    t.portSuffix = labelPortSuffix(kind, port, suffixOn);
    // The hex labels belong to the whole device, so their port number reads 0.
    t.portText = kind == LabelKind::Hex ? QStringLiteral("0") : QString::number(port);
    t.framedNumber = UiText::tr("编号:") + number + t.portSuffix;
    t.borderlessNumber = number + t.portSuffix;
    t.folder = labelFolder(pictureRoot, number);
    // Only a decimal label puts the suffix into the file name; a hex label shows it
    // on the label alone, so its picture is named by the bare number.
    t.filePath = t.folder + QLatin1Char('/') + number + (kind == LabelKind::Decimal ? t.portSuffix : QString())
        + QStringLiteral(".jpg");
    return t;
}
