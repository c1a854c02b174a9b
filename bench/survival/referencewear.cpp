/*
 * Wears a page by piping it as PGM through ImageMagick's convert and reading the result back from
 * its standard output, with no temporary files.
 */
#include "bench/survival/referencewear.h"

#include <QBuffer>
#include <QProcess>
#include <QStringList>

QImage referenceWear(const QImage &page, double dpi, std::uint32_t seed, QString *error)
{
    // The blur's radius in pixels of the page: 0.8 dots of a 203-dpi printer, the same length at
    // any other resolution.
    const double blurPixels = 0.8 * dpi / 203.0;
    QByteArray input;
    QBuffer buffer(&input);
    buffer.open(QIODevice::WriteOnly);
    page.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PGM");

    QProcess convert;
    // Arguments act in order: the seed and the attenuation must precede the noise they govern, and
    // the threshold comes last to make the blurred, speckled page black and white again. At 300
    // dpi the blur argument is 0x1.182.
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("pgm:-"), QStringLiteral("-seed"), QString::number(seed), QStringLiteral("-blur"),
                   QStringLiteral("0x%1").arg(blurPixels, 0, 'f', 3), QStringLiteral("-attenuate"),
                   QStringLiteral("0.3"), QStringLiteral("+noise"), QStringLiteral("Impulse"),
                   QStringLiteral("-threshold"), QStringLiteral("55%"), QStringLiteral("pgm:-")});
    if (!convert.waitForStarted()) {
        *error = QStringLiteral("convert does not start: %1").arg(convert.errorString());
        return QImage();
    }
    convert.write(input);
    convert.closeWriteChannel();
    convert.waitForFinished(-1);
    QImage worn;
    // The output is decoded only after a normal exit with code 0; output that is not a readable
    // PGM counts as a failure too.
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0
        || !worn.loadFromData(convert.readAllStandardOutput(), "PGM")) {
        *error = QStringLiteral("convert failed: %1").arg(QString::fromLocal8Bit(convert.readAllStandardError()));
        return QImage();
    }
    return worn.convertToFormat(QImage::Format_Grayscale8);
}
