// The list box after a batch of hundreds of thousands of lines, driven through the window: every
// line is there in order, the view scrolls to the last line and back, and a batch whose list is
// more than the list box holds is refused before it starts.

#include "tests/support/windowdriver.h"

#include "generation/batchcomposer.h"
#include "generation/listsize.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

class TestBigList : public QObject
{
    Q_OBJECT

private slots:
    void bigListScrollsToItsLastLine();
    void listIsReadOnlyAndCopies();
    void tooBigListIsRefused_data();
    void tooBigListIsRefused();
};

namespace {

// The list lines of a batch, in order, as its composer makes them.
QStringList composedLines(const BatchSettings &settings)
{
    class Lines : public BatchSink
    {
    public:
        QStringList lines;
        void label(const LabelCall &) override {}
        void listLine(const QString &line) override { lines << line; }
    } sink;
    const BatchComposer composer(settings);
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n)
        composer.composeDevice(n, sink);
    return sink.lines;
}

// A list-only batch.
void setListBatch(WindowDriver &d, int start, int devices, int ports)
{
    d.setWorkedExample(QStringLiteral("http://a.example/rx5200/"));
    d.spin("spin_start_value")->setValue(start);
    d.spin("spin_devs")->setValue(devices);
    d.spin("spin_endpoints")->setValue(ports);
    d.setChecked("check_save_qr", false);
}

// The text of the line shown at the given height of the list's view.
QString lineAt(QPlainTextEdit *list, int y)
{
    return list->cursorForPosition(QPoint(4, y)).block().text();
}

void showNow(QPlainTextEdit *list)
{
    QCoreApplication::processEvents();
    list->viewport()->repaint();
}

// The smallest device count of the batch in `settings` whose list the list box does not hold.
int firstRefusedDeviceCount(BatchSettings settings)
{
    int accepted = 0, refused = 99999999;
    settings.deviceCount = refused;
    if (listSizeRefusal(settings).isEmpty())
        return -1;
    while (refused - accepted > 1) {
        settings.deviceCount = accepted + (refused - accepted) / 2;
        (listSizeRefusal(settings).isEmpty() ? accepted : refused) = settings.deviceCount;
    }
    return refused;
}

} // namespace

void TestBigList::bigListScrollsToItsLastLine()
{
    WindowDriver d;
    setListBatch(d, 13000001, 30000, 10);
    // The batch the form holds (the start number moves past it once it is done).
    const QStringList expected = composedLines(d.formSettings());
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(messages.messageTexts, QStringList());

    QCOMPARE(expected.size(), 330000);
    QCOMPARE(d.listLines(), expected);

    QPlainTextEdit *list = d.list();
    QScrollBar *bar = list->verticalScrollBar();
    const int bottom = list->viewport()->height() - 1 - int(list->document()->documentMargin());
    bar->setValue(bar->maximum());
    showNow(list);
    QCOMPARE(lineAt(list, bottom), expected.last());
    // The last line is whole in the view.
    QCOMPARE(list->cursorForPosition(QPoint(4, bottom)).blockNumber(), expected.size() - 1);
    QTextCursor lastLine(list->document()->lastBlock());
    lastLine.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(list->viewport()->rect().contains(list->cursorRect(lastLine)));

    bar->setValue(0);
    showNow(list);
    QCOMPARE(list->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
    QVERIFY(!list->viewport()->rect().contains(list->cursorRect(lastLine)));
    QCOMPARE(lineAt(list, 4), expected.first());

    // Resized, the view keeps its lines: the first one still at the top.
    d.window.resize(d.window.size() + QSize(120, 80));
    showNow(list);
    QCOMPARE(lineAt(list, 4), expected.first());
}

void TestBigList::listIsReadOnlyAndCopies()
{
    WindowDriver d;
    setListBatch(d, 123, 3, 2);
    d.clickStart();
    QPlainTextEdit *list = d.list();
    const QString text = list->toPlainText();
    QCOMPARE(text.count(QLatin1Char('\n')), 8);

    // Typing changes nothing; Ctrl+A and Ctrl+C put the whole list on the clipboard.
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("xyz"));
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(list->toPlainText(), text);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // The context menu offers copying and selecting, and nothing that edits.
    std::unique_ptr<QMenu> menu(list->createStandardContextMenu());
    QStringList offered;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            offered << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    QCOMPARE(offered, (QStringList{"Copy", "Select All"}));
}

void TestBigList::tooBigListIsRefused_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("devices"); // 0: the first device count over the limit
    QTest::addColumn<int>("ports");
    QTest::addColumn<bool>("tower");

    QTest::newRow("one device over the limit") << 13000001 << 0 << 10 << false;
    QTest::newRow("one device over the limit, tower codes") << 1 << 0 << 254 << true;
    QTest::newRow("2,000,000 devices x 10 ports") << 13000001 << 2000000 << 10 << false;
    QTest::newRow("16,777,216 devices x 255 ports") << 0 << 16777216 << 255 << false;
    // 254 ports over the whole range would give a port index from 100 on the code of a longer device
    // number, which is refused before the list's size is looked at; 100 ports keep every code apart.
    QTest::newRow("the form's largest batch, tower codes") << 0 << 99999999 << 100 << true;
}

void TestBigList::tooBigListIsRefused()
{
    QFETCH(int, start);
    QFETCH(int, devices);
    QFETCH(int, ports);
    QFETCH(bool, tower);

    WindowDriver d;
    d.list()->setPlainText(QStringLiteral("an earlier line"));
    setListBatch(d, start, 1, ports);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_ff_data", true);
    if (devices == 0) {
        devices = firstRefusedDeviceCount(d.formSettings());
        QVERIFY(devices > 1);
        BatchSettings accepted = d.formSettings();
        accepted.deviceCount = devices - 1;
        QVERIFY(listSizeRefusal(accepted).isEmpty());
    }
    const qint64 linesPerDevice = composedLines(d.formSettings()).size();
    d.spin("spin_devs")->setValue(devices);
    const ListSize size = batchListSize(d.formSettings());
    QCOMPARE(size.lines, devices * linesPerDevice);

    ModalAnswerer messages;
    d.clickStart();

    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.contains(QString::number(size.lines)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("2 GB")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("zentavo-batch --list")), qPrintable(message));
    QCOMPARE(d.listLines(), QStringList{"an earlier line"});
    QVERIFY(!QDir(d.pictureFolder()).exists());
}

QTEST_MAIN(TestBigList)
#include "tst_biglist.moc"
