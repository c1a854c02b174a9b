// zentavo-batch speaks the user's language by the window's rule: on an English locale every line
// it prints, its own and the refusals and failures of the layers below (written in Chinese), is
// English; on a Chinese locale, and on the C locale, every line is Chinese, --help and Qt's own
// words of its option parser included. And it starts without Qt's warnings: no XDG_RUNTIME_DIR
// (cron, a plain ssh session) puts nothing on standard error.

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

// The program in a clean environment of the given locale, with no display, no printer and no
// XDG_RUNTIME_DIR; its temporary folder (where Qt's stand-in runtime folder goes) is the test's.
QProcessEnvironment environment(const QString &lang, const QString &home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("TMPDIR"), home);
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

// The lines as they are once the paths and names the test gave are taken out (a path is the
// user's, in any language; the picture folder's name 二维码 is part of every picture path), empty ones left out.
QStringList linesWithoutPaths(const QString &text, const QStringList &paths)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        for (const QString &path : paths)
            line.remove(path);
        line.remove(QString::fromUtf8("二维码"));
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

// The lines that are not plain ASCII.
QStringList nonAsciiLines(const QStringList &lines)
{
    QStringList found;
    for (const QString &line : lines) {
        for (const QChar c : line) {
            if (c.unicode() > 127) {
                found << line;
                break;
            }
        }
    }
    return found;
}

// The lines that are not Chinese: without a Chinese character or full-width sign, or with English
// words in them (option names, values and file names aside, English reads through its little
// words).
QStringList nonChineseLines(const QStringList &lines)
{
    const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    const QRegularExpression english(
        QStringLiteral("\\b(the|a|an|is|are|was|be|not|no|of|to|in|on|for|with|and|or|could|cannot|must|needs?)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString &line : lines) {
        QString words = line;
        words.remove(QRegularExpression(QStringLiteral("--?[a-zA-Z][a-zA-Z-]*")));
        if (!line.contains(chinese) || words.contains(english))
            found << line;
    }
    return found;
}

// Terminal columns: Chinese characters and full-width signs take two.
int columns(const QString &line)
{
    int width = 0;
    for (const QChar c : line) {
        const ushort u = c.unicode();
        const bool wide = (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

// What is wrong with the layout of a help text: an option whose description does not start in
// the column of the others of its list, or (for Chinese, whose characters take two columns each)
// a line wider than a terminal of 80 columns, the usage line with the program's path aside.
QStringList badlyLaidOut(const QString &help, bool chinese)
{
    QStringList found;
    int column = -1;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral(ZENTAVO_BATCH_PATH)))
            continue;
        if (!line.startsWith(QLatin1Char(' ')))
            column = -1; // a heading: another list starts
        if (chinese && columns(line) > 80)
            found << QStringLiteral("wider than 80 columns: ") + line;
        // Qt's option list: "  --name <value>   description".
        const QRegularExpressionMatch entry = QRegularExpression(QStringLiteral("^  (-\\S.*?)  +\\S")).match(line);
        if (!entry.hasMatch())
            continue;
        const int start = columns(line.left(entry.capturedEnd() - 1));
        if (column < 0)
            column = start;
        else if (start != column)
            found << QStringLiteral("description at column %1, not %2: ").arg(start).arg(column) + line;
    }
    return found;
}

} // namespace

class TestCommandLanguage : public QObject
{
    Q_OBJECT

private slots:
    void everyLineInTheLocalesLanguage_data();
    void everyLineInTheLocalesLanguage();
    void noRuntimeFolderNoWarning();
};

void TestCommandLanguage::everyLineInTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("status");
    const struct
    {
        const char *name;
        const char *what;
        int status;
    } cases[] = {
        {"refused batch", "refused", 3},
        {"folder it cannot write", "unwritable", 1},
        // Refused before anything is reserved or written.
        {"unknown printer", "printer", 3},
        {"label size refused", "label-size", 3},
        {"Ctrl+C", "interrupt", 4},
        {"--help", "help", 0},
        {"bad option", "bad-option", 2},
        {"unknown option", "unknown-option", 2},
        {"registry import of no file", "import", 3},
        {"history with a bad limit", "history", 2},
        // The record's own words: a setting it cannot read, a file that is not a record.
        {"a record setting of another kind", "registry-kind", 2},
        {"an empty record file", "empty-record", 6},
        {"registry --help", "registry-help", 0},
        // Said before Qt could start its platform.
        {"no display for the platform named", "no-display", 3},
    };
    // Chinese for Chinese and for the C locale; en_US.UTF-8 need not be a generated locale.
    for (const char *lang : {"en_US.UTF-8", "zh_CN.UTF-8", "C.UTF-8"}) {
        for (const auto &c : cases)
            QTest::addRow("%s, %s", lang, c.name) << QString::fromLatin1(lang) << c.what << c.status;
    }
}

void TestCommandLanguage::everyLineInTheLocalesLanguage()
{
    QFETCH(QString, lang);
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
    } else if (what == QLatin1String("unknown-option")) {
        arguments << QStringLiteral("--colour");
    } else if (what == QLatin1String("import")) {
        arguments = QStringList{QStringLiteral("registry"), QStringLiteral("import"),
                                home.filePath(QStringLiteral("none.sqlite"))};
    } else if (what == QLatin1String("history")) {
        arguments = QStringList{QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("0")};
    } else if (what == QLatin1String("registry-kind")) {
        arguments = QStringList{QStringLiteral("history"), QStringLiteral("--registry"), QStringLiteral("mysql://x/y")};
    } else if (what == QLatin1String("empty-record")) {
        const QString empty = home.filePath(QStringLiteral("empty.sqlite"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        arguments = QStringList{QStringLiteral("history"), QStringLiteral("--registry"), empty};
    } else if (what == QLatin1String("no-display")) {
        arguments << QStringLiteral("-platform") << QStringLiteral("xcb");
    } else if (what == QLatin1String("registry-help")) {
        arguments = QStringList{QStringLiteral("registry"), QStringLiteral("--help")};
    }
    const Run r = run(arguments, environment(lang, home.path()), interrupt);
    QCOMPARE(r.status, status);
    const bool help = status == 0;
    const bool english = lang.startsWith(QLatin1String("en"));
    const QString said = help ? r.out : r.err;
    QVERIFY2(!said.trimmed().isEmpty(), qPrintable(r.out + r.err));
    // Nothing from Qt before the program's own words: each message is led by the program's name.
    if (help)
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.startsWith(QLatin1String("zentavo-batch: ")), qPrintable(r.err));

    const QStringList lines =
        linesWithoutPaths(said,
                          {out, home.path(), QStringLiteral(ZENTAVO_BATCH_PATH), QStringLiteral("no-such-printer")});
    const QStringList wrong = english ? nonAsciiLines(lines) : nonChineseLines(lines);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    if (help) {
        const QStringList layout = badlyLaidOut(r.out, !english);
        QVERIFY2(layout.isEmpty(), qPrintable(layout.join('\n')));
    }
    if (what == QLatin1String("help")) {
        // The printing options' part too, in the same language as the rest.
        QVERIFY2(r.out.contains(QStringLiteral("--label-size WxH")), qPrintable(r.out));
        QVERIFY2(r.out.contains(english ? QStringLiteral("mm") : QString::fromUtf8("毫米")), qPrintable(r.out));
    }
}

void TestCommandLanguage::noRuntimeFolderNoWarning()
{
    // The stand-in runtime folder exists already from an earlier run, or is made now: either way
    // nothing is said.
    QTemporaryDir home;
    const QProcessEnvironment env = environment(QStringLiteral("en_US.UTF-8"), home.path());
    for (int time = 0; time < 2; ++time) {
        const Run r = run({QStringLiteral("--help")}, env);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
    }
    // Made private, in the temporary folder the program was given.
    const QStringList made = QDir(home.path()).entryList({QStringLiteral("runtime-*")}, QDir::Dirs);
    QCOMPARE(made.size(), 1);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(QDir(home.path()).filePath(made.constFirst())).permissions() & others, QFile::Permissions());
}

QTEST_MAIN(TestCommandLanguage)
#include "tst_commandlanguage.moc"
