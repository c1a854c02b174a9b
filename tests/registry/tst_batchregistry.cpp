/*
 * Runs the batch registry against real SQLite files and a real PostgreSQL server, most cases on
 * both through the engine column. A case usually takes an empty registry from freshSetting(), acts
 * through BatchRegistry and judges it by the conflicts, history and error texts it returns.
 * rawSql() and hand-made connections go behind the registry's back to age its tables, change
 * records or try the database's own constraints. A helper program plays the other station where
 * two processes are needed. One server, one temporary folder and one name counter are shared, so
 * initTestCase() has to succeed before the rest.
 */
#include "registry/batchregistry.h"
#include "registry/registryinit.h"
#include "tests/support/englishtexts.h"
#include "tests/support/pgserver.h"
#include "tests/support/sharedregistry.h"
#include "tests/support/randombatches.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The engine column holds one of these two texts. freshSetting() compares with kSqlite alone and
// takes anything else for PostgreSQL, so a third engine would need a branch there as well as in
// the tests that compare with it.
const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgresql");

// The families the reservation cases are written with.
BatchFamily family(const QString &name)
{
    // The starting values are those of hexA. Each other name changes just what sets it apart, so a
    // row that mixes two names shows which field decides whether their numbers can collide.
    BatchFamily f;
    f.urlPrefix = QStringLiteral("http://a.example/q?c=");
    f.idByte = 5;
    f.separator = QStringLiteral("-");
    f.scheme = CodeFamily::HexPorts;
    if (name == QLatin1String("hexB")) {
        f.idByte = 6;
    } else if (name == QLatin1String("hexS")) {
        f.separator = QStringLiteral("/");
    } else if (name == QLatin1String("hexD") || name == QLatin1String("hexD5")) {
        // hexD and hexD5 get the same family here. They differ in the port count, which batchOf()
        // sets, because a device code contains that count.
        f.scheme = CodeFamily::HexDevice;
    } else if (name.startsWith(QLatin1String("tower"))) {
        // The vendor code is what follows the five letters of "tower": towerV1 gives V1. The id
        // byte and the separator belong to the hexadecimal codes and are cleared.
        f.scheme = CodeFamily::Tower;
        f.idByte = 0;
        f.separator.clear();
        f.vendorCode = name.mid(5);
    } else if (name != QLatin1String("hexA")) {
        // Aborts the run, so that a misspelt name in a step cannot quietly test hexA instead.
        qFatal("unknown family %s", qPrintable(name));
    }
    return f;
}

// Shortens a list of conflicts to what the steps write, such as "100,300", or "-" for none. The
// records are not sorted here, so a comparison with this text also checks the order in which the
// registry lists them.
QString firstsOf(const QVector<BatchRecord> &records)
{
    QStringList firsts;
    for (const BatchRecord &r : records)
        firsts << QString::number(r.firstDevice);
    return firsts.isEmpty() ? QStringLiteral("-") : firsts.join(QLatin1Char(','));
}

// Builds the batch first .. first + count - 1, so 100 and 100 mean devices 100 to 199. Fields not
// set here, such as the error correction level and the re-issue mark, keep their defaults.
NewBatch batchOf(const QString &familyName, qint64 first, qint64 count)
{
    NewBatch b;
    b.family = family(familyName);
    b.firstDevice = first;
    b.deviceCount = count;
    // A device code ends in the port count: hexD5's is 05, a port code of hexA.
    b.portCount = familyName == QLatin1String("hexD5") ? 5 : 10;
    // The non-ASCII folder name sends multi-byte text to both databases with each reservation made
    // through this function.
    b.outputFolder = QStringLiteral("/srv/labels/二维码");
    return b;
}

struct Outcome
{
    int exitCode = -1;
    QString line;
};

} // namespace

// Test slots whose _data function calls engines() run once on SQLite and once on PostgreSQL. The
// three fields are shared by the slots, so a case must not stop the server or reuse another case's
// registry.
class TestBatchRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void reservation_data();
    void reservation();

    void recordHoldsTheBatch_data() { engines(); }
    void recordHoldsTheBatch();
    void olderFileGetsLevelL();

    void history_data() { engines(); }
    void history();

    void races_data() { engines(); }
    void races();

    // These three have no engine column: the first two need a server with transactions that wait
    // for each other or that can be stopped, the third needs a file in a folder without write
    // permission.
    void lostRaceIsToldByTheDatabase();
    void finishAfterServerStopped();
    void readOnlySqliteFolder();

    void schema_data() { engines(); }
    void schema();

    void randomPairsOnTheRecord_data() { engines(); }
    void randomPairsOnTheRecord();
    void issuedCodesAcrossSchemes_data() { engines(); }
    void issuedCodesAcrossSchemes();
    void recordsOfTheFirstLayoutAreMigrated_data() { engines(); }
    void recordsOfTheFirstLayoutAreMigrated();
    void recordsOfGoneProcessesAreInterrupted_data() { engines(); }
    void recordsOfGoneProcessesAreInterrupted();
    void closeByHand_data() { engines(); }
    void closeByHand();

    void defaultFileIsMadeOnFirstUse();
    void fileThatIsNotARecord_data();
    void fileThatIsNotARecord();

private:
    void engines();
    // A setting for an empty registry of the engine.
    QString freshSetting(const QString &engine);
    // Runs SQL on the registry's database through a connection of the test's own.
    bool rawSql(const QString &setting, const QStringList &statements, QString *error);

    // Started once in initTestCase(). The cases keep apart by using a database each, not a server
    // each.
    PgServer m_pg;
    // Holds the SQLite registries and the blocker files. The folder and its contents are removed
    // when the test object is destroyed.
    QTemporaryDir m_files;
    // Raised before it is used in a name, so the registries are r1, r2 and so on. The old-layout
    // databases and the foreign files draw from the same counter.
    int m_databases = 0;
};

void TestBatchRegistry::initTestCase()
{
    // Has to come before any case asks for the default registry file, because it moves Qt's
    // standard paths away from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    // Many checks look for English words in error texts, which would fail under another language.
    QVERIFY(installEnglishTexts());
    QVERIFY2(m_files.isValid(), qPrintable(m_files.errorString()));
    QString error;
    // No skip: CI installs the server, and a registry untested on PostgreSQL is a fault.
    QVERIFY2(m_pg.start(&error), qPrintable(error));
}

// The shared data function. A test that uses it fetches the engine itself and asks freshSetting()
// for a registry.
void TestBatchRegistry::engines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << kSqlite;
    QTest::newRow("postgresql") << kPostgres;
}

QString TestBatchRegistry::freshSetting(const QString &engine)
{
    // The number goes up on each call, so two calls with the same engine still give two separate
    // registries.
    const QString name = QStringLiteral("r%1").arg(++m_databases);
    // The folder r1 is not made here. open() makes it, and a case that writes the file with
    // rawSql() first has to make the folder itself.
    if (engine == kSqlite)
        return QStringLiteral("sqlite://") + m_files.filePath(name + QStringLiteral("/registry.sqlite"));
    // A failed set-up is only warned about, because QVERIFY cannot be used in a function that
    // returns a value. The caller's check of open() is left to stop the case.
    QString error;
    // The administrator's set-up, which a shared registry needs before any station uses it.
    if (!createSharedRegistry(m_pg, name, &error))
        qWarning("%s", qPrintable(error));
    return m_pg.setting(name);
}

bool TestBatchRegistry::rawSql(const QString &setting, const QStringList &statements, QString *error)
{
    const RegistryLocationParse parsed = parseRegistryLocation(setting);
    // The connection name is fixed, so calls must not overlap. It is free again after the
    // removeDatabase() at the end.
    const QString name = QStringLiteral("raw");
    bool ok = true;
    {
        // The handle and its queries live in this inner block because removeDatabase() must not
        // run while any of them still exists. Qt would warn that the connection is in use and the
        // queries would stop working.
        QSqlDatabase db;
        if (parsed.location.engine == RegistryLocation::Engine::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(parsed.location.sqlitePath);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(parsed.location.host);
            db.setUserName(parsed.location.user);
            db.setDatabaseName(parsed.location.database);
        }
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        }
        // Stops at the first statement that fails. There is no transaction around the list, so the
        // statements before it stay applied.
        for (int i = 0; ok && i < statements.size(); ++i) {
            QSqlQuery q(db);
            if (!q.exec(statements[i])) {
                *error = QStringLiteral("%1: [%2] %3")
                             .arg(statements[i], q.lastError().nativeErrorCode(), q.lastError().text());
                // The error then holds the statement, the database's own code in brackets and its
                // message. schema() looks for the bracketed code, so this form has to stay.
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The error text is written on failure only; after a success it keeps whatever an earlier call
    // left in it.
    return ok;
}

// Each row is a sequence of steps on an empty registry, run on both engines:
//   reserve FAMILY FIRST COUNT ok|conflict FIRSTS   (FIRSTS: the conflicts' first devices)
//   reissue FAMILY FIRST COUNT ok|error             (with / without a reason: "noreason")
//   finish N OUTCOME LAST ok|error                  (N: the Nth reservation that succeeded)
//   check FAMILY FIRST COUNT FIRSTS|-
//   next FAMILY FROM COUNT START|none
//   fill FAMILY FIRST COUNT TIMES                   (that many adjacent batches)
//   unreachable                                     (a registry that cannot be opened)
void TestBatchRegistry::reservation_data()
{
    QTest::addColumn<QString>("engine");
    // Steps name a range by its first device and its count. "reserve hexA 50 51" is 50 to 100 and
    // meets a batch starting at 100, while "reserve hexA 90 10" ends at 99 and just touches it.
    // For "finish" the last number is the last device written: with a batch from 100, the value 99
    // says that nothing was written and 98 is out of range.
    QTest::addColumn<QStringList>("steps");

    // The next-free rows can be traced by hand. With 100-199 and 210-299 taken, ten numbers from
    // 95 would be 95-104 and collide, so the answer is 200 for 200-209. Eleven do not fit before
    // 210 and go to 300. From 0, a hundred numbers fit as 0-99 but a hundred and one do not. For
    // towers, 99999990-99999999 still fits, and one start later there is no room.
    const QList<QPair<const char *, QStringList>> rows = {
        {"free range",
         {"reserve hexA 100 100 ok", "reserve hexA 300 50 ok", "check hexA 200 100 -", "check hexA 0 100 -"}},
        {"touching ends do not overlap",
         {"reserve hexA 100 100 ok", "reserve hexA 90 10 ok", "reserve hexA 200 10 ok", "check hexA 89 1 -"}},
        {"overlap at the start",
         {"reserve hexA 100 100 ok", "reserve hexA 50 51 conflict 100", "check hexA 50 51 100"}},
        {"overlap at the end", {"reserve hexA 100 100 ok", "reserve hexA 199 5 conflict 100", "check hexA 199 1 100"}},
        {"inside",
         {"reserve hexA 100 100 ok", "reserve hexA 150 10 conflict 100", "reserve hexA 100 100 conflict 100"}},
        {"covering several",
         {"reserve hexA 100 100 ok", "reserve hexA 300 10 ok", "reserve hexA 500 10 ok",
          "reserve hexA 50 300 conflict 100,300", "check hexA 0 1000 100,300,500", "check hexA 250 10 -"}},
        {"other families do not overlap",
         {"reserve hexA 100 100 ok", "reserve hexB 100 100 ok", "reserve hexS 100 100 ok", "reserve towerV1 100 100 ok",
          "reserve hexA 150 1 conflict 100", "reserve hexB 150 1 conflict 100"}},
        {"a device code meets the port code of its count",
         {"reserve hexA 100 100 ok", "reserve hexD5 150 1 conflict 100", "reserve hexD 150 1 ok",
          "reserve hexD 200 10 ok", "reserve hexD 150 1 conflict 150", "check hexD5 100 100 100"}},
        {"the vendor code does not make a tower family",
         {"reserve towerV1 100 100 ok", "reserve towerV2 150 10 conflict 100"}},
        {"re-issue",
         {"reserve hexA 100 100 ok", "reissue hexA 150 100 ok", "check hexA 160 1 100,150",
          "reserve hexA 240 20 conflict 150", "reserve hexA 250 10 ok", "reissue hexA 160 10 ok",
          "check hexA 165 1 100,150,160"}},
        {"re-issue needs a reason",
         {"reserve hexA 100 100 ok", "reissue hexA 150 10 noreason error", "check hexA 150 10 100"}},
        {"next free start",
         {"reserve hexA 100 100 ok", "reserve hexA 210 90 ok", "next hexA 95 10 200", "next hexA 95 11 300",
          "next hexA 0 100 0", "next hexA 0 101 300", "next hexA 150 10 200", "next hexA 400 5 400",
          "next hexB 150 10 150"}},
        {"next free start across many records",
         {"fill hexA 0 10 300", "reissue hexA 2550 10 ok", "next hexA 0 5 3000", "next hexA 2555 1 3000",
          "check hexA 2999 1 2990"}},
        {"next free start past a re-issue",
         {"reserve hexA 100 10 ok", "reissue hexA 105 20 ok", "next hexA 100 5 125", "next hexA 110 5 125"}},
        {"next free start at the end of the numbers",
         {"reserve hexA 16777200 10 ok", "next hexA 16777190 10 16777190", "next hexA 16777190 11 none",
          "next towerV1 99999990 10 99999990", "next towerV1 99999991 10 none"}},
        {"a cancelled batch keeps what it wrote",
         {"reserve hexA 100 100 ok", "finish 1 cancelled 149 ok", "reserve hexA 150 50 ok",
          "reserve hexA 149 1 conflict 100", "check hexA 140 20 100,150"}},
        {"a batch that wrote nothing frees its numbers",
         {"reserve hexA 100 100 ok", "finish 1 failed 99 ok", "check hexA 100 100 -", "reserve hexA 50 100 ok",
          "reserve hexA 120 5 conflict 50", "next hexA 100 10 150"}},
        {"a running or done batch counts as issued",
         {"reserve hexA 100 100 ok", "reserve hexA 150 1 conflict 100", "finish 1 done 199 ok",
          "reserve hexA 199 1 conflict 100"}},
        {"finish refuses what cannot be",
         {"reserve hexA 100 100 ok", "finish 1 done 200 error", "finish 1 cancelled 98 error",
          "finish 1 running 150 error", "finish 1 done 199 ok", "finish 1 cancelled 150 error",
          "check hexA 199 1 100"}},
        {"unreachable registry", {"unreachable"}},
    };
    // The engine leads the row's name, so a failure tells which database it came from.
    for (const QString &engine : {kSqlite, kPostgres}) {
        for (const auto &row : rows)
            QTest::addRow("%s %s", qPrintable(engine), row.first) << engine << row.second;
    }
}

void TestBatchRegistry::reservation()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, steps);

    // Each row starts from an empty registry, so the numbers in its steps need no care for other
    // rows.
    const QString setting = freshSetting(engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    // Ids of the successful reservations in the order they were made. "finish 1" means the first
    // entry, index 0, and the batches of "fill" are counted too.
    QVector<qint64> reserved;

    for (const QString &step : steps) {
        // Words are split at single spaces, so a family name or a list of conflicts must not
        // contain one. That is why conflicts are joined by commas.
        const QStringList w = step.split(QLatin1Char(' '));
        // The step's own text goes in front of most failure messages, since one row runs many
        // steps.
        const QByteArray where = step.toUtf8();
        if (w[0] == QLatin1String("reserve") || w[0] == QLatin1String("reissue")) {
            NewBatch batch = batchOf(w[1], w[2].toLongLong(), w[3].toLongLong());
            // A re-issue may overlap issued numbers but has to say why. "noreason" sends a single
            // space, so a blank reason has to be refused like a missing one.
            if (w[0] == QLatin1String("reissue")) {
                batch.reissue = true;
                batch.reissueReason =
                    w[4] == QLatin1String("noreason") ? QStringLiteral(" ") : QStringLiteral("labels smudged");
            }
            const Reservation r = registry.reserve(batch);
            // The last word decides what is expected: ok, error, or else the list of conflicts
            // that follows the word "conflict".
            if (w.last() == QLatin1String("ok")) {
                QVERIFY2(r.status == Reservation::Status::Reserved,
                         where + ": " + r.error.toUtf8() + " " + firstsOf(r.conflicts).toUtf8());
                QVERIFY2(r.id > 0, where);
                // A repeated id would make a later "finish" step close the wrong batch.
                QVERIFY2(!reserved.contains(r.id), where);
                reserved.append(r.id);
            } else if (w.last() == QLatin1String("error")) {
                QVERIFY2(r.status == Reservation::Status::Error, where);
                // A missing reason is the one error these steps expect. Requiring the word keeps
                // an unrelated database error from passing for it.
                QVERIFY2(r.error.contains(QLatin1String("reason")), where + ": " + r.error.toUtf8());
            } else {
                QVERIFY2(r.status == Reservation::Status::Conflict, where + ": " + r.error.toUtf8());
                // In "reserve hexA 50 51 conflict 100" the words are numbered from 0, so the
                // expected list "100" is word 5.
                QCOMPARE(firstsOf(r.conflicts), w[5]);
                for (const BatchRecord &c : r.conflicts) {
                    // What the operator is shown about the batch they would collide with.
                    QVERIFY2(!c.station.isEmpty() && c.startedAt.isValid() && c.id > 0, where);
                    // This also holds where the names differ: hexD5 conflicts with hexA and
                    // towerV2 with towerV1. The key therefore has to leave out both the kind of
                    // hexadecimal code and the vendor code.
                    QCOMPARE(c.family.key(), batch.family.key());
                }
            }
        } else if (w[0] == QLatin1String("fill")) {
            // fill FAMILY FIRST COUNT TIMES: that many adjacent batches.
            for (int i = 0; i < w[4].toInt(); ++i) {
                // Batch i starts at FIRST + i * COUNT. "fill hexA 0 10 300" reserves 0-9, 10-19
                // and so on up to 2990-2999, which makes 3000 the next free start.
                const Reservation r =
                    registry.reserve(batchOf(w[1], w[2].toLongLong() + i * w[3].toLongLong(), w[3].toLongLong()));
                QVERIFY2(r.status == Reservation::Status::Reserved, where + ": " + r.error.toUtf8());
                reserved.append(r.id);
            }
        } else if (w[0] == QLatin1String("finish")) {
            RecordOutcome outcome = RecordOutcome::Done;
            // "running" is a known name too and passes here. It is finish() that must refuse it,
            // because running is not an end.
            QVERIFY(outcomeFromName(w[2], &outcome));
            // Steps count reservations from 1, the list from 0. The last device shortens the
            // record: cancelling 100-199 at 149 leaves 150-199 free for another batch.
            const bool ok = registry.finish(reserved.at(w[1].toInt() - 1), outcome, w[3].toLongLong());
            QVERIFY2(ok == (w[4] == QLatin1String("ok")), where + ": " + registry.error().toUtf8());
            // A refusal has to name the record it was about, so that an operator can find it.
            if (!ok)
                QVERIFY2(registry.error().contains(QString::number(reserved.at(w[1].toInt() - 1))),
                         qPrintable(registry.error()));
        } else if (w[0] == QLatin1String("check")) {
            // check() reserves nothing, so a row can check a range and still reserve it
            // afterwards.
            const RangeCheck c = registry.check(batchOf(w[1], w[2].toLongLong(), w[3].toLongLong()));
            QVERIFY2(c.ok, where + ": " + c.error.toUtf8());
            QCOMPARE(firstsOf(c.conflicts), w[4]);
        } else if (w[0] == QLatin1String("next")) {
            // The range starts at FROM and its count says how many numbers in a row must be free.
            // The answer is FROM itself if they are free there.
            const NextFree n = registry.nextFreeStart(batchOf(w[1], w[2].toLongLong(), w[3].toLongLong()));
            if (w[4] == QLatin1String("none")) {
                QVERIFY2(!n.ok, where);
                QVERIFY2(n.error.contains(QLatin1String("no ")), qPrintable(n.error));
            } else {
                QVERIFY2(n.ok, where + ": " + n.error.toUtf8());
                QCOMPARE(n.start, w[4].toLongLong());
            }
        } else if (w[0] == QLatin1String("unreachable")) {
            // "bad" is the setting to open and "named" is the part of it that the error has to
            // show.
            QString bad;
            QString named;
            if (engine == kSqlite) {
                // Root may write anywhere, but not below a regular file.
                const QString blocker = m_files.filePath(QStringLiteral("blocker-%1").arg(m_databases));
                QFile file(blocker);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
                bad = blocker + QStringLiteral("/registry.sqlite");
                named = blocker;
            } else {
                // No folder of this name is expected beside the server's own socket folder, so
                // there is no socket to connect to.
                named = m_pg.socketDir() + QStringLiteral("-gone");
                bad = QStringLiteral("postgresql://zentavo@/r1?host=") + named;
            }
            BatchRegistry unreachable;
            QVERIFY(!unreachable.open(bad));
            // A failed open() must leave the object closed, because the calls below rely on that
            // state to be refused.
            QVERIFY(!unreachable.isOpen());
            QVERIFY2(unreachable.error().contains(named), qPrintable(unreachable.error()));
            QVERIFY2(unreachable.error().contains(QLatin1String("cannot be opened")), qPrintable(unreachable.error()));
            // After the failed open() the calls have to return a failure of their own kind. The
            // batch itself is valid, so the closed registry is what they report.
            const Reservation r = unreachable.reserve(batchOf(QStringLiteral("hexA"), 1, 1));
            QCOMPARE(int(r.status), int(Reservation::Status::Error));
            QVERIFY2(r.error.contains(QLatin1String("not open")), qPrintable(r.error));
            QVERIFY(!unreachable.check(batchOf(QStringLiteral("hexA"), 1, 1)).ok);
            QVERIFY(!unreachable.history().ok);
            QVERIFY(!unreachable.finish(1, RecordOutcome::Done, 1));
        } else {
            // An unknown word fails the row instead of skipping the step.
            QFAIL(where);
        }
    }
}

void TestBatchRegistry::recordHoldsTheBatch()
{
    QFETCH(QString, engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(freshSetting(engine)), qPrintable(registry.error()));

    BatchSettings settings;
    settings.tower = true;
    settings.urlPrefix = QStringLiteral("https://t.example/d/");
    // Quotes and SQL words in a text have to come back as plain characters, which works only if
    // the values are not pasted into the statement.
    settings.vendorCode = QStringLiteral("VK'; DROP TABLE batches; --");
    settings.startNumber = 4200;
    settings.deviceCount = 30;
    settings.portCount = 12;
    settings.errorCorrection = ErrorCorrection::H;
    // of() turns the settings of a run into the batch to be recorded. The output folder has both
    // kinds of quotes for the same reason as the vendor code.
    NewBatch batch = NewBatch::of(settings, QStringLiteral("/srv/out/it's \"here\""));
    // Replaces the user name with a known one, so that the record can be compared with it.
    batch.osUser = QStringLiteral("operator");
    // One second of slack, so that a start time stored with less precision does not seem to lie
    // before the reservation.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Reservation r = registry.reserve(batch);
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));

    HistoryResult h = registry.history();
    QVERIFY2(h.ok, qPrintable(h.error));
    QCOMPARE(h.records.size(), 1);
    BatchRecord rec = h.records.first();
    QCOMPARE(rec.id, r.id);
    QCOMPARE(rec.family.scheme, CodeFamily::Tower);
    QCOMPARE(rec.family.urlPrefix, settings.urlPrefix);
    QCOMPARE(rec.family.vendorCode, settings.vendorCode);
    QCOMPARE(rec.firstDevice, qint64(4200));
    // 30 devices from 4200 end at 4200 + 30 - 1 = 4229.
    QCOMPARE(rec.lastDevice, qint64(4229));
    QCOMPARE(rec.portCount, 12);
    QCOMPARE(rec.station, QSysInfo::machineHostName());
    QCOMPARE(rec.osUser, QStringLiteral("operator"));
    QCOMPARE(rec.outputFolder, QStringLiteral("/srv/out/it's \"here\""));
    QCOMPARE(rec.errorCorrection, ErrorCorrection::H);
    // A reservation is recorded as running and without an end time. Both change when finish() is
    // called.
    QCOMPARE(rec.outcome, RecordOutcome::Running);
    QVERIFY(rec.startedAt >= before && rec.startedAt <= QDateTime::currentDateTimeUtc());
    QVERIFY(!rec.endedAt.isValid());
    QVERIFY(!rec.reissue);

    QVERIFY2(registry.finish(r.id, RecordOutcome::Cancelled, 4210), qPrintable(registry.error()));
    h = registry.history();
    rec = h.records.first();
    QCOMPARE(rec.outcome, RecordOutcome::Cancelled);
    QCOMPARE(rec.outcomeText(), QStringLiteral("cancelled after device 4210"));
    // The record's range shrinks from 4229 to the last device written, which gives 4211-4229 back.
    QCOMPARE(rec.lastDevice, qint64(4210));
    QVERIFY(rec.endedAt.isValid() && rec.endedAt >= rec.startedAt);

    // A re-issue keeps its reason; the hexadecimal fields come back as given.
    NewBatch again = batchOf(QStringLiteral("hexA"), 10, 5);
    // The ordinary batch 10-14 goes in first, so that the re-issue has something to repeat.
    QVERIFY(registry.reserve(again).status == Reservation::Status::Reserved);
    again.reissue = true;
    again.reissueReason = QStringLiteral("printer jam, labels 10-14 again");
    const Reservation re = registry.reserve(again);
    QVERIFY2(re.status == Reservation::Status::Reserved, qPrintable(re.error));
    // A re-issue succeeds and still lists the batch it overlaps, so conflicts in the result do not
    // by themselves mean a refusal.
    QCOMPARE(firstsOf(re.conflicts), QStringLiteral("10"));
    h = registry.history();
    QCOMPARE(h.records.size(), 3);
    // History is listed newest first, so the re-issue is in front of the two earlier records.
    rec = h.records.first();
    QCOMPARE(rec.id, re.id);
    QVERIFY(rec.reissue);
    QCOMPARE(rec.reissueReason, again.reissueReason);
    QCOMPARE(rec.family.idByte, 5);
    QCOMPARE(rec.family.separator, QStringLiteral("-"));
    QCOMPARE(rec.family.scheme, CodeFamily::HexPorts);
    // batchOf() sets no level, so L is the default of a new batch.
    QCOMPARE(rec.errorCorrection, ErrorCorrection::L);
}

// A station's file of the layout before the levels: opening it adds the column, and every batch
// it recorded was made at level L, the only level there was.
void TestBatchRegistry::olderFileGetsLevelL()
{
    const QString setting = freshSetting(kSqlite);
    {
        // The block closes the registry before its tables are changed from outside.
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
        QVERIFY(registry.reserve(batchOf(QStringLiteral("hexA"), 1, 5)).status == Reservation::Status::Reserved);
    }
    QString error;
    // Back to layout 2: without the level, and without what the layouts after it added.
    QVERIFY2(rawSql(setting,
                    {QStringLiteral("ALTER TABLE batches DROP COLUMN error_correction"),
                     QStringLiteral("DROP TABLE code_blocks"), QStringLiteral("DROP TABLE code_boxes"),
                     QStringLiteral("DROP TABLE code_frames"),
                     QStringLiteral("ALTER TABLE batches DROP COLUMN process_id"),
                     QStringLiteral("ALTER TABLE batches DROP COLUMN interrupted_at"),
                     QStringLiteral("ALTER TABLE batches DROP COLUMN host_name"),
                     QStringLiteral("ALTER TABLE batches DROP COLUMN settled_note"),
                     QStringLiteral("UPDATE schema_version SET version = 2")},
                    &error),
             qPrintable(error));
    // This open() finds version 2 and has to bring the tables up to date while keeping the one
    // record.
    BatchRegistry registry;
    QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    NewBatch q = batchOf(QStringLiteral("hexA"), 100, 5);
    q.errorCorrection = ErrorCorrection::Q;
    QVERIFY(registry.reserve(q).status == Reservation::Status::Reserved);
    const HistoryResult h = registry.history();
    QVERIFY2(h.ok, qPrintable(h.error));
    QCOMPARE(h.records.size(), 2);
    // Newest first: index 0 is the batch just reserved at Q, and index 1 is the one from before
    // the level column existed.
    QCOMPARE(h.records.at(0).errorCorrection, ErrorCorrection::Q);
    QCOMPARE(h.records.at(1).errorCorrection, ErrorCorrection::L);
    // The column takes the four levels only.
    QVERIFY(!rawSql(setting, {QStringLiteral("UPDATE batches SET error_correction = 'X'")}, &error));
}

void TestBatchRegistry::history()
{
    QFETCH(QString, engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(freshSetting(engine)), qPrintable(registry.error()));

    // Prefixes with LIKE's own wildcards, which must match only themselves.
    const QStringList prefixes = {QStringLiteral("http://a.example/q?c="), QStringLiteral("http://b_x.example/%/"),
                                  QStringLiteral("http://bax.example/z/"), QStringLiteral("HTTP://A.EXAMPLE/q?c=")};
    // ids[i] is the batch with prefixes[i]. The expected lists below are written with these
    // indexes.
    QVector<qint64> ids;
    for (int i = 0; i < prefixes.size(); ++i) {
        // The ranges are 1000-1099, 2000-2099, 3000-3099 and 4000-4099, so a device number picks
        // out one batch at most.
        NewBatch b = batchOf(QStringLiteral("hexA"), 1000 * (i + 1), 100);
        b.family.urlPrefix = prefixes[i];
        const Reservation r = registry.reserve(b);
        QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
        ids.append(r.id);
        QTest::qWait(5); // distinct start times; no assertion depends on how long this takes
    }
    const auto idsOf = [](const HistoryResult &h) {
        QStringList out;
        for (const BatchRecord &r : h.records)
            out << QString::number(r.id);
        return out.join(QLatin1Char(','));
    };
    const auto idList = [&](std::initializer_list<int> which) {
        QStringList out;
        for (int i : which)
            out << QString::number(ids[i]);
        return out.join(QLatin1Char(','));
    };

    HistoryFilter all;
    // An empty filter returns the four batches, the last one started first.
    QCOMPARE(idsOf(registry.history(all)), idList({3, 2, 1, 0}));
    HistoryFilter f;
    f.prefixContains = QStringLiteral("a.example");
    // The fourth prefix has the same host in capitals and must not be found: the search tells
    // upper from lower case.
    QCOMPARE(idsOf(registry.history(f)), idList({0}));
    f.prefixContains = QStringLiteral("b_x");
    // As a LIKE pattern "b_x" would match "bax" in the third prefix as well. Taken literally it
    // finds the second one alone.
    QCOMPARE(idsOf(registry.history(f)), idList({1}));
    f.prefixContains = QStringLiteral("/%/");
    // Read as a wildcard, the percent sign would let other prefixes with two slashes through.
    QCOMPARE(idsOf(registry.history(f)), idList({1}));
    f.prefixContains = QStringLiteral("'; --");
    QCOMPARE(idsOf(registry.history(f)), QString());
    f = HistoryFilter();
    f.device = 2050;
    // 2050 lies inside 2000-2099, although it is not the start of the batch.
    QCOMPARE(idsOf(registry.history(f)), idList({1}));
    f.device = 2100; // one past the last device
    QCOMPARE(idsOf(registry.history(f)), QString());
    f.device = 1000;
    QCOMPARE(idsOf(registry.history(f)), idList({0}));

    const QVector<BatchRecord> records = registry.history(all).records;
    f = HistoryFilter();
    // The records are newest first, so index 2 of four is the second oldest and index 0 the
    // newest.
    f.startedFrom = records[2].startedAt; // the second oldest
    f.startedBefore = records[0].startedAt;
    // The start of the interval belongs to it and the end does not: the batch started exactly at
    // the lower time is found, the one at the upper time is not.
    QCOMPARE(idsOf(registry.history(f)), idList({2, 1}));
    f.limit = 1;
    // The limit cuts the list after sorting, so the newer of the two matches stays.
    QCOMPARE(idsOf(registry.history(f)), idList({2}));
}

void TestBatchRegistry::races()
{
    QFETCH(QString, engine);
    const QString setting = freshSetting(engine);
    {
        // The tables exist before the stations race for numbers.
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    }
    // Which process wins is left to chance. The rounds are repeated to give different timings a
    // chance to occur.
    for (int round = 0; round < 50; ++round) {
        // A round uses base to base + 149 and the next one starts 1000 higher, so earlier rounds
        // cannot cause its conflict.
        const qint64 base = 1000 + qint64(round) * 1000;
        QProcess a;
        QProcess b;
        // The first station asks for base to base + 99 and the second for base + 50 to base + 149.
        // They share fifty numbers, so both cannot be granted.
        a.start(QStringLiteral(REGISTRY_RESERVER),
                {setting, QString::number(base), QStringLiteral("100"), QStringLiteral("--wait")});
        b.start(QStringLiteral(REGISTRY_RESERVER),
                {setting, QString::number(base + 50), QStringLiteral("100"), QStringLiteral("--wait")});
        // Both helpers have to report that their registry is open before either is released.
        // Otherwise the time spent on starting and connecting would decide the race.
        for (QProcess *p : {&a, &b}) {
            QVERIFY(p->waitForStarted(30000));
            // One wait may deliver part of a line, so it is repeated until a whole line is there.
            // A helper that ends early leaves the loop too and then fails the comparison with
            // "ready".
            while (!p->canReadLine() && p->state() == QProcess::Running)
                p->waitForReadyRead(30000);
            const QByteArray ready = p->readLine().trimmed();
            QVERIFY2(ready == "ready", ready + p->readAllStandardError());
        }
        // The helper waits for one byte on its input. The two writes follow each other directly,
        // so the reservations start close together.
        a.write("g");
        b.write("g");
        a.closeWriteChannel();
        b.closeWriteChannel();
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        // The "ready" line has been read already, so what remains is the outcome line.
        const QByteArray outA = a.readAllStandardOutput().trimmed();
        const QByteArray outB = b.readAllStandardOutput().trimmed();
        const QByteArray both = QByteArray::number(round) + ": " + outA + " | " + outB;
        const bool aWon = a.exitCode() == 0;
        // Exactly one of the two may succeed. Two winners would mean numbers issued twice, and two
        // losers would mean that the range was refused without need.
        QVERIFY2(aWon != (b.exitCode() == 0), both);
        QProcess &loser = aWon ? b : a;
        const QByteArray &loserOut = aWon ? outB : outA;
        // Exit code 3 is a conflict and 2 an error. A station that loses has to learn of the
        // conflict and must not end with a database error such as a lock.
        QVERIFY2(loser.exitCode() == 3, both);
        const QByteArray winnerRange = aWon ? QByteArray::number(base) + '-' + QByteArray::number(base + 99)
                                            : QByteArray::number(base + 50) + '-' + QByteArray::number(base + 149);
        // The loser names the winner's batch. With base 1000 it prints "conflict 1000-1099" if the
        // first station won and "conflict 1050-1149" if the second did.
        QCOMPARE(loserOut, "conflict " + winnerRange);
    }
}

void TestBatchRegistry::lostRaceIsToldByTheDatabase()
{
    // The moment the races above rarely hit: another station's overlapping row is inserted
    // but not committed while this station checks (and sees nothing) and inserts. Only the
    // database's constraint can refuse it then, once the other commits.
    const QString setting = freshSetting(kPostgres);
    {
        // Makes sure that the registry opens, and closes it again before the hand-made connections
        // are used.
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    }
    const RegistryLocation loc = parseRegistryLocation(setting).location;
    // Adds a connection under its own name without opening it. Two are needed, because one has to
    // keep its transaction open while the other asks the server who is waiting.
    const auto connect = [&](const QString &name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(loc.host);
        db.setUserName(loc.user);
        db.setDatabaseName(loc.database);
        return db;
    };
    // Declared outside the block below, because the process is still waited for after both
    // connections are gone.
    QProcess station;
    {
        QSqlDatabase other = connect(QStringLiteral("other"));
        QSqlDatabase watch = connect(QStringLiteral("watch"));
        QVERIFY2(other.open() && watch.open(), qPrintable(other.lastError().text() + watch.lastError().text()));
        QSqlQuery insert(other);
        QVERIFY(insert.exec(QStringLiteral("BEGIN")));
        BatchFamily race;
        // Prefix, id byte and separator have to match the family fixed in the helper program. In
        // another family the two ranges would not meet.
        race.urlPrefix = QStringLiteral("http://race.example/q?c=");
        race.idByte = 5;
        race.separator = QStringLiteral("-");
        QVERIFY(insert.prepare(QStringLiteral(
            "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device,"
            " last_device, port_count, station, os_user, started_at, outcome, output_folder)"
            " VALUES (?, 'hex-ports', ?, 5, '-', '', 500, 599, 10, 'other', 'op', '2026-12-31T00:00:00.000Z', "
            "'running', '/o')"
            " RETURNING id")));
        insert.addBindValue(race.key());
        insert.addBindValue(race.urlPrefix);
        QVERIFY2(insert.exec() && insert.next(), qPrintable(insert.lastError().text()));
        // The code blocks below belong to this record through its id.
        const qint64 id = insert.value(0).toLongLong();
        // Its codes, as a writer that skips the registry's lock would record them.
        for (const BatchBlock &b : batchBlocks(race.codes(10), 500, 599)) {
            // A frame is stored once and can be shared by batches, so one that exists already is
            // kept. The next statement therefore looks its id up by key instead of relying on this
            // insert.
            QVERIFY(insert.prepare(QStringLiteral("INSERT INTO code_frames (frame_key, shape) VALUES (?, ?)"
                                                  " ON CONFLICT (frame_key) DO NOTHING")));
            insert.addBindValue(b.block.frame.key());
            insert.addBindValue(b.block.shape());
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
            QVERIFY(insert.prepare(QStringLiteral(
                "INSERT INTO code_blocks (batch_id, frame_id, h_first, h_last, k_first, k_last, p_first, p_last)"
                " SELECT ?, id, ?, ?, ?, ?, ?, ? FROM code_frames WHERE frame_key = ?")));
            // The order has to follow the eight placeholders: the batch id, the six bounds of the
            // box, then the frame key of the WHERE clause.
            for (const QVariant &v : {QVariant(id), QVariant(b.block.box.h0), QVariant(b.block.box.h1),
                                      QVariant(b.block.box.k0), QVariant(b.block.box.k1), QVariant(b.block.box.p0),
                                      QVariant(b.block.box.p1), QVariant(b.block.frame.key())})
                insert.addBindValue(v);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }

        // Started without --wait, so the helper reserves 550-649 at once. It shares 550-599 with
        // the uncommitted record.
        station.start(QStringLiteral(REGISTRY_RESERVER), {setting, QStringLiteral("550"), QStringLiteral("100")});
        QVERIFY(station.waitForStarted(30000));
        // Wait until the station's insert waits for the other transaction.
        bool waiting = false;
        // Asks up to 3000 times with 20 ms between, about a minute, and stops early if the helper
        // ends. Committing after a fixed delay could come before the helper's insert and miss the
        // moment to be tested.
        for (int i = 0; i < 3000 && !waiting && station.state() == QProcess::Running; ++i) {
            QSqlQuery q(watch);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                          " AND datname = current_database()")));
            // The count covers this database alone, and the holder of the transaction does not
            // wait itself, so a single waiting session is the helper's.
            waiting = q.next() && q.value(0).toInt() == 1;
            if (!waiting)
                QTest::qWait(20);
        }
        QVERIFY2(waiting, station.readAllStandardOutput());
        // The commit releases the waiting insert, which then meets the record it could not see
        // before.
        QVERIFY(insert.exec(QStringLiteral("COMMIT")));
        other.close();
        watch.close();
    }
    // The handles and queries are gone with the block above, as removeDatabase() requires.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QSqlDatabase::removeDatabase(QStringLiteral("watch"));
    QVERIFY(station.waitForFinished(60000));
    // The first line is "ready", the last one is the outcome.
    const QByteArray out = station.readAllStandardOutput().trimmed().split('\n').last();
    // The refusal by the database has to reach the user as an ordinary conflict that names the
    // other batch.
    QCOMPARE(out, QByteArray("conflict 500-599"));
    QCOMPARE(station.exitCode(), 3);
}

void TestBatchRegistry::finishAfterServerStopped()
{
    // A server of its own, because the test stops it. Stopping the shared one would fail the cases
    // that run later.
    PgServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QVERIFY2(createSharedRegistry(server, QStringLiteral("stops"), &error), qPrintable(error));
    BatchRegistry registry;
    QVERIFY2(registry.open(server.setting(QStringLiteral("stops"))), qPrintable(registry.error()));
    const Reservation r = registry.reserve(batchOf(QStringLiteral("hexA"), 100, 10));
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));

    QVERIFY2(server.stop(&error), qPrintable(error));
    // 109 is the proper last device of 100-109, so the stopped server is the reason for the
    // failure.
    QVERIFY(!registry.finish(r.id, RecordOutcome::Done, 109));
    QVERIFY2(registry.error().contains(server.socketDir()), qPrintable(registry.error()));
    // Naming the record matters here: it is still marked as running in the database and somebody
    // has to settle it later.
    QVERIFY2(registry.error().contains(QStringLiteral("batch record %1").arg(r.id)), qPrintable(registry.error()));
    // Whatever follows fails the same plain way.
    const Reservation next = registry.reserve(batchOf(QStringLiteral("hexA"), 200, 10));
    QCOMPARE(int(next.status), int(Reservation::Status::Error));
    QVERIFY2(next.error.contains(server.socketDir()), qPrintable(next.error));
    QVERIFY(!registry.history().ok);
}

void TestBatchRegistry::readOnlySqliteFolder()
{
    // Root writes through any permission bits, so the station here is `nobody`, started
    // from a copy of the helper that it may run, on a registry it may read but whose
    // folder it may not write.
    QTemporaryDir dir(QStringLiteral("/tmp/zentavo-ro-XXXXXX"));
    QVERIFY(dir.isValid());
    // A QTemporaryDir is open to its owner alone. The other user has to be able to enter and read
    // it to reach the helper and the registry.
    QVERIFY(QFile::setPermissions(dir.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString helper = dir.filePath(QStringLiteral("registryreserver"));
    QVERIFY(QFile::copy(QStringLiteral(REGISTRY_RESERVER), helper));
    QVERIFY(QFile::setPermissions(helper,
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("registry"));
    const QString file = folder + QStringLiteral("/registry.sqlite");
    {
        // The registry is created and closed under the test's own user, so that a complete file
        // exists before the permissions are taken away.
        BatchRegistry registry;
        QVERIFY2(registry.open(file), qPrintable(registry.error()));
    }
    // The file itself stays writable for everybody. What stops the station is the folder: SQLite
    // has to create its journal beside the database file before it can change it.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    const QStringList command = asUnprivileged(helper, {file, QStringLiteral("100"), QStringLiteral("10")});
    QProcess p;
    // Starts the helper in a folder that the other user may enter.
    p.setWorkingDirectory(dir.path());
    p.start(command.first(), command.mid(1));
    QVERIFY(p.waitForFinished(60000));
    // The helper says "ready" once the registry is open; the reservation's outcome follows.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
    // Exit code 2 is the helper's error result, as opposed to 3 for a conflict.
    QVERIFY2(p.exitCode() == 2, qPrintable(out + QString::fromUtf8(p.readAllStandardError())));
    QVERIFY2(out.startsWith(QLatin1String("error ")), qPrintable(out));
    QVERIFY2(out.contains(file), qPrintable(out));
    // The message has to say which devices were not reserved: ten from 100 are 100-109.
    QVERIFY2(out.contains(QLatin1String("100-109")), qPrintable(out));
    // Gives the write permission back, which both the open() below and the removal of the
    // temporary folder need when the test does not run as root.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    BatchRegistry registry;
    QVERIFY(registry.open(file));
    // The refused reservation must not leave a record behind.
    QCOMPARE(registry.history().records.size(), 0);
}

void TestBatchRegistry::schema()
{
    QFETCH(QString, engine);
    const QString setting = freshSetting(engine);
    {
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
        // One record, so that the second open() has something to lose and the PostgreSQL part
        // below has a code block to copy.
        QVERIFY(registry.reserve(batchOf(QStringLiteral("hexA"), 1, 1)).status == Reservation::Status::Reserved);
    }
    {
        // Opening again leaves the layout and the records as they are.
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
        QCOMPARE(registry.history().records.size(), 1);
    }
    QString error;
    {
        const RegistryLocationParse parsed = parseRegistryLocation(setting);
        QSqlDatabase db =
            QSqlDatabase::addDatabase(engine == kSqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                      QStringLiteral("version"));
        if (engine == kSqlite) {
            db.setDatabaseName(parsed.location.sqlitePath);
        } else {
            db.setHostName(parsed.location.host);
            db.setUserName(parsed.location.user);
            db.setDatabaseName(parsed.location.database);
        }
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT version FROM schema_version")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), BatchRegistry::kSchemaVersion);
        // The version table has to hold a single row. A second one would show that opening again
        // had added to it.
        QVERIFY(!q.next());
        // Ends the query before its connection is closed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version"));

    if (engine == kPostgres) {
        // The overlap rule holds even for a writer that skips the registry's own check; only
        // a re-issue's part issued before is outside it.
        const QString insert = QStringLiteral(
            "INSERT INTO code_blocks (batch_id, frame_id, h_first, h_last, k_first, k_last, p_first, p_last, "
            "overlapping)"
            " SELECT batch_id, frame_id, h_first, h_last, k_first, k_last, p_first, p_last, %1 FROM code_blocks");
        // Copies the recorded blocks onto themselves, so each copy overlaps its original. With 0
        // in the overlapping column the constraint has to refuse it.
        QVERIFY(!rawSql(setting, {insert.arg(0)}, &error));
        QVERIFY2(error.contains(QLatin1String("code_blocks_no_overlap")), qPrintable(error));
        // The code reserve() tells a lost race by.
        QVERIFY2(error.contains(QLatin1String("[23P01]")), qPrintable(error));
        // The same copy marked with 1 is let in, which shows that the mark is what decides and not
        // the values.
        QVERIFY2(rawSql(setting, {insert.arg(1)}, &error), qPrintable(error));
    }

    // Any number above kSchemaVersion would do. A registry that a later program has laid out must
    // be refused, because this one cannot know its rules.
    QVERIFY2(rawSql(setting, {QStringLiteral("UPDATE schema_version SET version = 99")}, &error), qPrintable(error));
    BatchRegistry newer;
    QVERIFY(!newer.open(setting));
    QVERIFY(!newer.isOpen());
    QVERIFY2(newer.error().contains(QLatin1String("99")), qPrintable(newer.error()));
    // The message names the registry, the version found and the fact that it is newer.
    QVERIFY2(newer.error().contains(parseRegistryLocation(setting).location.describe()), qPrintable(newer.error()));
    QVERIFY2(newer.error().contains(QLatin1String("newer")), qPrintable(newer.error()));
}

// The record's verdict on random pairs of small batches, against their code texts listed by the
// composer: a batch is refused exactly when one of its codes was issued.
void TestBatchRegistry::randomPairsOnTheRecord()
{
    QFETCH(QString, engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(freshSetting(engine)), qPrintable(registry.error()));
    RandomBatches random(engine == kSqlite ? 31 : 32);
    constexpr int kPairs = 400;
    int shared = 0;
    for (int i = 0; i < kPairs; ++i) {
        BatchSettings a, b;
        random.nextPair(i, &a, &b);
        // The composed texts are the yardstick. They come from listing the codes, not from the
        // blocks the registry stores, so a mistake in the block arithmetic shows up as a
        // disagreement.
        const QMultiHash<QString, qint64> codesA = composedCodes(a);
        const QMultiHash<QString, qint64> codesB = composedCodes(b);
        bool share = false;
        // One common text is enough, so the search ends at the first.
        for (auto it = codesB.keyBegin(); it != codesB.keyEnd() && !share; ++it)
            share = codesA.contains(*it);
        shared += share ? 1 : 0;
        // Both batches go into the failure message, because a random pair would be hard to find
        // again without them.
        const QByteArray what =
            QByteArray::number(i) + ": " + describeBatch(a).toUtf8() + " then " + describeBatch(b).toUtf8();

        const Reservation first = registry.reserve(NewBatch::of(a, QStringLiteral("/o")));
        QVERIFY2(first.status == Reservation::Status::Reserved, what + first.error.toUtf8());
        const RangeCheck check = registry.check(NewBatch::of(b, QStringLiteral("/o")));
        QVERIFY2(check.ok, qPrintable(check.error));
        // The first batch is the one record with issued numbers, so the list has one entry if a
        // code is shared and none otherwise.
        QVERIFY2((check.conflicts.size() == 1) == share, what);
        const Reservation second = registry.reserve(NewBatch::of(b, QStringLiteral("/o")));
        // check() and reserve() are held to the same verdict, since a preview that differs from
        // the reservation would mislead the operator.
        QVERIFY2(second.status == (share ? Reservation::Status::Conflict : Reservation::Status::Reserved),
                 what + second.error.toUtf8());
        if (share)
            QCOMPARE(second.conflicts.size() > 0 ? second.conflicts.first().id : 0, first.id);
        // Both freed again (as batches that wrote nothing), so that each pair meets only itself.
        QVERIFY2(registry.finish(first.id, RecordOutcome::Failed, a.startNumber - 1), qPrintable(registry.error()));
        // A refused batch has no record to free. Where there is one, a last device of start - 1
        // gives its whole range back.
        if (second.status == Reservation::Status::Reserved)
            QVERIFY2(registry.finish(second.id, RecordOutcome::Failed, b.startNumber - 1),
                     qPrintable(registry.error()));
    }
    qInfo("%d pairs on %s, %d sharing a code: the record agreed with the codes on every one", kPairs,
          qPrintable(engine), shared);
    // More than 80 of the 400 pairs must share a code. If the draw gave almost only separate
    // batches, the agreement would say little about refusals.
    QVERIFY(shared > kPairs / 5);
}

// Codes of other schemes, lengths and prefixes, as the operators made them.
void TestBatchRegistry::issuedCodesAcrossSchemes()
{
    QFETCH(QString, engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(freshSetting(engine)), qPrintable(registry.error()));
    // Tower and hexadecimal batches use the same prefix here, so their code texts can really be
    // equal.
    const QString u = QStringLiteral("http://t.example/rx5200/");
    // The batches of this helper differ in ports, first number and device count only, so a
    // conflict between two of them comes from the digits.
    const auto tower = [&](int ports, int start, int devices) {
        BatchSettings s;
        s.tower = true;
        s.urlPrefix = u;
        s.vendorCode = QStringLiteral("WKLB");
        s.portCount = ports;
        s.startNumber = start;
        s.deviceCount = devices;
        return NewBatch::of(s, QStringLiteral("/o"));
    };
    NewBatch hex;
    hex.family.scheme = CodeFamily::HexPorts;
    hex.family.urlPrefix = u;
    hex.family.idByte = 1;
    hex.portCount = 10;
    hex.firstDevice = 19; // device id 13000001: tower device 13000001's port 00 behind "" and port 00
    hex.deviceCount = 1;

    // Ten ports of device 130000 give the endings 13000000 to 13000009.
    const Reservation six = registry.reserve(tower(10, 130000, 1));
    QVERIFY2(six.status == Reservation::Status::Reserved, qPrintable(six.error));
    // 13000001 as a whole device is port 01 of 130000.
    Reservation r = registry.reserve(tower(255, 13000001, 1));
    QCOMPARE(int(r.status), int(Reservation::Status::Conflict));
    QCOMPARE(r.conflicts.size(), 1);
    QCOMPARE(r.conflicts.first().id, six.id);
    // 123456 with 101 ports and 1234561: "123456" + "100" = "1234561" + "00".
    const Reservation wide = registry.reserve(tower(101, 123456, 1));
    // 101 ports are numbered 00 to 100, so the last port has three digits and its code can be read
    // as a longer device number with a two-digit port.
    QVERIFY2(wide.status == Reservation::Status::Reserved, qPrintable(wide.error));
    r = registry.reserve(tower(1, 1234561, 1));
    QCOMPARE(int(r.status), int(Reservation::Status::Conflict));
    r = registry.reserve(tower(1, 1234563, 1)); // port 00 of 1234563 is index 300: never made
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
    // Tower device 13000001's port 00 and the hexadecimal code without a separator.
    const Reservation eight = registry.reserve(tower(10, 13000001, 1));
    QVERIFY2(eight.status == Reservation::Status::Reserved, qPrintable(eight.error));
    r = registry.reserve(hex);
    QCOMPARE(int(r.status), int(Reservation::Status::Conflict));
    // Both end in 1300000100: the tower device 13000001 with port 00, and the hexadecimal id
    // 13000001 with port 00 and no separator.
    QCOMPARE(r.conflicts.first().id, eight.id);
    hex.family.idByte = 2;
    r = registry.reserve(hex);
    // Id byte 2 turns the code into 1300000200. Tower device 13000001 has just the ports 00 to 09,
    // so the text is free.
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
    // The next free start steps over codes of other schemes too: 13000001 is taken, and id byte
    // 2's device 19 is 1300000200, tower device 13000002's port 00.
    NewBatch next = tower(10, 13000001, 2);
    // With this flag reserve() treats the first device as the place to search from and chooses the
    // start itself.
    next.startAtNextFree = true;
    r = registry.reserve(next);
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
    // 13000001 and 13000002 each have a code taken, so the two devices asked for start at
    // 13000003. They cover 13000003 and 13000004, which makes 13000005 the next answer.
    QCOMPARE(r.firstDevice, qint64(13000003));
    QCOMPARE(registry.nextFreeStart(tower(10, 13000001, 1)).start, qint64(13000005));
}

// A registry of the first layout (records by device range) comes to the code blocks with its
// records: codes a record shares with an earlier one (a re-issue, or tower numbers of two lengths
// that the old record took apart) become its part issued before.
void TestBatchRegistry::recordsOfTheFirstLayoutAreMigrated()
{
    QFETCH(QString, engine);
    const bool pg = engine == kPostgres;
    // A database without the set-up: the old layout goes in by hand.
    QString setting;
    // createSharedRegistry() would lay out the present tables, so the PostgreSQL case takes a bare
    // database instead.
    if (pg) {
        const QString name = QStringLiteral("old%1").arg(++m_databases);
        QString failure;
        QVERIFY2(m_pg.createDatabase(name, &failure), qPrintable(failure));
        setting = m_pg.setting(name);
    } else {
        setting = freshSetting(engine);
    }
    // The two databases write an automatic id differently. The rest of the old table is the same
    // for both.
    const QString key = pg ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                           : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    QStringList firstLayout;
    // The exclusion constraint further down compares the family for equality in a GiST index,
    // which needs this extension.
    if (pg)
        firstLayout << QStringLiteral("CREATE EXTENSION IF NOT EXISTS btree_gist");
    firstLayout
        << QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")
        << QStringLiteral("INSERT INTO schema_version VALUES (1)")
        << QStringLiteral(
               "CREATE TABLE batches (id %1, family TEXT NOT NULL,"
               " scheme TEXT NOT NULL CHECK (scheme IN ('tower', 'hex-ports', 'hex-device')),"
               " url_prefix TEXT NOT NULL, id_byte INTEGER, code_separator TEXT NOT NULL, vendor_code TEXT NOT NULL,"
               " first_device BIGINT NOT NULL CHECK (first_device >= 0), last_device BIGINT NOT NULL,"
               " port_count INTEGER NOT NULL, station TEXT NOT NULL, os_user TEXT NOT NULL, started_at TEXT NOT NULL,"
               " ended_at TEXT, outcome TEXT NOT NULL CHECK (outcome IN ('running', 'done', 'cancelled', 'failed')),"
               " output_folder TEXT NOT NULL, reissue INTEGER NOT NULL DEFAULT 0 CHECK (reissue IN (0, 1)),"
               " reissue_reason TEXT, CHECK (last_device >= first_device - 1))")
               .arg(key)
        << QStringLiteral("CREATE INDEX batches_started ON batches (started_at)");
    if (pg)
        firstLayout << QStringLiteral(
            "ALTER TABLE batches ADD CONSTRAINT batches_no_overlap EXCLUDE USING gist"
            " (family WITH =, int8range(first_device, last_device + 1) WITH &&) WHERE (reissue = 0)");
    // The day fills the start and the end time alike, behind a written 0, so it has to be a single
    // digit.
    const QString row = QStringLiteral(
        "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device, "
        "last_device,"
        " port_count, station, os_user, started_at, ended_at, outcome, output_folder, reissue, reissue_reason) VALUES"
        " ('%1', '%2', 'http://t.example/d/', %3, '%4', '%5', %6, %7, %8, 'old', 'op', '2026-01-0%9T00:00:00.000Z',"
        " '2026-01-0%9T00:01:00.000Z', 'done', '/o', %10, %11)");
    const auto record = [&](const QString &scheme, const QString &idByte, const QString &sep, int first, int last,
                            int ports, int day, bool reissue) {
        // The family key in the form the first layout stored it. It has to repeat the prefix
        // written in the row above.
        const QString family = scheme == QLatin1String("tower") ? QStringLiteral("tower|http://t.example/d/")
                                                                : QStringLiteral("hex|5|1|-|http://t.example/d/");
        // The first call fills five places at once and the others one each in rising order, so
        // their sequence has to follow the numbers in the row.
        return row
            .arg(family, scheme, idByte, sep, scheme == QLatin1String("tower") ? QStringLiteral("WKLB") : QString())
            .arg(first)
            .arg(last)
            .arg(ports)
            .arg(day)
            .arg(reissue ? 1 : 0)
            .arg(reissue ? QStringLiteral("'smudged'") : QStringLiteral("NULL"));
    };
    // The days 1 to 4 fix which record is the earlier one. The last record, 150-249, repeats
    // 150-199 of the third. Its re-issue mark keeps it outside the old overlap constraint, so
    // PostgreSQL accepts the row.
    firstLayout << record(QStringLiteral("tower"), QStringLiteral("NULL"), QString(), 130000, 130000, 10, 1, false)
                // The same code as port 01 of 130000: the old record took the two apart.
                << record(QStringLiteral("tower"), QStringLiteral("NULL"), QString(), 13000001, 13000001, 255, 2, false)
                << record(QStringLiteral("hex-ports"), QStringLiteral("5"), QStringLiteral("-"), 100, 199, 10, 3, false)
                << record(QStringLiteral("hex-ports"), QStringLiteral("5"), QStringLiteral("-"), 150, 249, 10, 4, true);
    QString error;
    // The folder is normally made by open(), but here the file has to be written before the
    // registry is opened for the first time.
    if (!pg)
        QVERIFY(QDir().mkpath(QFileInfo(parseRegistryLocation(setting).location.sqlitePath).absolutePath()));
    QVERIFY2(rawSql(setting, firstLayout, &error), qPrintable(error));
    if (pg) {
        // A station does not change the shared tables: it says what to run, which migrates them.
        BatchRegistry station;
        QVERIFY(!station.open(setting));
        QVERIFY2(station.error().contains(QLatin1String("registry init")), qPrintable(station.error()));
        // The administrator's step, called directly. After it the same setting has to open for a
        // station.
        const RegistryInitResult init = initialiseRegistry(setting);
        QVERIFY2(init.ok, qPrintable(init.error));
    }

    BatchRegistry registry;
    QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    const QVector<BatchRecord> records = registry.history().records;
    QCOMPARE(records.size(), 4);
    // The list is newest first, so the last entry is the record of day 1.
    QCOMPARE(records.last().firstDevice, qint64(130000));

    BatchSettings tower;
    tower.tower = true;
    tower.urlPrefix = QStringLiteral("http://t.example/d/");
    tower.portCount = 2;
    tower.startNumber = 130000;
    tower.deviceCount = 1;
    // 13000000 and 13000001 are ports 00 and 01 of 130000, and 13000001 the whole device too.
    RangeCheck c = registry.check(NewBatch::of(tower, QString()));
    QVERIFY2(c.ok, qPrintable(c.error));
    // One code of the batch was issued by two records, 130000 with port 01 and the whole device
    // 13000001, and both have to be listed.
    QCOMPARE(c.conflicts.size(), 2);
    tower.startNumber = 130001;
    // Ports 00 and 01 of 130001 read 13000100 and 13000101, which no record has made.
    QVERIFY(registry.check(NewBatch::of(tower, QString())).conflicts.isEmpty());

    BatchSettings hex;
    hex.urlPrefix = QStringLiteral("http://t.example/d/");
    hex.separator = QStringLiteral("-");
    hex.idByte = 5;
    hex.portCount = 10;
    // 240-259 lies beyond the ordinary batch 100-199 and meets the re-issue alone, in 240-249.
    hex.startNumber = 240;
    hex.deviceCount = 20;
    // 240..249: the re-issue's new part, taken like any batch's.
    Reservation r = registry.reserve(NewBatch::of(hex, QString()));
    QCOMPARE(int(r.status), int(Reservation::Status::Conflict));
    QCOMPARE(firstsOf(r.conflicts), QStringLiteral("150"));
    // 250 is the first number after the re-issue, so 250-269 is free.
    hex.startNumber = 250;
    r = registry.reserve(NewBatch::of(hex, QString()));
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));

    // The database's own rule holds for the migrated blocks: a copy of the ordinary ones is
    // refused, where the old records' overlaps were let in as parts issued before.
    if (pg) {
        QVERIFY(!rawSql(setting,
                        {QStringLiteral("INSERT INTO code_blocks (batch_id, frame_id, h_first, h_last, k_first,"
                                        " k_last, p_first, p_last) SELECT batch_id, frame_id, h_first, h_last,"
                                        " k_first, k_last, p_first, p_last FROM code_blocks WHERE overlapping = 0")},
                        &error));
        QVERIFY2(error.contains(QLatin1String("code_blocks_no_overlap")), qPrintable(error));
    }
    // Opened again, nothing is migrated twice.
    BatchRegistry again;
    QVERIFY2(again.open(setting), qPrintable(again.error()));
    // Four migrated records and the one reserved above. A second migration would have added to
    // them or failed.
    QCOMPARE(again.history().records.size(), 5);
}

// A running record of this machine whose process is gone (killed, or its id now another
// program's) is marked interrupted when the registry is next opened; its numbers stay issued.
void TestBatchRegistry::recordsOfGoneProcessesAreInterrupted()
{
    QFETCH(QString, engine);
    const QString setting = freshSetting(engine);
    // Four batches from 100, 200, 300 and 400, ten devices each. Each of them gets a different
    // owner below.
    QVector<qint64> ids;
    {
        // Closing the registry does not finish the records. They stay running under this process
        // until the statements below change that.
        BatchRegistry registry;
        QVERIFY2(registry.open(setting), qPrintable(registry.error()));
        for (int i = 0; i < 4; ++i) {
            const Reservation r = registry.reserve(batchOf(QStringLiteral("hexA"), 100 + 100 * i, 10));
            QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
            ids.append(r.id);
        }
    }
    // A process that has ended, and one that runs another program.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), QStringList());
    QVERIFY(ended.waitForFinished(30000));
    // QProcess reports 0 once a process has ended, so a fixed number stands in for it. It is used
    // for the record of the other machine.
    const qint64 gone = ended.processId() > 0 ? ended.processId() : 999999;
    QProcess other;
    // This process has to live until the registry has been opened. Its id is then in use, but by a
    // program that is not the one that made the record.
    other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    QVERIFY(other.waitForStarted(30000));
    QString error;
    QVERIFY2(
        rawSql(setting,
               {QStringLiteral("UPDATE batches SET process_id = 4194304 WHERE id = %1").arg(ids[0]),
                QStringLiteral("UPDATE batches SET process_id = %1 WHERE id = %2").arg(other.processId()).arg(ids[1]),
                // Still running here: this test's own process.
                QStringLiteral("UPDATE batches SET process_id = %1 WHERE id = %2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(ids[2]),
                // Another machine's: its processes cannot be seen from here.
                QStringLiteral("UPDATE batches SET process_id = %1, host_name = 'elsewhere' WHERE id = %2")
                    .arg(gone)
                    .arg(ids[3])},
               &error),
        qPrintable(error));

    BatchRegistry registry;
    QVERIFY2(registry.open(setting), qPrintable(registry.error()));
    // The first two records count: one process that is gone and one that is another program. This
    // test's own process and the other host's record are left alone.
    QCOMPARE(registry.interruptedAtOpen(), 2);
    // Killed only after open() has looked at the process.
    other.kill();
    other.waitForFinished(30000);
    QMap<qint64, BatchRecord> byId;
    for (const BatchRecord &r : registry.history().records)
        byId.insert(r.id, r);
    // The records are looked up by id, so the checks do not depend on the order of the list.
    QVERIFY(byId[ids[0]].isInterrupted());
    QVERIFY(byId[ids[1]].isInterrupted());
    QVERIFY(!byId[ids[2]].isInterrupted());
    QVERIFY(!byId[ids[3]].isInterrupted());
    QVERIFY2(byId[ids[0]].outcomeText().startsWith(QLatin1String("interrupted")),
             qPrintable(byId[ids[0]].outcomeText()));
    // Interruption is judged by process id and host together, so the record has to carry the name
    // of this station.
    QCOMPARE(byId[ids[0]].hostName, BatchRegistry::thisStation());
    // Their numbers stay issued.
    QCOMPARE(firstsOf(registry.check(batchOf(QStringLiteral("hexA"), 100, 200)).conflicts), QStringLiteral("100,200"));
    // Marked once: opening again finds nothing new.
    BatchRegistry again;
    QVERIFY2(again.open(setting), qPrintable(again.error()));
    // The marked records are still without a proper end, yet they are not counted a second time.
    QCOMPARE(again.interruptedAtOpen(), 0);
}

// A record left running is settled by hand: with the last device written, the devices after
// it are given back; with only a reason, all stay issued.
void TestBatchRegistry::closeByHand()
{
    QFETCH(QString, engine);
    BatchRegistry registry;
    QVERIFY2(registry.open(freshSetting(engine)), qPrintable(registry.error()));
    // The two batches are 100-199 and 300-399.
    const Reservation a = registry.reserve(batchOf(QStringLiteral("hexA"), 100, 100));
    const Reservation b = registry.reserve(batchOf(QStringLiteral("hexA"), 300, 100));
    QVERIFY(a.status == Reservation::Status::Reserved && b.status == Reservation::Status::Reserved);

    // -1 says that the last device written is not known. A reason of blanks is refused, and the
    // record stays open for the next call.
    QVERIFY(!registry.closeByHand(a.id, -1, QStringLiteral("  ")));
    QVERIFY2(registry.error().contains(QLatin1String("reason")), qPrintable(registry.error()));
    // Keeps 100-149 and gives 150-199 back.
    QVERIFY2(registry.closeByHand(a.id, 149, QStringLiteral("labels end at 149")), qPrintable(registry.error()));
    QVERIFY2(registry.closeByHand(b.id, -1, QStringLiteral("station burnt down")), qPrintable(registry.error()));
    // A record can be settled once. The second call is refused although its reason is fine.
    QVERIFY(!registry.closeByHand(b.id, -1, QStringLiteral("again")));
    QVERIFY2(registry.error().contains(QLatin1String("already ended")), qPrintable(registry.error()));

    // 140-159 reaches into the kept part through 140-149, so the first batch is still reported.
    QCOMPARE(firstsOf(registry.check(batchOf(QStringLiteral("hexA"), 140, 20)).conflicts), QStringLiteral("100"));
    QVERIFY(registry.check(batchOf(QStringLiteral("hexA"), 150, 50)).conflicts.isEmpty());
    // 399 is the last device of the second batch, which has kept its whole range because no last
    // device was given.
    QCOMPARE(firstsOf(registry.check(batchOf(QStringLiteral("hexA"), 399, 1)).conflicts), QStringLiteral("300"));
    QMap<qint64, BatchRecord> byId;
    for (const BatchRecord &r : registry.history().records)
        byId.insert(r.id, r);
    QCOMPARE(byId[a.id].lastDevice, qint64(149));
    QCOMPARE(byId[a.id].settledNote, QStringLiteral("labels end at 149"));
    QVERIFY2(byId[b.id].outcomeText().contains(QLatin1String("closed by hand: station burnt down")),
             qPrintable(byId[b.id].outcomeText()));
    QCOMPARE(byId[b.id].lastDevice, qint64(399));
}

void TestBatchRegistry::fileThatIsNotARecord_data()
{
    // "table" is a mark for the test and not the content of the file.
    QTest::addColumn<QByteArray>("bytes"); // the file's bytes; "table" for an SQLite file of another program
    QTest::addColumn<QString>("refusal");

    // SQLite itself takes a file of no bytes for a new database, so the registry has to refuse it
    // on its own.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty (0 bytes)");
    QTest::newRow("text") << QByteArray("id,first,last\n1,100,199\n") << QStringLiteral("not an SQLite database");
    // A valid database without the registry's tables, which must not have them added.
    QTest::newRow("another program's database") << QByteArray("table") << QStringLiteral("another program");
}

// A file that is not a record is refused and named, and left as it is: taken for a new empty
// record, it would forget every number the station issued.
void TestBatchRegistry::fileThatIsNotARecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const QString file = m_files.filePath(QStringLiteral("foreign-%1.sqlite").arg(++m_databases));
    // SQLite writes this file itself through rawSql(), with a table that does not belong to a
    // registry.
    if (bytes == "table") {
        QString error;
        QVERIFY2(rawSql(file, {QStringLiteral("CREATE TABLE contacts (name TEXT)")}, &error), qPrintable(error));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
        f.close();
    }
    // Read before open() and compared at the end, to show that the refusal did not write to the
    // file. If it cannot be read, the "?" makes the comparison fail.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }();
    BatchRegistry registry;
    QVERIFY(!registry.open(file));
    // The message has to give both the path and the kind of file that was found there.
    QVERIFY2(registry.error().contains(file) && registry.error().contains(refusal), qPrintable(registry.error()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestBatchRegistry::defaultFileIsMadeOnFirstUse()
{
    // Test mode keeps this inside ~/.qttest, and home is a temporary folder here, so that
    // the folder open() must make does not exist yet.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // HOME is replaced just around the two calls that need it and put back before the next check,
    // since a failing check returns at once.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString file = defaultRegistryFile();
    qputenv("HOME", realHome);
    QVERIFY2(file.startsWith(home.path()) && file.contains(QLatin1String("qttest")), qPrintable(file));
    // The folder itself has to be missing, not just the file, or the test would not show that
    // open() makes it.
    QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
    BatchRegistry registry;
    qputenv("HOME", QFile::encodeName(home.path()));
    // An empty setting stands for the default file, whose place is worked out from HOME during
    // this call.
    const bool opened = registry.open(QString());
    qputenv("HOME", realHome);
    QVERIFY2(opened, qPrintable(registry.error()));
    // open() and defaultRegistryFile() have to agree on the place.
    QCOMPARE(registry.location().sqlitePath, file);
    QVERIFY(QFileInfo::exists(file));
}

// The guiless form creates a QCoreApplication, which the SQL driver plugins and QProcess need. No
// display is required.
QTEST_GUILESS_MAIN(TestBatchRegistry)
#include "tst_batchregistry.moc"
