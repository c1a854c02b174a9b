#include "batchrun.h"

#include "mainwindow.h"
#include "labelnaming.h"
#include "mainwindowui.h"
#include "qrsymbol.h"
#include "qrwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// How often a running batch looks at the progress dialog and lets the window breathe.
constexpr qint64 kTickMs = 50;

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The QR widget's rect in a grab of the canvas.
QRect symbolAreaIn(const QWidget *canvas, const QWidget *symbol)
{
    return rectInGrab(canvas, symbol, canvas->devicePixelRatioF());
}

// Whether two pictures of a label are the same: the same pixels at the same density and pixel
// ratio, so that they make the same file.
bool samePicture(const QImage &a, const QImage &b)
{
    return a == b && a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY()
        && a.devicePixelRatio() == b.devicePixelRatio();
}

// Collects the codes of a device, for the capacity check.
class CodeCollector : public BatchSink
{
public:
    QVector<LabelCall> calls;
    void label(const LabelCall &call) override { calls << call; }
    void listLine(const QString &) override {}
};

} // namespace

BatchSettings readBatchSettings(const MainWindowUi &ui)
{
    BatchSettings s;
    s.portCount = ui.spin_endpoints->value();
    s.deviceCount = ui.spin_devs->value();
    s.startNumber = ui.spin_start_value->value();
    s.idByte = ui.spin_be->value();
    s.urlPrefix = ui.combo_url->currentText();
    s.separator = ui.combo_pin->currentText();
    s.vendorCode = ui.combo_vmk->currentText();
    s.decimalPart = ui.check_dec->isChecked();
    s.portCodes = ui.check_num->isChecked();
    s.tower = ui.check_vmkj->isChecked();
    s.ffLine = ui.check_ff_data->isChecked();
    s.ffTail = ui.check_ff_qr->isChecked();
    return s;
}

LabelOptions readLabelOptions(const MainWindowUi &ui)
{
    LabelOptions o;
    o.decimalSuffix = ui.check_num->isChecked();
    o.hexSuffix = ui.check_ff_qr->isChecked();
    o.borderless = ui.check_velmar_use->isChecked();
    o.savePictures = ui.check_save_qr->isChecked();
    return o;
}

QString symbolCapacityRefusal(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    if (composer.firstDevice() >= composer.endDevice())
        return QString();
    // Within a batch only the digits of the device number change, so the first and the last
    // device hold the shortest and the longest code texts.
    CodeCollector collector;
    composer.composeDevice(composer.firstDevice(), collector);
    if (composer.endDevice() - 1 != composer.firstDevice())
        composer.composeDevice(composer.endDevice() - 1, collector);
    for (const LabelCall &call : qAsConst(collector.calls)) {
        const QString &code = call.code;
        if (QrSymbol::encode(code).isNull()) {
            return tr("代码文本太长，二维码无法容纳（%1 字节，二维码最多 2953 字节）：\n%2\n请缩短域名。")
                .arg(code.toUtf8().size())
                .arg(code);
        }
    }
    return QString();
}

BatchRun::BatchRun(MainWindow &window, const BatchSettings &settings, const LabelOptions &options)
    : m_window(window), m_settings(settings), m_options(options), m_composer(settings),
      m_pictureRoot(window.pictureRoot())
{
}

BatchRun::~BatchRun()
{
    delete m_progress;
}

BatchOutcome BatchRun::run()
{
    m_clock.start();
    QTextBrowser *list = m_window.ui->textBrowser;
    list->setUndoRedoEnabled(false);
    list->clear();

    if (m_options.savePictures) {
        m_pool.reset(new LabelExportPool(m_window.m_exportThreads, m_window.m_readBack));
        if (m_window.m_writtenHook)
            m_pool->setWrittenHook(m_window.m_writtenHook);
        const MainWindowUi &ui = *m_window.ui;
        m_pool->setSymbolArea(m_options.borderless ? symbolAreaIn(ui.widget_print_2, ui.widget_qr_2)
                                                   : symbolAreaIn(ui.widget_print, ui.widget_qr));
    }

    const int first = m_composer.firstDevice();
    const int end = m_composer.endDevice();
    if (m_pool && !m_options.borderless && m_window.m_composeFramed) {
        const MainWindowUi &ui = *m_window.ui;
        m_framedComposer.reset(new FramedLabelComposer(ui.widget_print, ui.widget_qr, ui.label_num, ui.label_phyid));
        m_framedPictures = FramedPictures::TakeGround;
    }
    if (m_pool && m_options.borderless && m_window.m_paintInWorkers && first < end) {
        CodeCollector firstDevice;
        m_composer.composeDevice(first, firstDevice);
        if (!firstDevice.calls.isEmpty())
            m_paintInWorkers = workersPaintTheSame(firstDevice.calls.first());
    }
    for (int n = first; n < end && !m_stopped; ++n) {
        m_device = n;
        m_composer.composeDevice(n, *this);
        if (!m_stopped)
            ++m_outcome.devicesDone;
        keepAlive();
    }

    // Without pictures, or with pictures painted by the workers, only the last label of each kind
    // shows; put them on in their order.
    int kinds[2] = {0, 1};
    if (m_lastKindOrder[1] < m_lastKindOrder[0])
        std::swap(kinds[0], kinds[1]);
    m_replaying = true;
    for (int kind : kinds) {
        if (m_haveLast[kind])
            showLabelNow(m_lastCall[kind]);
    }
    m_replaying = false;

    applyDeferredFramedLabel();

    if (m_pool) {
        const LabelExportFailure failure = m_pool->finish();
        m_outcome.picturesWritten = m_pool->writtenCount();
        if (failure.isFailure()) {
            qDebug().noquote() << failure.debugLine();
            // A picture that failed matters more than a cancel or a later failure.
            m_outcome.end = BatchOutcome::Failed;
            m_outcome.message = failure.message();
            if (m_outcome.stopDevice < 0)
                m_outcome.stopDevice = m_device;
        }
    }
    flushLines();
    m_outcome.paintedInWorkers = m_paintInWorkers;
    m_outcome.composedFramed = m_framedPictures == FramedPictures::Compose;

    if (m_outcome.end == BatchOutcome::Cancelled) {
        m_outcome.message = tr("批量生成已取消：停在设备 %1（已完成 %2 / %3 台设备，已写入 %4 张图片）。")
                                .arg(m_outcome.stopDevice)
                                .arg(m_outcome.devicesDone)
                                .arg(m_settings.deviceCount)
                                .arg(m_outcome.picturesWritten);
    }
    if (m_progress) {
        m_progress->hide();
        delete m_progress;
        m_progress = nullptr;
    }
    return m_outcome;
}

void BatchRun::applyDeferredFramedLabel()
{
    if (m_haveFramedCode)
        m_window.ui->widget_qr->setString(m_framedCode);
    if (m_haveFramedPortText)
        m_window.ui->label_num->setText(m_framedPortText);
}

void BatchRun::cancel()
{
    stop(BatchOutcome::Cancelled, QString());
}

void BatchRun::stop(BatchOutcome::End end, const QString &message)
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_outcome.end = end;
    m_outcome.message = message;
    m_outcome.stopDevice = m_device;
}

void BatchRun::label(const LabelCall &call)
{
    // A cancel takes effect between labels: the label in hand is finished, line and picture.
    keepAlive();
    if (m_stopped)
        return;
    if (!m_options.savePictures || m_paintInWorkers) {
        const int kind = call.kind == LabelKind::Decimal ? 0 : 1;
        m_lastCall[kind] = call;
        m_haveLast[kind] = true;
        m_lastKindOrder[kind] = m_callOrder++;
        if (m_paintInWorkers)
            exportFromWorker(call);
        return;
    }
    showLabelNow(call);
}

LabelTexts BatchRun::textsOf(const LabelCall &call) const
{
    const bool suffixOn = call.kind == LabelKind::Decimal ? m_options.decimalSuffix : m_options.hexSuffix;
    return labelTexts(call.kind, call.number, call.port, suffixOn, m_pictureRoot);
}

bool BatchRun::workersPaintTheSame(const LabelCall &first)
{
    // The first label put on the canvas and grabbed, against the same label painted without
    // widgets: only when the two pictures are the same are the workers trusted to paint.
    const MainWindowUi &ui = *m_window.ui;
    const LabelTexts texts = textsOf(first);
    const QString shownCode = ui.widget_qr_2->string();
    const QString shownNumber = ui.label_phyid_2->text();
    ui.widget_qr_2->setString(first.code);
    ui.label_phyid_2->setText(texts.phyid2);
    m_borderlessLayout = BorderlessLabelLayout::of(ui.widget_print_2, ui.widget_qr_2, ui.label_phyid_2);
    const QImage grabbed = ui.widget_print_2->grab().toImage();
    // The preview shows what the batch makes, not this check.
    ui.widget_qr_2->setString(shownCode);
    ui.label_phyid_2->setText(shownNumber);
    m_borderlessLayout.fileDotsPerMeterX = grabbed.dotsPerMeterX();
    m_borderlessLayout.fileDotsPerMeterY = grabbed.dotsPerMeterY();
    const QImage painted = paintBorderlessLabel(m_borderlessLayout, QrSymbol::encode(first.code), texts.phyid2);
    return samePicture(grabbed, painted);
}

void BatchRun::exportFromWorker(const LabelCall &call)
{
    const LabelTexts texts = textsOf(call);
    if (!prepareFolder(texts.folder, texts.filePath))
        return;
    qDebug() << texts.filePath;
    const BorderlessLabelLayout layout = m_borderlessLayout;
    const QString code = call.code;
    const QString number = texts.phyid2;
    auto paint = [layout, code, number] {
        const QrSymbol symbol = QrSymbol::encode(code);
        // No symbol, no picture: the writer refuses an empty image and the batch stops.
        return symbol.isNull() ? QImage() : paintBorderlessLabel(layout, symbol, number);
    };
    if (!m_pool->submit(paint, texts.filePath, code.toUtf8(), m_sequence++))
        stop(BatchOutcome::Failed, QString()); // the pool's failure is reported when it finishes
}

void BatchRun::showLabelNow(const LabelCall &call)
{
    if (call.kind == LabelKind::Decimal)
        m_window.showLabel(call.code, call.number, call.port);
    else
        m_window.showLabelHex(call.code, call.number, call.port);
}

void BatchRun::listLine(const QString &line)
{
    if (m_stopped)
        return;
    if (m_pendingCount > 0)
        m_pendingLines += QLatin1Char('\n');
    m_pendingLines += line;
    ++m_pendingCount;
}

void BatchRun::flushLines()
{
    if (m_pendingCount == 0)
        return;
    // The lines go in as plain text, one paragraph each: a prefix that looks like markup must
    // still be listed as the code text it is. Into the empty list (as every batch leaves it) they
    // go in one setPlainText, which the list box lays out lazily; an insertion into a non-empty
    // document would be laid out at once, line by line.
    QTextBrowser *list = m_window.ui->textBrowser;
    QTextDocument *document = list->document();
    if (document->isEmpty()) {
        list->setPlainText(m_pendingLines);
    } else {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        cursor.insertBlock();
        cursor.insertText(m_pendingLines);
        cursor.endEditBlock();
    }
    m_pendingLines.clear();
    m_pendingLines.squeeze();
    m_pendingCount = 0;
}

void BatchRun::exportLabel(QWidget *canvas, int symbolModules, const QString &folder, const QString &filePath,
                           const QString &code)
{
    if (m_stopped || m_replaying)
        return;
    if (symbolModules == 0) {
        stop(BatchOutcome::Failed,
             tr("代码文本太长，二维码无法容纳（%1 字节）：\n%2\n批量生成已停止，此标签未保存。")
                 .arg(code.toUtf8().size())
                 .arg(code));
        return;
    }
    if (!prepareFolder(folder, filePath))
        return;
    qDebug() << filePath;
    if (!m_pool->submit(pictureOf(canvas), filePath, code.toUtf8(), m_sequence++))
        stop(BatchOutcome::Failed, QString()); // the pool's failure is reported when it finishes
}

QImage BatchRun::pictureOf(QWidget *canvas)
{
    const bool framed = m_framedComposer && canvas == m_window.ui->widget_print;
    if (framed && m_framedPictures == FramedPictures::Compose)
        return m_framedComposer->compose();
    const QImage grabbed = canvas->grab().toImage();
    if (framed && m_framedPictures == FramedPictures::TakeGround) {
        m_framedComposer->setGround(grabbed);
        m_framedPictures = FramedPictures::Check;
    } else if (framed && m_framedPictures == FramedPictures::Check) {
        // The second label differs from the ground's in symbol, port and number.
        const bool same = samePicture(m_framedComposer->compose(), grabbed);
        m_framedPictures = same ? FramedPictures::Compose : FramedPictures::Grab;
    }
    return grabbed;
}

bool BatchRun::prepareFolder(const QString &folder, const QString &filePath)
{
    if (m_madeFolders.contains(folder))
        return true;
    if (!QDir(folder).exists()) {
        const bool made = QDir().mkpath(folder);
        qDebug() << "新建目录是否成功" << made;
        if (!made) {
            qDebug() << filePath;
            stop(BatchOutcome::Failed,
                 tr("无法创建文件夹“%1”，图片“%2”未能保存。批量生成已停止。").arg(folder, filePath));
            return false;
        }
    }
    m_madeFolders.insert(folder);
    return true;
}

void BatchRun::keepAlive()
{
    const qint64 now = m_clock.elapsed();
    if (now < m_nextTick)
        return;
    m_nextTick = now + kTickMs;
    if (!m_progress) {
        if (now < m_window.m_progressDelay)
            return;
        m_progress = new QProgressDialog(&m_window);
        m_progress->setObjectName(QStringLiteral("batch_progress"));
        m_progress->setWindowTitle(tr("正在生成"));
        m_progress->setCancelButtonText(tr("取消"));
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        m_progress->setRange(0, std::max(1, m_settings.deviceCount));
        m_progress->show();
    }
    const qint64 written = m_pool ? m_pool->writtenCount() : 0;
    m_progress->setLabelText(tr("正在生成二维码标签……\n设备：%1 / %2\n已写入图片：%3")
                                 .arg(m_outcome.devicesDone)
                                 .arg(m_settings.deviceCount)
                                 .arg(written));
    m_progress->setValue(m_outcome.devicesDone);
    QCoreApplication::processEvents();
    if (m_progress->wasCanceled())
        cancel();
}
