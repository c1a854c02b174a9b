#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS server of the test's own: cupsd with its configuration, spool and logs in a temporary
// folder, listening only on a Unix socket there, with one cups-pdf printer whose PDFs land in a
// folder of the server's. CUPS_SERVER points the process's print clients (Qt's included) at it.
// The server runs as long as the object; it needs root, as cupsd and the cups-pdf backend do.
class CupsServer
{
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Starts cupsd, waits until it answers and adds the printer. False with error() on failure.
    bool start();
    const QString &error() const { return m_error; }

    QString printerName() const { return m_printer; }
    // cupsenable or cupsdisable on the printer: a stopped printer holds its jobs.
    bool setPrinterEnabled(bool enabled);
    // Where cups-pdf writes the printed jobs.
    QString outputFolder() const;
    // Waits until the print system holds no unfinished job and a PDF is in the output folder;
    // the PDF's path, or an empty string (with error()) when none came within two minutes.
    QString waitForPrintedPdf();
    // The server's error log, for a failure's message.
    QString log() const;

private:
    bool runClient(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QString m_printer;
    QString m_instance;
    QString m_instanceConfig; // cups-pdf reads an instance's settings only from /etc/cups
    QProcess m_cupsd;
    QString m_error;
};
