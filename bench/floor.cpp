// The plain floor of the picture benchmark: the same 2,200 borderless labels as the window's
// batch, made the shortest way, on one thread and without widgets. Each code is encoded, the label
// painted straight into a white 301 x 351 image (symbol at 10,10 in 280 x 280, the printed number
// below it in the label's 40-pt font) and written as JPG with Qt's writer at its default quality,
// into the same folders and file names as the program's. What the window's batch costs above
// this is the price of its widgets, its checks and its progress reporting.
//
//   zentavo_floor [FOLDER]     pictures go under FOLDER (default: a fresh temporary folder)

#include "bench/benchcases.h"
#include "bench/processusage.h"

#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "qr/qrsymbol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "zentavo_floor: %s\n", why.toLocal8Bit().constData());
    std::exit(1);
}

class LabelPainter : public BatchSink
{
public:
    LabelPainter(const QString &root, const BatchSettings &settings)
        : m_root(root)
        , m_settings(settings)
    {
        // The borderless label's number font: family and size only, not bold.
        m_font.setFamily(QString::fromUtf8("幼圆"));
        m_font.setPointSize(40);
        m_font.setBold(false);
    }

    qint64 written = 0;

    void label(const LabelCall &call) override
    {
        const bool suffixOn = call.kind == LabelKind::Hex ? m_settings.ffTail : m_settings.portCodes;
        const LabelTexts texts = labelTexts(call.kind, call.number, call.port, suffixOn, m_root);
        const QrSymbol symbol = QrSymbol::encode(call.code);
        if (symbol.isNull())
            fail(QStringLiteral("cannot encode %1").arg(call.code));

        QImage image(301, 351, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen); // the symbol is filled, never outlined
        painter.translate(10, 10);
        paintQrSymbol(&painter, symbol, 280, 280);
        painter.resetTransform();
        painter.setPen(Qt::black);
        painter.setFont(m_font);
        painter.drawText(QRect(10, 290, 281, 51), Qt::AlignCenter, texts.borderlessNumber);
        painter.end();

        if (!m_folders.contains(texts.folder)) {
            if (!QDir().mkpath(texts.folder))
                fail(QStringLiteral("cannot make %1").arg(texts.folder));
            m_folders.insert(texts.folder);
        }
        QImageWriter writer(texts.filePath, "JPG");
        writer.setQuality(-1);
        if (!writer.write(image))
            fail(QStringLiteral("cannot write %1: %2").arg(texts.filePath, writer.errorString()));
        ++written;
    }

    void listLine(const QString &) override {}

private:
    const QString m_root;
    const BatchSettings m_settings;
    QFont m_font;
    QSet<QString> m_folders;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir temporary;
    QString root;
    if (argc > 1) {
        root = QString::fromLocal8Bit(argv[1]);
    } else {
        if (!temporary.isValid())
            fail(QStringLiteral("no temporary folder: %1").arg(temporary.errorString()));
        root = temporary.path();
    }

    const BatchSettings settings = benchcases::pictureBatch();
    const BatchComposer composer(settings);
    LabelPainter painter(root, settings);

    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n)
        composer.composeDevice(n, painter);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;

    std::printf("case=floor labels=%lld labels_per_s=%.1f wall_s=%.3f cpu_s=%.3f peak_kib=%ld\n",
                static_cast<long long>(painter.written), seconds > 0 ? painter.written / seconds : 0.0, seconds, cpu,
                peakMemoryKib());
    return 0;
}
