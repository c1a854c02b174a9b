/*
 * Turns print options given as name and value texts into LabelPrintOptions, and supplies the
 * default label size and the help text. setLabelPrintOption() handles one option per call and
 * returns an empty string or a message for the operator. The same six names stand in that
 * function, in labelPrintOptionNames() and in the help, so a new option has to be added to all
 * three.
 */
#include "print/labelprintoptions.h"

#include "generation/uitext.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The label canvases' sizes in pixels (LabelCanvases::build).
constexpr double framedWidthPx = 631, framedHeightPx = 401;
constexpr double borderlessWidthPx = 301, borderlessHeightPx = 351;
// 25.4 mm to the inch: 631 x 401 pixels become 53.4 x 34.0 mm and 301 x 351 become 25.5 x 29.7 mm,
// the figures the help text quotes.
constexpr double mmPerPixelAt300Dpi = 25.4 / 300.0;

// The bound also keeps every later calculation far from overflow.
constexpr double largestMm = kLargestLabelMm;

bool parseMm(const QString &text, double *mm)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *mm = value;
    return true;
}

// "A" or "A,B" of millimetres, each at least 0.
bool parsePair(const QString &text, double *first, double *second)
{
    // "10" gives 10 and 10, "10,5" gives 10 and 5. "10," is refused, since split() keeps the empty
    // second part and that is no number; for the same reason parts.at(0) exists even for an empty
    // text.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 2)
        return false;
    if (!parseMm(parts.at(0), first) || *first < 0 || *first > largestMm)
        return false;
    *second = *first;
    if (parts.size() == 2 && (!parseMm(parts.at(1), second) || *second < 0 || *second > largestMm))
        return false;
    return true;
}

} // namespace

QSizeF defaultLabelSizeMm(bool borderless)
{
    return borderless ? QSizeF(borderlessWidthPx * mmPerPixelAt300Dpi, borderlessHeightPx * mmPerPixelAt300Dpi)
                      : QSizeF(framedWidthPx * mmPerPixelAt300Dpi, framedHeightPx * mmPerPixelAt300Dpi);
}

QString setLabelPrintOption(LabelPrintOptions &options, const QString &name, const QString &value)
{
    if (name == QLatin1String("label-size")) {
        // "53.4x34" and "53.4 × 34" both give two parts, parseMm() trimming the spaces; "50x30x2"
        // gives three and is refused. Unlike margins and gaps, a size of 0 is not allowed.
        const QStringList parts = value.split(QRegularExpression(QStringLiteral("[xX×*]")));
        double width = 0, height = 0;
        if (parts.size() != 2 || !parseMm(parts.at(0), &width) || !parseMm(parts.at(1), &height) || width <= 0
            || height <= 0 || width > largestMm || height > largestMm) {
            return UiText::tr("标签尺寸“%1”无效：请写成 宽x高（毫米，大于 0，至多 %2），例如 53.4x34。")
                .arg(value)
                .arg(largestMm);
        }
        options.labelSizeMm = QSizeF(width, height);
        return QString();
    }
    if (name == QLatin1String("sheet")) {
        if (value.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
            options.media = LabelPrintOptions::Media::A4;
        else if (value.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
            options.media = LabelPrintOptions::Media::Letter;
        else
            return UiText::tr("纸张“%1”无效：只能是 A4 或 Letter。").arg(value);
        return QString();
    }
    if (name == QLatin1String("rows") || name == QLatin1String("columns")) {
        bool ok = false;
        // A number too large for an int also clears ok, so it gets the same message as a word.
        const int count = value.trimmed().toInt(&ok);
        if (!ok || count < 1 || count > 1000)
            return UiText::tr("%1“%2”无效：请写 1 到 1000 的整数。")
                .arg(name == QLatin1String("rows") ? UiText::tr("行数") : UiText::tr("列数"))
                .arg(value);
        (name == QLatin1String("rows") ? options.rows : options.columns) = count;
        return QString();
    }
    if (name == QLatin1String("margins")) {
        // The first number is the top margin, the second the left one; for the gap below, across
        // comes before down.
        if (!parsePair(value, &options.marginTopMm, &options.marginLeftMm))
            return UiText::tr("页边距“%1”无效：请写成 毫米 或 上,左（毫米，0 到 %2）。").arg(value).arg(largestMm);
        return QString();
    }
    if (name == QLatin1String("gap")) {
        if (!parsePair(value, &options.gapAcrossMm, &options.gapDownMm))
            return UiText::tr("标签间距“%1”无效：请写成 毫米 或 横向,纵向（毫米，0 到 %2）。")
                .arg(value)
                .arg(largestMm);
        return QString();
    }
    // Names are compared exactly, so "Rows" ends here too.
    return UiText::tr("未知的打印选项“%1”。").arg(name);
}

QStringList labelPrintOptionNames()
{
    return {QStringLiteral("label-size"), QStringLiteral("sheet"),   QStringLiteral("rows"),
            QStringLiteral("columns"),    QStringLiteral("margins"), QStringLiteral("gap")};
}

QString labelPrintOptionsHelp()
{
    // The sizes here are written out by hand and must follow defaultLabelSizeMm() when the canvas
    // sizes change.
    return UiText::tr("  --label-size WxH       标签宽x高，毫米（默认：图片像素按 300 dpi，\n"
                      "                         带框 53.4x34.0，无框 25.5x29.7）\n"
                      "  --sheet A4|Letter      整张纸排多个标签（默认：卷纸，每页一个标签，\n"
                      "                         页面即标签大小）\n"
                      "  --rows N, --columns N  每张纸的行数、列数（默认：放得下的最多）\n"
                      "  --margins MM|上,左     纸边到第一个标签的距离，毫米（默认 10）\n"
                      "  --gap MM|横向,纵向     标签之间的白边，毫米（默认且至少：二维码静区，\n"
                      "                         4 个模块）\n");
}
