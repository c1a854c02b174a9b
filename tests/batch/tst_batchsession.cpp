// The batch session below both front ends, without a window: one table of batches, each run on
// hidden label canvases with a recording front end and output, its numbers reserved in a real
// SQLite record file. Each case says how the session ends (refused, stopped at the record, run),
// how the batch ends, which list lines remain after the cuts, what the front end was asked and
// told, and what the record keeps.

#include "tests/support/testbatches.h"

#include "labels/batchsession.h"
#include "labels/labelcanvashost.h"
#include "registry/batchregistry.h"
#include "registry/registryissuerecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the front end hears, in order, and how it answers.
class RecordingFrontEnd : public BatchFrontEnd
{
public:
    // Answers.
    bool goOn = false;
    IssuedAnswer answer;
    bool cancelAtStart = false;
    bool asks = false;    // asks the operator, as the window does
    bool replace = false; // lets the pictures of an earlier batch be replaced
    // Set by the test once the session exists, because the session's constructor already takes
    // this front end. It must be set before run(): batchStarts() calls through it when
    // cancelAtStart is on.
    BatchSession *session = nullptr;

    // What it heard.
    QStringList events;
    QStringList lines;
    // The counts handed to dropLinesFrom(), kept apart from events, so a case's expected events
    // need not mention cuts. The test compares each with the final number of lines.
    QVector<qint64> cuts;
    int progressReports = 0;
    qint64 offeredStart = -2; // -2: never asked about issued numbers
    int startedAt = -1;

    bool goOnWithoutRecord(const QString &) override
    {
        events << QStringLiteral("unreachable?");
        return goOn;
    }
    // The start goes into the event text and the free start into offeredStart, so a case can check
    // both which numbers were asked about and what was offered instead. The answer is fixed
    // beforehand, whatever the request.
    IssuedAnswer issuedAlready(const IssueRequest &request, qint64 freeStart) override
    {
        events << QStringLiteral("issued %1?").arg(request.settings.startNumber);
        offeredStart = freeStart;
        return answer;
    }
    // The cancel comes from inside the session's own call, while run() is still on the stack. The
    // session has to take a cancel at this point and still end the batch in the usual order,
    // "ended" and then "finish part".
    void batchStarts(const BatchSettings &settings) override
    {
        events << QStringLiteral("starts %1").arg(settings.startNumber);
        startedAt = settings.startNumber;
        if (cancelAtStart)
            session->cancel();
    }
    void batchEnded(const BatchOutcome &) override { events << QStringLiteral("ended"); }
    bool replacePictures(const BatchFiles::Existing &existing) override
    {
        events << QStringLiteral("replace %1?").arg(existing.count);
        return replace;
    }
    bool asksOperator() const override { return asks; }
    void listLine(const QString &line) override { lines << line; }
    // keptLines is a count, not an index to remove: with 4 lines and keptLines 2, the lines at
    // index 3 and then 2 go and the first two stay. A count at or above the present size changes
    // nothing.
    void dropLinesFrom(qint64 keptLines) override
    {
        cuts << keptLines;
        while (lines.size() > keptLines)
            lines.removeLast();
    }
    void progress(const BatchProgress &) override { ++progressReports; }
};

// An output that refuses batches from a start on, may fail to get ready or to be made, and says
// when it is asked.
class RecordingOutput : public BatchOutput
{
public:
    // A negative value refuses nothing, and 0 refuses whatever start a case uses. With 13000003, a
    // batch at 13000001 passes and the same batch moved to 13000003 is refused, which is how a
    // case reaches the second check.
    int refuseFrom = -1;
    QString prepareFailure;
    QString finishFailure;
    bool handsOut = false;
    // Points at the front end's own list, so that the calls to both objects stand in one sequence
    // and their order can be compared. It has to be set before the session runs, since the methods
    // below write through it without a check.
    QStringList *events = nullptr;

    // An empty string means accepted. The event is written before the decision, so a refused start
    // shows in the list as well.
    QString refusal(const BatchSettings &settings) override
    {
        *events << QStringLiteral("check %1").arg(settings.startNumber);
        if (refuseFrom >= 0 && settings.startNumber >= refuseFrom)
            return QStringLiteral("refused from %1").arg(refuseFrom);
        return QString();
    }
    QString prepare() override
    {
        *events << QStringLiteral("prepare");
        return prepareFailure;
    }
    // The flag is kept as "whole" or "part" in the event. The failure text is returned either way;
    // whether it changes the record depends on handsOutCodes().
    QString finish(const BatchSettings &, const BatchOutcome &, bool whole) override
    {
        *events << (whole ? QStringLiteral("finish whole") : QStringLiteral("finish part"));
        return finishFailure;
    }
    bool handsOutCodes() const override { return handsOut; }
};

using Stage = BatchSessionEnd::Stage;
using Result = IssueReservation::Result;
using What = IssueQuestions::IssuedAnswer::What;

// One batch of the table: 2 devices of 2 hexadecimal port codes from 13000001, with pictures,
// unless a case says otherwise.
struct SessionCase
{
    // Before the batch: one batch of these devices is recorded (count 0: none).
    int recordedStart = 0;
    // Above 0, the test reserves this many devices from recordedStart in the record file before
    // the session is made. The number also tells the final check whether record id 1 belongs to
    // the earlier batch.
    int recordedCount = 0;
    int start = 13000001;
    bool pictures = true;
    bool recorded = true;     // the batch is given the record
    bool unreachable = false; // the record's file cannot be made
    bool startAtNextFree = false;
    // Only heard if the session asks about issued numbers. Reissue also needs a reason to count as
    // an answer.
    What answer = What::Cancel;
    QString reason;
    bool goOn = false;
    bool cancelAtStart = false;
    // -1 blocks nothing. The device's folder cannot be created while a regular file has its name,
    // so the batch fails at that device and not before.
    int blockedDevice = -1;   // a regular file where this device's picture folder must be
    // -1 puts none there. Otherwise two devices get three pictures each, which is the 6 in the
    // "replace 6?" events.
    int earlierPictures = -1; // an earlier batch's pictures of two devices from this one are there
    bool asks = false;        // the front end asks the operator (the window)
    bool replace = false;     // and lets those pictures be replaced
    int refuseFrom = -1;
    QString prepareFailure;
    QString finishFailure;
    bool handsOut = false;

    // From here on, what the test expects. The defaults describe a full run of both devices with a
    // reservation, so a case sets only what differs, and its list of events.
    Stage stage = Stage::Ran;
    Result reservation = Result::Reserved;
    BatchOutcome::End end = BatchOutcome::Completed;
    int ranFrom = 13000001; // the start the batch ran from, -1: it did not start
    int keptDevices = 2;    // devices whose list lines remain
    // Two devices with three pictures each: one for the device and one for each of its two ports.
    // The count covers the whole picture root, so pictures of an earlier batch belong to it when a
    // case puts them there.
    qint64 pictures2 = 6;   // pictures on the disk afterwards
    QStringList events;
    // The same -2 as offeredStart begins with, so a case that leaves it alone also checks that the
    // question was not asked.
    qint64 offered = -2; // the free start offered with the question about issued numbers
    QString newRecord;   // the batch's own record: "first-last outcome [reissue]", or empty

    // The batch does not start: no device runs, and no list line nor picture of it remains.
    void startsNot()
    {
        ranFrom = -1;
        keptDevices = 0;
        // Right only where no earlier pictures were put down. Cases with earlier pictures go
        // through stoppedBeforeRunning, which leaves the count at 6.
        pictures2 = 0;
    }
};

// Gives texts such as "13000001-13000002 done reissue". A batch that issued nothing has a last
// device one below its first, so it reads "13000001-13000000 cancelled".
QString recordText(const BatchRecord &r)
{
    return QStringLiteral("%1-%2 %3%4")
        .arg(r.firstDevice)
        .arg(r.lastDevice)
        .arg(outcomeName(r.outcome), r.reissue ? QStringLiteral(" reissue") : QString());
}

// The list lines of the first `devices` devices of the batch.
QStringList linesOf(const BatchSettings &settings, int devices)
{
    // Composes the batch afresh with fewer devices instead of cutting a full list, so no number of
    // lines per device is assumed here. Every other setting stays, the start included.
    BatchSettings part = settings;
    part.deviceCount = devices;
    QStringList lines;
    for (const BatchStep &step : composeBatch(part)) {
        if (step.type == BatchStep::Line)
            lines << step.line;
    }
    return lines;
}

// Searches the subfolders because each device has a folder of its own. It counts by file name
// only: an earlier batch's placeholder file counts like a real picture.
qint64 picturesUnder(const QString &folder)
{
    qint64 count = 0;
    QDirIterator it(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

// QTest::addColumn and QFETCH carry the case in a QVariant, which needs the type declared. The
// macro has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(SessionCase)

class TestBatchSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: session() runs once for each row that session_data() adds,
    // with new folders and objects each time, so no case depends on another.
    void session_data();
    void session();
};

// Each block builds one case from the defaults and adds it as a row. The events are compared as a
// whole list, so a call that is extra, absent or out of order fails the row.
void TestBatchSession::session_data()
{
    QTest::addColumn<SessionCase>("c");
    // The calls of an undisturbed batch from 13000001: the output is checked and made ready before
    // the batch starts, and it finishes after the batch has ended.
    const QStringList ran = {QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                             QStringLiteral("starts 13000001"), QStringLiteral("ended"),
                             QStringLiteral("finish whole")};
    {
        SessionCase c;
        c.events = ran;
        c.newRecord = QStringLiteral("13000001-13000002 done");
        QTest::newRow("pictures, recorded") << c;
    }
    {
        SessionCase c;
        c.pictures = false;
        c.recorded = false;
        // Without a record in the request there is nothing to reserve from, and the batch runs all
        // the same.
        c.reservation = Result::Unrecorded;
        c.pictures2 = 0;
        c.events = ran;
        QTest::newRow("list only, not recorded") << c;
    }
    {
        SessionCase c;
        // 16777215 is FFFFFF in hexadecimal, so the next device would be 1000000, a digit longer.
        // The settings refuse this before any output is asked, which is why the case expects no
        // events at all.
        c.start = 16777215; // the second device's hexadecimal id would take the id byte's bits
        c.stage = Stage::Refused;
        c.reservation = Result::Unrecorded;
        c.startsNot();
        QTest::newRow("refused by the settings: nothing checked further") << c;
    }
    {
        SessionCase c;
        c.refuseFrom = 0;
        c.stage = Stage::Refused;
        c.reservation = Result::Unrecorded;
        c.startsNot();
        c.events = QStringList{QStringLiteral("check 13000001")};
        QTest::newRow("refused by an output: nothing reserved") << c;
    }
    {
        SessionCase c;
        c.prepareFailure = QStringLiteral("cannot write there");
        c.stage = Stage::Refused;
        c.reservation = Result::Unrecorded;
        c.startsNot();
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare")};
        QTest::newRow("an output that cannot be made ready: nothing reserved") << c;
    }
    {
        SessionCase c;
        // The batch wants 13000001 and 13000002, and only the second is taken. One shared device
        // is enough for the question, and the free start offered is 13000003, past the recorded
        // range and not merely past the first device.
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        c.stage = Stage::NotReserved;
        c.reservation = Result::Issued;
        c.startsNot();
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?")};
        c.offered = 13000003;
        QTest::newRow("issued before, cancelled") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        c.answer = What::MoveStart;
        c.ranFrom = 13000003;
        // A moved start is checked by the output a second time, since it may accept one start and
        // refuse another. prepare is not repeated.
        c.events = QStringList{QStringLiteral("check 13000001"),   QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?"), QStringLiteral("check 13000003"),
                               QStringLiteral("starts 13000003"),  QStringLiteral("ended"),
                               QStringLiteral("finish whole")};
        c.offered = 13000003;
        c.newRecord = QStringLiteral("13000003-13000004 done");
        QTest::newRow("issued before, moved to the next free start and checked again") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        c.answer = What::MoveStart;
        c.refuseFrom = 13000003;
        c.stage = Stage::Refused;
        c.startsNot();
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?"), QStringLiteral("check 13000003")};
        c.offered = 13000003;
        // Withheld and not Unrecorded: the session had got as far as the record, and the check of
        // the moved start then held the reservation back. In the earlier refusals the record was
        // not reached.
        c.reservation = Result::Withheld;
        QTest::newRow("moved start refused: nothing reserved") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        c.answer = What::Reissue;
        c.reason = QStringLiteral("labels lost");
        c.events = QStringList{QStringLiteral("check 13000001"),
                               QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?"),
                               QStringLiteral("starts 13000001"),
                               QStringLiteral("ended"),
                               QStringLiteral("finish whole")};
        c.offered = 13000003;
        c.newRecord = QStringLiteral("13000001-13000002 done reissue");
        QTest::newRow("issued before, written again with a reason") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        // The reason keeps its empty default, so the case ends as a cancel does: the numbers stay
        // issued, nothing starts and the question is not put again.
        c.answer = What::Reissue;
        c.stage = Stage::NotReserved;
        c.reservation = Result::Issued;
        c.startsNot();
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?")};
        c.offered = 13000003;
        QTest::newRow("a re-issue without a reason is no answer") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000001;
        c.recordedCount = 1;
        // The request itself asks for the free start, so the overlap at 13000001 raises no
        // question: the batch goes to 13000002 and offered keeps its -2. The new start still goes
        // through the output's check.
        c.startAtNextFree = true;
        c.ranFrom = 13000002;
        c.events =
            QStringList{QStringLiteral("check 13000001"),  QStringLiteral("prepare"), QStringLiteral("check 13000002"),
                        QStringLiteral("starts 13000002"), QStringLiteral("ended"),   QStringLiteral("finish whole")};
        c.newRecord = QStringLiteral("13000002-13000003 done");
        QTest::newRow("the next free start asked for") << c;
    }
    {
        SessionCase c;
        c.cancelAtStart = true;
        c.end = BatchOutcome::Cancelled;
        c.keptDevices = 0;
        c.pictures2 = 0;
        c.events =
            QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"), QStringLiteral("starts 13000001"),
                        QStringLiteral("ended"), QStringLiteral("finish part")};
        // The numbers were reserved before the batch began. With no label written, the record is
        // closed with an empty range, last = first - 1, instead of being removed.
        c.newRecord = QStringLiteral("13000001-13000000 cancelled");
        QTest::newRow("cancelled as it starts") << c;
    }
    {
        SessionCase c;
        // The first device is finished, with its 3 pictures and its list lines. The second gets no
        // folder, so its lines are cut, yet the record's range still reaches 13000002, the device
        // in hand when the batch stopped.
        c.blockedDevice = 13000002;
        c.end = BatchOutcome::Failed;
        c.keptDevices = 1;
        c.pictures2 = 3;
        c.events =
            QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"), QStringLiteral("starts 13000001"),
                        QStringLiteral("ended"), QStringLiteral("finish part")};
        c.newRecord = QStringLiteral("13000001-13000002 failed");
        QTest::newRow("stopped at a picture folder that cannot be made") << c;
    }
    {
        SessionCase c;
        c.finishFailure = QStringLiteral("disk full");
        // The labels all ran, so the batch itself still ends Completed and finish hears "whole".
        // The failed output comes afterwards and turns only the record to failed. The range stays
        // full because the pictures already carry the codes.
        c.handsOut = true;
        c.events = ran;
        c.newRecord = QStringLiteral("13000001-13000002 failed");
        QTest::newRow("a list not written: the pictures' devices stay issued") << c;
    }
    {
        SessionCase c;
        c.pictures = false;
        c.finishFailure = QStringLiteral("disk full");
        c.handsOut = true;
        c.pictures2 = 0;
        c.events = ran;
        // With no pictures, the list was the only way for the codes to get out. As it was not
        // written, the range shrinks to nothing, where the case before keeps both devices.
        c.newRecord = QStringLiteral("13000001-13000000 failed");
        QTest::newRow("a list not written without pictures issued nothing") << c;
    }
    {
        SessionCase c;
        // The same failure with handsOut left false: it is still reported in outputFailures, but
        // the record stays done.
        c.finishFailure = QStringLiteral("printer stopped");
        c.events = ran;
        c.newRecord = QStringLiteral("13000001-13000002 done");
        QTest::newRow("an output that hands out no codes does not undo the record") << c;
    }
    {
        SessionCase c;
        c.unreachable = true;
        c.stage = Stage::NotReserved;
        c.reservation = Result::Unreachable;
        c.startsNot();
        c.events =
            QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"), QStringLiteral("unreachable?")};
        QTest::newRow("record unreachable, not gone on") << c;
    }
    {
        SessionCase c;
        c.unreachable = true;
        c.goOn = true;
        // Going on turns Unreachable into Unrecorded. The batch then runs like one that was given
        // no record.
        c.reservation = Result::Unrecorded;
        c.events =
            QStringList{QStringLiteral("check 13000001"),  QStringLiteral("prepare"), QStringLiteral("unreachable?"),
                        QStringLiteral("starts 13000001"), QStringLiteral("ended"),   QStringLiteral("finish whole")};
        QTest::newRow("record unreachable, gone on without it") << c;
    }
    // An earlier batch's pictures at the paths the batch would write: refused or declined before
    // the record reserves anything, at the start the batch was about to get.
    const auto stoppedBeforeRunning = [](SessionCase &c, Stage stage, Result reservation) {
        // Leaves pictures2 at its default of 6, which here counts the earlier batch's files: they
        // must all still be there.
        c.stage = stage;
        c.reservation = reservation;
        c.ranFrom = -1;
        c.keptDevices = 0;
    };
    const auto refusedAtPictures = [&](SessionCase &c) { stoppedBeforeRunning(c, Stage::Declined, Result::Withheld); };
    {
        SessionCase c;
        c.recordedStart = 13000001;
        c.recordedCount = 1;
        c.startAtNextFree = true;
        // The free start after 13000001 is 13000002, just where the earlier pictures begin. The
        // question about them therefore has to follow the move, not the start first asked for.
        c.earlierPictures = 13000002;
        refusedAtPictures(c);
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                               QStringLiteral("check 13000002"), QStringLiteral("replace 6?")};
        QTest::newRow("next free start onto earlier pictures: nothing reserved") << c;
    }
    {
        SessionCase c;
        // The record knows nothing of these devices, so the pictures on the disk are the only sign
        // of an earlier batch, and no question about issued numbers comes first.
        c.earlierPictures = 13000001;
        c.asks = true;
        refusedAtPictures(c);
        c.events =
            QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"), QStringLiteral("replace 6?")};
        QTest::newRow("window: earlier pictures kept, nothing reserved") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000002;
        c.recordedCount = 1;
        c.asks = true;
        c.answer = What::MoveStart;
        c.earlierPictures = 13000003;
        refusedAtPictures(c);
        c.events =
            QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"), QStringLiteral("issued 13000001?"),
                        QStringLiteral("check 13000003"), QStringLiteral("replace 6?")};
        c.offered = 13000003;
        QTest::newRow("window: moved onto earlier pictures, kept, nothing reserved") << c;
    }
    {
        SessionCase c;
        c.earlierPictures = 13000001;
        c.asks = true;
        // The count afterwards is 6 and not 12, because the new pictures take the same paths as
        // the earlier ones.
        c.replace = true;
        c.events =
            QStringList{QStringLiteral("check 13000001"),  QStringLiteral("prepare"), QStringLiteral("replace 6?"),
                        QStringLiteral("starts 13000001"), QStringLiteral("ended"),   QStringLiteral("finish whole")};
        c.newRecord = QStringLiteral("13000001-13000002 done");
        QTest::newRow("window: earlier pictures replaced, asked once") << c;
    }
    {
        // Both hold: the numbers were issued, and their pictures are there. The record's answer
        // comes first (a re-issue would replace the pictures too), on the command line as in the
        // window.
        SessionCase c;
        c.recordedStart = 13000001;
        c.recordedCount = 2;
        c.earlierPictures = 13000001;
        stoppedBeforeRunning(c, Stage::NotReserved, Result::Issued);
        c.events = QStringList{QStringLiteral("check 13000001"), QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?")};
        c.offered = 13000003;
        QTest::newRow("the same batch again: issued before comes first") << c;
    }
    {
        SessionCase c;
        c.recordedStart = 13000001;
        c.recordedCount = 2;
        c.earlierPictures = 13000001;
        c.asks = true;
        // replace stays false here. The batch runs nevertheless and the events hold no "replace
        // 6?", which shows that a re-issue with a reason already covers the pictures.
        c.answer = What::Reissue;
        c.reason = QStringLiteral("labels lost");
        c.events = QStringList{QStringLiteral("check 13000001"),
                               QStringLiteral("prepare"),
                               QStringLiteral("issued 13000001?"),
                               QStringLiteral("starts 13000001"),
                               QStringLiteral("ended"),
                               QStringLiteral("finish whole")};
        c.offered = 13000003;
        c.newRecord = QStringLiteral("13000001-13000002 done reissue");
        QTest::newRow("window: the same batch written again replaces its pictures unasked") << c;
    }
}

void TestBatchSession::session()
{
    QFETCH(SessionCase, c);
    // Declared before the session and the record, so the folders are removed only after those are
    // gone. The record has a folder of its own, outside the tree whose pictures are counted.
    QTemporaryDir root;
    QTemporaryDir recordFolder;
    QVERIFY(root.isValid() && recordFolder.isValid());
    const QString recordFile = recordFolder.filePath(QStringLiteral("registry.sqlite"));
    if (c.recordedCount > 0) {
        // Lives only in this block, so this registry is closed again before the session opens the
        // same file.
        BatchRegistry before;
        QVERIFY2(before.open(recordFile), qPrintable(before.error()));
        // Made by the same helper as the batch under test and with the same two ports, so that the
        // two differ only in start and device count and their numbers can collide.
        BatchSettings earlier = formBatch(c.recordedCount, 2);
        earlier.startNumber = c.recordedStart;
        QCOMPARE(before.reserve(NewBatch::of(earlier, QString())).status, Reservation::Status::Reserved);
    }
    QString setting = recordFile;
    if (c.unreachable) {
        // A regular file where the record's folder must be.
        QFile blocker(recordFolder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        setting = recordFolder.filePath(QStringLiteral("blocker/registry.sqlite"));
    }
    BatchSettings settings = formBatch(2, 2);
    settings.startNumber = c.start;
    if (c.blockedDevice >= 0) {
        // Only the parent folder is made. The device's own name is then taken by a regular file,
        // which the batch meets when it wants a folder there.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("二维码")));
        QFile blocker(root.filePath(QStringLiteral("二维码/%1").arg(c.blockedDevice)));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    if (c.earlierPictures >= 0) {
        for (int device = c.earlierPictures; device < c.earlierPictures + 2; ++device) {
            const QString folder = QStringLiteral("二维码/%1").arg(device);
            QVERIFY(QDir(root.path()).mkpath(folder));
            // The empty port stands for the device's own picture: for 13000001 the files are
            // 13000001.jpg, 1300000101.jpg and 1300000102.jpg.
            for (const QString &port : {QString(), QStringLiteral("01"), QStringLiteral("02")}) {
                QFile earlier(root.filePath(QStringLiteral("%1/%2%3.jpg").arg(folder).arg(device).arg(port)));
                QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier batch's picture") > 0);
            }
        }
    }

    LabelCanvasHost host;
    RecordingFrontEnd frontEnd;
    frontEnd.asks = c.asks;
    frontEnd.replace = c.replace;
    frontEnd.goOn = c.goOn;
    frontEnd.answer.what = c.answer;
    frontEnd.answer.reason = c.reason;
    frontEnd.cancelAtStart = c.cancelAtStart;
    RecordingOutput output;
    output.refuseFrom = c.refuseFrom;
    output.prepareFailure = c.prepareFailure;
    output.finishFailure = c.finishFailure;
    output.handsOut = c.handsOut;
    // Joins the two recorders into one sequence; without it the output would write through a null
    // pointer at its first call.
    output.events = &frontEnd.events;
    RegistryIssueRecord record(setting);

    BatchRequest request;
    request.settings = settings;
    request.options.savePictures = c.pictures;
    request.tuning.pictureRoot = root.path();
    // Two workers may finish pictures in either order, so the checks below count files and compare
    // list lines, and do not look at the order of writing.
    request.tuning.exportThreads = 2;
    request.outputs = {&output};
    request.record = c.recorded ? &record : nullptr;
    request.issue.startAtNextFree = c.startAtNextFree;
    request.issue.offerFreeStart = true;
    BatchSession session(host.canvases(), request, frontEnd);
    frontEnd.session = &session;
    const BatchSessionEnd end = session.run();

    QCOMPARE(int(end.stage), int(c.stage));
    // Holds in both directions: a refused session gives its reason, and one that ended at any
    // other stage gives none.
    QCOMPARE(end.stage == Stage::Refused, !end.refusal.isEmpty());
    QCOMPARE(int(end.reservation), int(c.reservation));
    QCOMPARE(frontEnd.events, c.events);
    QCOMPARE(frontEnd.startedAt, c.ranFrom);
    // A session that stopped earlier has no batch result to compare, so these checks are left to
    // the stage that ran.
    if (c.stage == Stage::Ran) {
        QCOMPARE(int(end.batch.end), int(c.end));
        QCOMPARE(end.settings.startNumber, c.ranFrom);
        QCOMPARE(end.batch.picturesWritten, c.pictures2);
        QCOMPARE(end.outputFailures, c.finishFailure.isEmpty() ? QStringList() : QStringList{c.finishFailure});
    }
    // The lines that remain are those of the devices whose labels were all written; a cut says
    // how many of the lines handed over stay.
    BatchSettings ranSettings = settings;
    // ranFrom is -1 for a batch that did not start, which is no device number, so the requested
    // start stands in. Such cases keep 0 devices, and the list must then be empty.
    ranSettings.startNumber = c.ranFrom < 0 ? c.start : c.ranFrom;
    QCOMPARE(frontEnd.lines, linesOf(ranSettings, c.keptDevices));
    for (const qint64 kept : qAsConst(frontEnd.cuts))
        QCOMPARE(kept, qint64(linesOf(ranSettings, c.keptDevices).size()));
    QCOMPARE(picturesUnder(root.path()), c.pictures2);
    // A batch that did not run left the earlier batch's pictures as they were.
    if (c.earlierPictures >= 0 && c.stage != Stage::Ran) {
        QDirIterator it(root.path(), {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile earlier(it.next());
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            // Compares the content and not just the count, since a picture written over at the
            // same path would leave the count at 6.
            QCOMPARE(earlier.readAll(), QByteArray("an earlier batch's picture"));
        }
    }
    QCOMPARE(frontEnd.offeredStart, c.offered);
    // The record keeps the earlier batch and, where it was reserved, this one as it ended.
    if (c.unreachable)
        return;
    // A registry opened anew reads what is really in the file, independent of what the session
    // reported.
    BatchRegistry after;
    QVERIFY2(after.open(recordFile), qPrintable(after.error()));
    const HistoryResult history = after.history();
    QVERIFY2(history.ok, qPrintable(history.error));
    QStringList newRecords;
    for (const BatchRecord &r : history.records) {
        // In a new file the batch reserved by the test is the first record, id 1, and is left out.
        // With no earlier batch, id 1 is the session's own and has to be kept.
        if (c.recordedCount == 0 || r.id != 1)
            newRecords << recordText(r);
    }
    // Compares the whole list, so a second record fails a case as surely as an absent one; an
    // empty newRecord means the session may leave no record.
    QCOMPARE(newRecords, c.newRecord.isEmpty() ? QStringList() : QStringList{c.newRecord});
}

QTEST_MAIN(TestBatchSession)
#include "tst_batchsession.moc"
