/*
 * Runs poppler's command-line tools as child processes and turns their text, XML or image files
 * into plain Qt values that a test can compare. Every poppler call goes through runTool(), whose
 * null result means failure and whose empty one means a tool that succeeded silently; the parsers
 * built on it depend on that difference. An error text is written only on failure and never
 * cleared, so a caller starts with an empty one. vectorLabelPdfProblem() chains the readers, from
 * the listings to the 600 dpi rendering, and stops at the first problem.
 */
#include "tests/print/pdftools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "pictures/qrdecode.h"
#include "tests/support/zbardecode.h"

#include <algorithm>

QByteArray runTool(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        *error = program + QStringLiteral(" did not start: ") + process.errorString();
        return QByteArray();
    }
    // The tool gets end of file on its standard input, so one that reads from there cannot wait
    // for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        process.waitForFinished();
        *error = program + QStringLiteral(" did not finish");
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return QByteArray();
    }
    QByteArray out = process.readAllStandardOutput();
    // A silent success can leave a null array, which callers would take for failure; the empty
    // literal makes it empty but not null. pdftoppm, which writes its pages to files, and mount
    // depend on this.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

QVector<QImage> renderPdf(const QString &pdf, int dpi, QString *error)
{
    QVector<QImage> pages;
    QTemporaryDir dir;
    if (runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf,
                 dir.filePath(QStringLiteral("p"))},
                error)
            .isNull())
        return pages;
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("p-*.pgm")}, QDir::Files);
    // p-1, p-2 ... zero-filled to the page count's width, so the names sort in page order.
    std::sort(files.begin(), files.end());
    for (const QString &file : files) {
        QImage page(dir.filePath(file));
        if (page.isNull()) {
            *error = QStringLiteral("cannot read ") + file;
            // One unreadable page drops the pages already read, since a shortened list would shift
            // the rest against their labels.
            return {};
        }
        pages.append(page.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

namespace {

QString pdfInfoField(const QString &pdf, const QString &field, QString *error)
{
    // After a failed run info is empty, the pattern finds nothing and the field comes back empty,
    // which pdfPageCount() turns into -1 and pdfPageSizeMm() into an empty size.
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}, error));
    const QRegularExpression line(QStringLiteral("^") + field + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

} // namespace

int pdfPageCount(const QString &pdf, QString *error)
{
    bool ok = false;
    const int pages = pdfInfoField(pdf, QStringLiteral("Pages"), error).toInt(&ok);
    return ok ? pages : -1;
}

QSizeF pdfPageSizeMm(const QString &pdf, QString *error)
{
    // "Page size:      151.37 x 96.22 pts"
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("([0-9.]+) x ([0-9.]+) pts"))
                                          .match(pdfInfoField(pdf, QStringLiteral("Page size"), error));
    if (!m.hasMatch())
        return QSizeF();
    // A point is 1/72 inch: 151.37 x 96.22 pts become about 53.40 x 33.94 mm.
    return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

int pdfImageCount(const QString &pdf, QString *error)
{
    const QByteArray list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, error);
    if (list.isNull())
        return -1;
    // Two heading lines, then one line per image.
    const QList<QByteArray> lines = list.trimmed().split('\n');
    // The headings alone give 2 - 2 = 0. An empty output splits into one empty item and gives -1,
    // which is raised to 0 so that it is not read as failure.
    return std::max(0, int(lines.size()) - 2);
}

QVector<PdfFont> pdfFonts(const QString &pdf, QString *error)
{
    QVector<PdfFont> fonts;
    const QByteArray list = runTool(QStringLiteral("pdffonts"), {pdf}, error);
    if (list.isNull())
        return fonts;
    // Two heading lines, then per font: name, type (one or two words), encoding, emb, sub, uni,
    // object number and generation: the embedding flag is the fifth word from the end.
    const QList<QByteArray> lines = list.trimmed().split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines.at(i).simplified().split(' ');
        if (words.size() < 7)
            continue;
        PdfFont font;
        font.name = QString::fromUtf8(words.first());
        // The line "F CID TrueType Identity-H yes yes yes 12 0" has nine words, and index 9 - 5 =
        // 4 is the first yes, however many words the type takes.
        font.embedded = words.at(words.size() - 5) == "yes";
        fonts << font;
    }
    return fonts;
}

QVector<PdfWord> pdfWords(const QString &pdf, QString *error)
{
    QVector<PdfWord> words;
    const QByteArray html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, error);
    QXmlStreamReader xml(html);
    // Starts before the first page, so that the first page element makes it 0.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double k = 25.4 / 72;
            PdfWord word;
            word.page = page;
            word.boxMm = QRectF(QPointF(a.value(QLatin1String("xMin")).toDouble() * k,
                                        a.value(QLatin1String("yMin")).toDouble() * k),
                                QPointF(a.value(QLatin1String("xMax")).toDouble() * k,
                                        a.value(QLatin1String("yMax")).toDouble() * k));
            word.text = xml.readElementText();
            words.append(word);
        }
    }
    return words;
}

QStringList zbarRead(const QImage &image)
{
    QStringList texts;
    for (const QByteArray &symbol : zbarSymbols(image))
        texts << QString::fromUtf8(symbol);
    return texts;
}

QString vectorLabelPdfProblem(const QString &pdf, const QStringList &codes)
{
    QString error;
    const int images = pdfImageCount(pdf, &error);
    if (images != 0)
        return images < 0 ? error : QStringLiteral("%1 holds %2 images").arg(pdf).arg(images);
    const QVector<PdfFont> fonts = pdfFonts(pdf, &error);
    // error is still empty here when pdffonts ran well, since the image count before it succeeded;
    // that tells a PDF without fonts from a failed tool.
    if (fonts.isEmpty())
        return error.isEmpty() ? QStringLiteral("%1 holds no fonts").arg(pdf) : error;
    for (const PdfFont &font : fonts) {
        if (!font.embedded)
            return QStringLiteral("%1 does not embed the font %2").arg(pdf, font.name);
    }
    const QVector<QImage> pages = renderPdf(pdf, 600, &error);
    // Equal counts also keep the index i valid in both lists below.
    if (pages.size() != codes.size())
        return QStringLiteral("%1 has %2 pages for %3 labels %4")
            .arg(pdf)
            .arg(pages.size())
            .arg(codes.size())
            .arg(error);
    for (int i = 0; i < pages.size(); ++i) {
        const QString read = QString::fromUtf8(decodeQr(pages.at(i)).bytes);
        if (read != codes.at(i))
            return QStringLiteral("page %1 reads \"%2\", not \"%3\"").arg(i + 1).arg(read, codes.at(i));
    }
    return QString();
}
