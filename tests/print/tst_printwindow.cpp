// The window's Ctrl+P: before a batch it says there is nothing to print; after one it shows the
// print preview of that batch's labels (LabelPreviewDialog), one page per label, and what it prints from there reads
// back label by label as the batch's codes. The form gains no widget for it. This program sees no
// printer (its print clients ask a CUPS server that is not there): the preview's Print button
// says so and offers a PDF, whose vector pages are those of the command line's --pdf.

#include "tests/print/pdftools.h"

#include "app/summaryline.h"
#include "print/labelpreviewdialog.h"
#include "tests/support/testbatches.h"
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

class TestPrintWindow : public QObject
{
    Q_OBJECT

private slots:
    void printsTheLastBatch_data();
    void printsTheLastBatch();
    void noPrinterOffersAPdf();
};

void TestPrintWindow::printsTheLastBatch_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::newRow("borderless") << true;
    QTest::newRow("framed") << false;
}

void TestPrintWindow::printsTheLastBatch()
{
    QFETCH(bool, borderless);
    WindowDriver w;
    ModalAnswerer answerer;
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const int buttons = w.window.findChildren<QPushButton *>().size();

    QTest::keyClick(&w.window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(answerer.messageTexts.size(), 1);
    QVERIFY2(answerer.messageTexts.at(0).contains(QStringLiteral("还没有生成完成的批次")),
             qPrintable(answerer.messageTexts.at(0)));

    w.setWorkedExample();
    w.setChecked("check_velmar_use", borderless);
    w.clickStart();
    QCOMPARE(w.window.lastBatchOutcome().end, BatchOutcome::Completed);
    // The form changes after the batch; the print is still the batch's.
    w.spin("spin_start_value")->setValue(999);

    // The preview's Print on a machine without printers: the labels saved as a PDF.
    const QString pdf = w.root.filePath(QStringLiteral("printed.pdf"));
    int previewPages = -1;
    answerer.on<LabelPreviewDialog>([&](LabelPreviewDialog *dialog) {
        previewPages = int(dialog->pageCount());
        QTimer::singleShot(0, dialog->printAction(), &QAction::trigger);
    });
    answerer.on<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QString::fromUtf8("保存为 PDF…"))
                button->click();
        }
    });
    answerer.on<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(pdf);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(answerer.messageTexts.size(), 1);

    // The worked example's settings, with the form's switches as the batch read them.
    BatchSettings settings;
    settings.urlPrefix = QStringLiteral("P");
    settings.startNumber = 123;
    settings.deviceCount = 1;
    settings.portCount = 2;
    settings.idByte = 17;
    settings.separator = QStringLiteral(":");
    settings.vendorCode = QStringLiteral("WKLB");
    settings.decimalPart = w.check("check_dec")->isChecked();
    settings.portCodes = w.check("check_num")->isChecked();
    settings.tower = w.check("check_vmkj")->isChecked();
    settings.ffLine = w.check("check_ff_data")->isChecked();
    settings.ffTail = w.check("check_ff_qr")->isChecked();
    const QStringList codes = codesOf(settings);
    QVERIFY(!codes.isEmpty());
    QCOMPARE(previewPages, codes.size());
    // Vector pages, not Qt's pictures of the canvases.
    const QString problem = vectorLabelPdfProblem(pdf, codes);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(w.window.findChildren<QPushButton *>().size(), buttons);
}

void TestPrintWindow::noPrinterOffersAPdf()
{
    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(), "this test needs a machine without printers");
    WindowDriver w;
    w.setWorkedExample();
    w.spin("spin_devs")->setValue(3); // 123 to 125, 9 labels
    const BatchSettings settings = w.formSettings();
    ModalAnswerer answerer;
    w.clickStart();
    QCOMPARE(w.window.lastBatchOutcome().end, BatchOutcome::Completed);

    const QString folder = w.root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("the labels.pdf"));
    QString said, suggested;
    answerer.on<LabelPreviewDialog>(
        [&](LabelPreviewDialog *dialog) { QTimer::singleShot(0, dialog->printAction(), &QAction::trigger); });
    answerer.on<QMessageBox>([&](QMessageBox *box) {
        said = box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QString::fromUtf8("保存为 PDF…"))
                button->click();
        }
    });
    answerer.on<QFileDialog>([&](QFileDialog *dialog) {
        suggested = dialog->selectedFiles().value(0);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(pdf);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_P, Qt::ControlModifier);

    QVERIFY2(said.contains(QString::fromUtf8("没有设置打印机")), qPrintable(said));
    // The batch's number range names the file.
    QVERIFY2(suggested.endsWith(QString::fromUtf8("标签 123-125.pdf")), qPrintable(suggested));
    QVERIFY(QFile::exists(pdf));
    const QString problem = vectorLabelPdfProblem(pdf, codesOf(settings));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The summary line says where it went, and its link opens that folder.
    auto *line = w.window.findChild<SummaryLine *>(QStringLiteral("label_batch_summary"));
    QVERIFY(line);
    QCOMPARE(line->statement(), QString::fromUtf8("9 张标签（9 页）已写入 %1").arg(pdf));
    QCOMPARE(line->linkedFolder(), folder);
}

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"
