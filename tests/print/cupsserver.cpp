/*
 * Runs a private CUPS server with a cups-pdf printer, so that printing can be tested down to the
 * PDF it gives. start() writes the configuration into a temporary folder, starts cupsd on a socket
 * there, waits until it answers and adds the printer; the other calls rely on that having worked.
 * All talk with the server goes through command line clients run by runClient(), which find it by
 * the CUPS_SERVER variable. A failing step leaves its reason in m_error.
 */
#include "tests/print/cupsserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// The count is compared in UTF-8 bytes, not characters, so a partial write counts as a failure.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Gives an empty string for a file that cannot be opened, so log() works before any log exists.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

CupsServer::CupsServer()
{
    // The process id keeps test processes running at the same time from sharing a printer or a
    // configuration file.
    const QString id = QString::number(QCoreApplication::applicationPid());
    m_printer = QStringLiteral("zentavo-labels-") + id;
    m_instance = QStringLiteral("zentavotest") + id;
    // The cups-pdf backend looks for an instance's settings under this name in /etc/cups, so this
    // file lies outside the temporary folder and the destructor has to remove it.
    m_instanceConfig = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_instance);
}

CupsServer::~CupsServer()
{
    // The server is asked to end and gets 20 seconds before it is killed. This happens in the
    // destructor's body, while the folder it works in still exists.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(20000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished();
        }
    }
    QFile::remove(m_instanceConfig);
}

QString CupsServer::outputFolder() const
{
    // Has to stay the folder named by Out in the cups-pdf settings that start() writes.
    return m_dir.filePath(QStringLiteral("out"));
}

QString CupsServer::log() const
{
    return readText(m_dir.filePath(QStringLiteral("log/error_log")))
        + readText(m_dir.filePath(QStringLiteral("log/cups-pdf_log")));
}

// Succeeds only if the program ends by itself within 60 seconds with exit code 0. `output` is
// filled on success alone; on failure m_error gets the command, its error output and QProcess's
// own message, which covers a program that could not be started.
bool CupsServer::runClient(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess client;
    client.start(program, arguments);
    if (!client.waitForFinished(60000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(client.readAllStandardError()) + client.errorString();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(client.readAllStandardOutput());
    return true;
}

bool CupsServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    // cupsd runs its filters as the lp user: the folders must be open to it.
    for (const char *sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out", "pdfspool"}) {
        if (!QDir(root).mkpath(QString::fromLatin1(sub))) {
            m_error = QStringLiteral("cannot make ") + QString::fromLatin1(sub);
            return false;
        }
    }
    // Others may enter and read but not write. A temporary folder is made for its owner only, so
    // without this lp could not reach anything below the root.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(root, open);
    // Filters put their temporary files here and the backend its PDFs into "out", so these two are
    // open for writing as well.
    QFile::setPermissions(root + QStringLiteral("/spool/tmp"), open | QFile::WriteGroup | QFile::WriteOther);
    QFile::setPermissions(root + QStringLiteral("/out"), open | QFile::WriteGroup | QFile::WriteOther);

    const QString socket = root + QStringLiteral("/cups.sock");
    const QString files =
        QStringLiteral(
            "ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
            "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\nSystemGroup root\n"
            "Sandboxing Relaxed\nFatalErrors none\n")
            .arg(root);
    // No authentication and a policy that allows every operation let lpadmin and the other clients
    // work without a password. The server listens on the local socket only.
    const QString server =
        QStringLiteral("LogLevel info\nListen %1\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
            .arg(socket);
    const QString pdf =
        QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\nLogType 3\nGrp lp\nLabel 1\n")
            .arg(root);
    if (!writeText(root + QStringLiteral("/conf/cups-files.conf"), files)
        || !writeText(root + QStringLiteral("/conf/cupsd.conf"), server) || !writeText(m_instanceConfig, pdf)) {
        m_error = QStringLiteral("cannot write the server's configuration (or ") + m_instanceConfig + QLatin1Char(')');
        return false;
    }

    // Child processes inherit this, so it must be set before the first client runs; otherwise
    // lpstat and lpadmin would turn to the system's own server.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f cupsd stays in the foreground, so m_cupsd is the server itself and its state and
    // terminate() apply to it.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                   QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
    if (!m_cupsd.waitForStarted(30000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    // The server answers once its socket is up; a bounded wait, not a measurement.
    QElapsedTimer waited;
    waited.start();
    QString state;
    // A stopped scheduler is reported as "is not running", which does not contain "is running".
    while (!runClient(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state)
           || !state.contains(QLatin1String("is running"))) {
        // If cupsd has ended there is nothing to wait for, so the loop gives up before the 60
        // seconds are over.
        if (m_cupsd.state() == QProcess::NotRunning || waited.elapsed() > 60000) {
            m_error = QStringLiteral("cupsd is not answering on ") + socket + QStringLiteral(": ") + m_error + log();
            return false;
        }
        QThread::msleep(100);
    }
    // The part after "cups-pdf:/" picks the instance and with it the settings file written above.
    // The chain stops at the first client that fails, whose message stays in m_error.
    return runClient(QStringLiteral("lpadmin"),
                     {QStringLiteral("-p"), m_printer, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("cups-pdf:/") + m_instance, QStringLiteral("-P"),
                      QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")})
        && runClient(QStringLiteral("cupsenable"), {m_printer}) && runClient(QStringLiteral("cupsaccept"), {m_printer});
}

// A disabled printer still takes jobs but holds them in the queue until it is enabled again.
bool CupsServer::setPrinterEnabled(bool enabled)
{
    return runClient(enabled ? QStringLiteral("cupsenable") : QStringLiteral("cupsdisable"), {m_printer});
}

QString CupsServer::waitForPrintedPdf()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
        QString jobs;
        runClient(QStringLiteral("lpstat"),
                  {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")}, &jobs);
        const QFileInfoList pdfs = QDir(outputFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        // Both are needed: a PDF may be there while its job is still writing it, and the queue is
        // also empty before a job arrives. PDFs of earlier jobs count too, and of several the
        // first in the listing is returned.
        if (jobs.trimmed().isEmpty() && !pdfs.isEmpty())
            return pdfs.first().absoluteFilePath();
        QThread::msleep(200);
    }
    QString completed;
    runClient(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")},
              &completed);
    // Set after the lpstat call, as a failure in runClient() would overwrite it.
    m_error = QStringLiteral("no printed PDF in ") + outputFolder() + QStringLiteral("; jobs: ") + completed + log();
    return QString();
}
