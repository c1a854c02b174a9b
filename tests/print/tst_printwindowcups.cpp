// The window's print from the preview through Qt's print dialog, with a real CUPS server of the
// test's own and its cups-pdf printer: to the printer, and to a file ("print to file"). Both get
// the vector pages of the label PDF: no pictures, the label fonts embedded, every label reading
// back in batch order; the summary line says where they went.

#include "tests/print/cupsserver.h"
#include "tests/print/pdftools.h"

#include "app/summaryline.h"
#include "print/labelpreviewdialog.h"
#include "tests/support/testbatches.h"
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QtTest>

class TestPrintWindowCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsFromTheDialog_data();
    void printsFromTheDialog();

private:
    CupsServer m_server;
};

void TestPrintWindowCups::initTestCase()
{
    // Before Qt's print support first asks CUPS for its printers.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void TestPrintWindowCups::printsFromTheDialog_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::newRow("cups-pdf printer") << false;
    QTest::newRow("print to file") << true;
}

void TestPrintWindowCups::printsFromTheDialog()
{
    QFETCH(bool, toFile);
    QDir out(m_server.outputFolder());
    for (const QString &file : out.entryList(QDir::Files))
        out.remove(file);

    WindowDriver w;
    w.setWorkedExample(toFile ? QStringLiteral("F") : QStringLiteral("P"));
    w.spin("spin_devs")->setValue(2); // 6 labels
    const BatchSettings settings = w.formSettings();
    ModalAnswerer answerer;
    w.clickStart();
    QCOMPARE(w.window.lastBatchOutcome().end, BatchOutcome::Completed);

    const QString file = w.root.filePath(QStringLiteral("printed to file.pdf"));
    QString printerInDialog;
    answerer.on<LabelPreviewDialog>(
        [&](LabelPreviewDialog *dialog) { QTimer::singleShot(0, dialog->printAction(), &QAction::trigger); });
    answerer.on<QPrintDialog>([&](QPrintDialog *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        printerInDialog = printers->currentText();
        if (toFile) {
            printers->setCurrentIndex(printers->count() - 1); // Qt's "Print to File (PDF)"
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(file);
        }
        dialog->accept();
    });
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(answerer.messageTexts, QStringList());
    QCOMPARE(printerInDialog, m_server.printerName());

    const QString pdf = toFile ? file : m_server.waitForPrintedPdf();
    QVERIFY2(QFile::exists(pdf), qPrintable(m_server.error() + m_server.log()));
    const QString problem = vectorLabelPdfProblem(pdf, codesOf(settings));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    auto *line = w.window.findChild<SummaryLine *>(QStringLiteral("label_batch_summary"));
    QVERIFY(line);
    if (toFile)
        QCOMPARE(line->statement(), QString::fromUtf8("6 张标签（6 页）已写入 %1").arg(file));
    else
        QCOMPARE(line->statement(),
                 QString::fromUtf8("6 张标签（6 页）已发送到打印机“%1”。").arg(m_server.printerName()));
}

QTEST_MAIN(TestPrintWindowCups)
#include "tst_printwindowcups.moc"
