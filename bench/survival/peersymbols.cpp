/*
 * Gets a QR symbol of a text from the qrencode or zint program and draws such symbols into a PDF.
 * Both encoder functions start their program through run, turn its printed modules into a
 * ModuleMatrix and let square decide whether the result is usable. A failure gives a matrix of
 * width 0 and a message in error, which should be empty beforehand. writeSymbolPages divides by
 * the width, so it needs matrices that passed.
 */
#include "bench/survival/peersymbols.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The labels' symbol area and the resolution their default print size comes from.
constexpr int labelSymbolPixels = 280;
constexpr double labelDpi = 300.0;

// Blocks without a time limit until the program exits. An empty result can mean a failure or a
// program that printed nothing; only a failure writes to error.
QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("%1 does not start: %2").arg(program, process.errorString());
        return QByteArray();
    }
    process.write(input);
    // Marks the end of the input; a program that reads standard input to its end would otherwise
    // keep waiting, and so would this function.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error =
            QStringLiteral("%1 %2 failed: %3")
                .arg(program, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAllStandardError()));
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

bool square(const ModuleMatrix &matrix)
{
    // 21 modules is the side of the smallest QR symbol, which needs 441 entries. The product also
    // catches a missing or shortened row.
    return matrix.width >= 21 && matrix.dark.size() == matrix.width * matrix.width;
}

} // namespace

ModuleMatrix qrencodeSymbol(const QString &text, QChar level, QString *error)
{
    const QByteArray out = run(QStringLiteral("qrencode"),
                               {QStringLiteral("-l"), QString(level), QStringLiteral("-t"), QStringLiteral("ASCII"),
                                QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-o"), QStringLiteral("-")},
                               text.toUtf8(), error);
    ModuleMatrix matrix;
    const QList<QByteArray> rows = out.split('\n');
    for (const QByteArray &row : rows) {
        // The split leaves an empty piece after the last newline. A row of light modules is
        // spaces, not empty, so it is kept.
        if (row.isEmpty())
            continue;
        // Two characters per module: "##" dark, "  " light.
        if (matrix.width == 0)
            matrix.width = row.size() / 2;
        for (int i = 0; i + 1 < row.size(); i += 2)
            matrix.dark << (row.at(i) == '#');
    }
    if (!square(matrix)) {
        // A message already set by run tells the cause and is kept.
        if (error->isEmpty())
            *error = QStringLiteral("qrencode gave no symbol for %1").arg(text);
        return ModuleMatrix();
    }
    return matrix;
}

ModuleMatrix zintSymbol(const QString &text, QChar level, QString *error)
{
    const int secure = QStringLiteral("LMQH").indexOf(level) + 1;
    const QByteArray out =
        run(QStringLiteral("zint"),
            {QStringLiteral("-b"), QStringLiteral("QRCODE"), QStringLiteral("--secure=%1").arg(secure),
             QStringLiteral("--dump"), QStringLiteral("-d"), text},
            QByteArray(), error);
    // One line per row, the modules as hexadecimal digits, most significant bit first.
    QList<QByteArray> rows;
    for (const QByteArray &line : out.split('\n')) {
        const QByteArray digits = QByteArray(line).replace(' ', "");
        if (!digits.isEmpty())
            rows << digits;
    }
    ModuleMatrix matrix;
    // The row count gives the width, because the digits only give it rounded up to a multiple of
    // four.
    matrix.width = rows.size();
    for (const QByteArray &row : rows) {
        for (int column = 0; column < matrix.width; ++column) {
            // Column 5 is in digit 1 under the mask 8 >> 1 = 4. With 21 columns, six digits hold
            // 24 bits and the last three are not read.
            const int digit = QByteArray(1, row.at(column / 4)).toInt(nullptr, 16);
            matrix.dark << bool(digit & (8 >> (column % 4)));
        }
    }
    if (!square(matrix)) {
        if (error->isEmpty())
            *error = QStringLiteral("zint gave no symbol for %1").arg(text);
        return ModuleMatrix();
    }
    return matrix;
}

bool writeSymbolPages(const QString &path, const QVector<ModuleMatrix> &symbols, const SymbolPageLayout &layout,
                      QString *error)
{
    const int quietZoneModules = layout.quietZoneModules;
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    for (int i = 0; i < symbols.size(); ++i) {
        const ModuleMatrix &symbol = symbols.at(i);
        // The integer division keeps whole label pixels: width 25 gives 280 / 25 = 11 pixels,
        // 0.931 mm at scale 1.
        double moduleMm = (labelSymbolPixels / symbol.width) * 25.4 / labelDpi * layout.moduleScale;
        // At 203 dpi, 0.931 mm is 7.44 dots, rounded to 7 or 0.876 mm. The minimum of one dot
        // keeps a small module from vanishing.
        if (layout.printerDpi > 0)
            moduleMm = std::max(1.0, std::round(moduleMm * layout.printerDpi / 25.4)) * 25.4 / layout.printerDpi;
        const double sideMm = (symbol.width + 2 * quietZoneModules) * moduleMm;
        const QPageSize size(QSizeF(sideMm, sideMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        pdf.setPageSize(size);
        // The size must be set before the page starts, since it does not change a page already
        // begun. The painter's begin opens the first page, newPage the later ones.
        if (i == 0 ? !painter.begin(&pdf) : !pdf.newPage()) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // The painter keeps its transform across pages, so without the reset the scales would
        // multiply. After scaling, one unit is a millimetre.
        painter.resetTransform();
        painter.scale(pdf.resolution() / 25.4, pdf.resolution() / 25.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Dark runs of a row as one rectangle each, as the labels draw them.
        for (int row = 0; row < symbol.width; ++row) {
            int column = 0;
            while (column < symbol.width) {
                if (!symbol.isDark(row, column)) {
                    ++column;
                    continue;
                }
                const int start = column;
                while (column < symbol.width && symbol.isDark(row, column))
                    ++column;
                painter.drawRect(QRectF((start + quietZoneModules) * moduleMm, (row + quietZoneModules) * moduleMm,
                                        (column - start) * moduleMm, moduleMm));
            }
        }
    }
    return painter.end();
}
