/*
 * Derives child environments from this process's own with the language fixed, and runs a program
 * in one of them, collecting its exit code and its output as UTF-8 text.
 */
#include "tests/support/batchprocess.h"

#include <QProcess>

namespace {

QProcessEnvironment environmentWithLang(const QString &lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *outranking : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(outranking));
    env.insert(QStringLiteral("LANG"), lang);
    return env;
}

} // namespace

QProcessEnvironment englishEnvironment()
{
    return environmentWithLang(QStringLiteral("en_US.UTF-8"));
}

QProcessEnvironment chineseEnvironment()
{
    return environmentWithLang(QStringLiteral("zh_CN.UTF-8"));
}

QProcessEnvironment batchEnvironment(const QString &home)
{
    QProcessEnvironment env = englishEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Set besides HOME, because inherited XDG values would take precedence and lead the child
    // outside `home`.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("ZENTAVO_REGISTRY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

BatchProcessRun runBatchProcess(const QString &program, const QString &home, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(batchEnvironment(home));
    process.start(program, arguments);
    BatchProcessRun run;
    // A failed start ends here as well. Status stays -1 and both texts stay empty, even if the
    // child had printed something; QProcess's destructor kills a child that is still running.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
