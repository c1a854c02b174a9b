// The window's Ctrl+P: before a batch it says there is nothing to print; after one it shows Qt's
// print preview of that batch's labels, one page per label, and what it prints from there reads
// back label by label as the batch's codes. The form gains no widget for it.

#include "tests/print/pdftools.h"

#include "generation/batchcomposer.h"
#include "pictures/qrdecode.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

class TestPrintWindow : public QObject
{
    Q_OBJECT

private slots:
    void printsTheLastBatch_data();
    void printsTheLastBatch();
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
    QVERIFY2(answerer.messageTexts.at(0).contains(QStringLiteral("还没有生成完成的批次")), qPrintable(answerer.messageTexts.at(0)));

    w.setWorkedExample();
    w.setChecked("check_velmar_use", borderless);
    w.clickStart();
    QCOMPARE(w.window.lastBatchOutcome().end, BatchOutcome::Completed);
    // The form changes after the batch; the print is still the batch's.
    w.spin("spin_start_value")->setValue(999);

    const QString pdf = w.root.filePath(QStringLiteral("printed.pdf"));
    int previewPages = -1;
    answerer.on<QPrintPreviewDialog>([&](QPrintPreviewDialog *dialog) {
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        if (preview) {
            previewPages = preview->pageCount();
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            preview->print();
        }
        dialog->reject();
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
    QStringList codes;
    for (const BatchStep &step : composeBatch(settings))
        if (step.type == BatchStep::Label)
            codes << step.call.code;
    QVERIFY(!codes.isEmpty());
    QCOMPARE(previewPages, codes.size());
    QString error;
    const QVector<QImage> pages = renderPdf(pdf, 600, &error);
    QVERIFY2(pages.size() == codes.size(), qPrintable(error));
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(QString::fromUtf8(decodeQr(pages.at(i)).bytes), codes.at(i));
    QCOMPARE(w.window.findChildren<QPushButton *>().size(), buttons);
}

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"
