// zentavo-batch speaks the user's language by the window's rule: on an English locale every line
// it prints, its own and the refusals and failures of the layers below (written in Chinese), is
// English; on a Chinese one the refusals are Chinese. And it starts without Qt's warnings: no
// XDG_RUNTIME_DIR (cron, a plain ssh session) puts nothing on standard error.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The program in a clean environment of the given locale, with no display and no printer.
QProcessEnvironment environment(const QString &lang, const QString &home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("CUPS_SERVER"), QDir(home).filePath(QStringLiteral("no-cups-here.sock")));
    return env;
}

Run run(const QStringList &arguments, const QProcessEnvironment &env, int interruptAfterMs = -1)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(env.value(QStringLiteral("HOME")));
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    Run r;
    if (!process.waitForStarted(30000))
        return r;
    if (interruptAfterMs >= 0) {
        QTest::qWait(interruptAfterMs);
        ::kill(pid_t(process.processId()), SIGINT);
    }
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// The lines that are not plain ASCII once the paths the test gave are taken out (a path is the
// user's, in any language; the picture folder's name 二维码 is part of every picture path).
QStringList nonAsciiLines(const QString &text, const QStringList &paths)
{
    QStringList found;
    for (QString line : text.split(QLatin1Char('\n'))) {
        for (const QString &path : paths)
            line.remove(path);
        line.remove(QString::fromUtf8("二维码"));
        for (const QChar c : line) {
            if (c.unicode() > 127) {
                found << line;
                break;
            }
        }
    }
    return found;
}

} // namespace

class TestCommandLanguage : public QObject
{
    Q_OBJECT

private slots:
    void englishLocaleSaysEverythingInEnglish_data();
    void englishLocaleSaysEverythingInEnglish();
    void chineseLocaleKeepsChineseRefusals();
    void noRuntimeFolderNoWarning();
};

void TestCommandLanguage::englishLocaleSaysEverythingInEnglish_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("status");
    QTest::newRow("refused batch") << "refused" << 3;
    QTest::newRow("folder it cannot write") << "unwritable" << 1;
    // Refused before anything is reserved or written.
    QTest::newRow("unknown printer") << "printer" << 3;
    QTest::newRow("label size refused") << "label-size" << 3;
    QTest::newRow("Ctrl+C") << "interrupt" << 4;
    QTest::newRow("--help") << "help" << 0;
    QTest::newRow("bad option") << "bad-option" << 2;
}

void TestCommandLanguage::englishLocaleSaysEverythingInEnglish()
{
    QFETCH(QString, what);
    QFETCH(int, status);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString out = home.filePath(QStringLiteral("out"));
    QStringList arguments = {QStringLiteral("--no-registry"), QStringLiteral("--out"), out};
    int interrupt = -1;
    if (what == QLatin1String("refused")) {
        arguments << QStringLiteral("--start") << QStringLiteral("99999999") << QStringLiteral("--devices")
                  << QStringLiteral("5");
    } else if (what == QLatin1String("unwritable")) {
        // A regular file where the picture folder must go.
        QVERIFY(QDir().mkpath(out));
        QFile blocker(QDir(out).filePath(QString::fromUtf8("二维码")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (what == QLatin1String("printer")) {
        arguments << QStringLiteral("--print") << QStringLiteral("no-such-printer");
    } else if (what == QLatin1String("label-size")) {
        arguments << QStringLiteral("--pdf") << home.filePath(QStringLiteral("a.pdf")) << QStringLiteral("--label-size")
                  << QStringLiteral("1x1");
    } else if (what == QLatin1String("interrupt")) {
        arguments << QStringLiteral("--devices") << QStringLiteral("20000");
        interrupt = 1500;
    } else if (what == QLatin1String("help")) {
        arguments = QStringList{QStringLiteral("--help")};
    } else if (what == QLatin1String("bad-option")) {
        arguments << QStringLiteral("--devices") << QStringLiteral("many");
    }
    const Run r = run(arguments, environment(QStringLiteral("en_US.UTF-8"), home.path()), interrupt);
    QCOMPARE(r.status, status);
    const QString said = what == QLatin1String("help") ? r.out : r.err;
    QVERIFY2(!said.trimmed().isEmpty(), qPrintable(r.out + r.err));
    QVERIFY2(nonAsciiLines(said, {out, home.path()}).isEmpty(),
             qPrintable(nonAsciiLines(said, {out, home.path()}).join('\n')));
    if (what == QLatin1String("help")) {
        // The printing options' part too.
        QVERIFY2(r.out.contains(QStringLiteral("--label-size WxH")) && r.out.contains(QStringLiteral("mm")),
                 qPrintable(r.out));
        QCOMPARE(r.err, QString());
    }
}

void TestCommandLanguage::chineseLocaleKeepsChineseRefusals()
{
    QTemporaryDir home;
    const Run r =
        run({QStringLiteral("--no-registry"), QStringLiteral("--out"), home.filePath(QStringLiteral("out")),
             QStringLiteral("--start"), QStringLiteral("99999999"), QStringLiteral("--devices"), QStringLiteral("5")},
            environment(QStringLiteral("zh_CN.UTF-8"), home.path()));
    QCOMPARE(r.status, 3);
    QVERIFY2(r.err.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), qPrintable(r.err));
}

void TestCommandLanguage::noRuntimeFolderNoWarning()
{
    QTemporaryDir home;
    QProcessEnvironment env = environment(QStringLiteral("en_US.UTF-8"), home.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const Run r = run({QStringLiteral("--help")}, env);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
}

QTEST_MAIN(TestCommandLanguage)
#include "tst_commandlanguage.moc"
