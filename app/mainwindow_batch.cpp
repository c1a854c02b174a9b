#include "app/mainwindow.h"

#include "app/batchregistration.h"
#include "app/batchrun.h"
#include "app/formsettings.h"

#include "app/mainwindowui.h"
#include "labels/batchrefusals.h"
#include "labels/pictureroot.h"
#include "labels/labeltextrefusal.h"
#include "generation/listsize.h"
#include "generation/uitext.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

#include <utility>

void MainWindow::on_btn_start_clicked()
{
    if (m_batch)
        return;
    BatchSettings settings = readBatchSettings(*ui);
    const LabelOptions options = readLabelOptions(*ui);

    QString refusal = labelBatchRefusal(settings, options);
    if (refusal.isEmpty())
        refusal = labelTextRefusal(ui->labelCanvases(), settings, options);
    if (refusal.isEmpty())
        refusal = listSizeRefusal(settings);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, UiText::tr("无法开始生成"), refusal);
        return;
    }

    // Pictures go beside the executable when that can be written, else into the user's folders.
    BatchTuning tuning = m_tuning;
    PictureRootChoice root;
    if (tuning.pictureRoot.isEmpty() && options.savePictures) {
        root = choosePictureRoot();
        if (root.root.isEmpty()) {
            QMessageBox::warning(this, UiText::tr("无法开始生成"), root.message);
            return;
        }
        tuning.pictureRoot = root.root;
    }

    // A batch that writes pictures issues its numbers when it starts; a list made without pictures
    // issues them when it is saved.
    BatchRegistration registration;
    const bool recorded = options.savePictures && settings.deviceCount > 0;
    if (recorded) {
        if (registration.reserve(this, tuning.registry, settings, tuning.pictureRootInUse(), true)
            == BatchRegistration::Decision::Cancel)
            return;
        ui->spin_start_value->setValue(settings.startNumber);
    }

    m_batchSummary->clear();
    BatchRun run(*this, *ui->textBrowser, ui->labelCanvases(), settings, options, tuning);
    m_batch = &run;
    m_lastOutcome = run.run();
    m_batch = nullptr;
    showBatchSummary(options.savePictures ? QDir(tuning.pictureRootInUse()).filePath(QString::fromUtf8("二维码"))
                                          : QString(),
                     root.fallback);
    if (m_lastOutcome.end == BatchOutcome::Completed) {
        m_hasPrintableBatch = true;
        m_printSettings = settings;
        m_printOptions = options;
    }
    m_unrecordedList = recorded ? BatchSettings() : settings;
    m_listNeedsRecord = !recorded && settings.deviceCount > 0;
    const QString recordError = recorded ? registration.finish(settings, m_lastOutcome) : QString();

    if (m_closeAfterBatch) {
        // The window was closed while the batch ran: the batch is cancelled and every picture it
        // wrote is whole; now the window closes as asked.
        m_closeAfterBatch = false;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    switch (m_lastOutcome.end) {
    case BatchOutcome::Completed:
        break;
    case BatchOutcome::Cancelled:
        QMessageBox::information(this, UiText::tr("已取消"), m_lastOutcome.message);
        break;
    case BatchOutcome::Failed:
        QMessageBox::warning(this, UiText::tr("生成失败"), m_lastOutcome.message);
        break;
    }
    if (!recordError.isEmpty())
        QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordError);
}

void MainWindow::showBatchSummary(const QString &pictureFolder, bool fallback)
{
    const BatchOutcome &o = m_lastOutcome;
    QString text;
    if (pictureFolder.isEmpty()) {
        if (o.end == BatchOutcome::Completed)
            text = UiText::tr("已生成 %1 台设备的二维码，未保存图片。").arg(o.devicesDone);
    } else if (o.end == BatchOutcome::Completed || o.picturesWritten > 0) {
        text = UiText::tr("已写入 %1 张图片到 %2").arg(o.picturesWritten).arg(QDir::toNativeSeparators(pictureFolder));
        if (fallback)
            text += UiText::tr("（程序所在的文件夹不能写入）");
        if (o.end != BatchOutcome::Completed)
            text = UiText::tr("未完成：") + text;
    }
    // A folder path has no spaces to wrap at: let it wrap after each separator.
    QString shown = text;
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('-'), QLatin1Char('_'), QLatin1Char('.')})
        shown.replace(separator, QString(separator) + QChar(0x200B));
    m_batchSummary->setText(shown);
    // The form has no print button: the line's tip names the key that prints the batch.
    m_batchSummary->setToolTip(o.end == BatchOutcome::Completed && !text.isEmpty()
                                   ? text + QLatin1Char('\n') + UiText::tr("按 Ctrl+P 打印这批标签。")
                                   : text);
}

void MainWindow::setBatchTuning(BatchTuning tuning)
{
    m_tuning = std::move(tuning);
}

bool MainWindow::isBatchRunning() const
{
    return m_batch != nullptr;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch) {
        m_closeAfterBatch = true;
        m_batch->cancel();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
