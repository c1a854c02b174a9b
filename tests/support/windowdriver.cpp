/*
 * Drives the main window through its widgets and dialogs, and collects the debug lines logged
 * meanwhile. The constructor points the window at temporary folders for pictures and record before
 * showing it; the other methods then fill in named widgets, click buttons and read back results.
 * Dialogs are answered by handlers registered before the click that opens them. Message capture
 * stands apart: it swaps the process-wide Qt message handler and keeps its lines in file-level
 * variables.
 */
#include "tests/support/windowdriver.h"

#include "labels/qrwidget.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMutex>
#include <QTest>

namespace {

// Qt calls the message handler on whichever thread logs, so the list is read and written under
// this mutex.
QMutex captureMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg) {
        QMutexLocker lock(&captureMutex);
        captured << message;
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// The list and the saved handler are shared by the whole process, so two captures must not
// overlap.
DebugCapture::DebugCapture()
{
    clear();
    previousHandler = qInstallMessageHandler(captureMessage);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList DebugCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

void DebugCapture::clear()
{
    QMutexLocker lock(&captureMutex);
    captured.clear();
}

// settingsFolder is declared before window, so it already exists when its path is needed here.
WindowDriver::WindowDriver(const QString &settingsFile)
    : window(settingsFile.isEmpty() ? settingsFolder.filePath(QStringLiteral("zentavo.ini")) : settingsFile)
{
    BatchTuning tuning;
    tuning.pictureRoot = root.path();
    tuning.registry = registryFolder.filePath(QStringLiteral("registry.sqlite"));
    window.setBatchTuning(tuning);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the window was not exposed");
}

BatchTuning WindowDriver::tuning() const
{
    return window.batchTuning();
}

void WindowDriver::missingWidget(const char *name)
{
    QTest::qFail(qPrintable(QStringLiteral("the window has no widget named %1").arg(QString::fromLatin1(name))),
                 __FILE__, __LINE__);
}

QRWidget *WindowDriver::qr(const char *name) const
{
    return widget<QRWidget>(name);
}

void WindowDriver::setWorkedExample(const QString &prefix)
{
    setText("combo_url", prefix);
    spin("spin_start_value")->setValue(123);
    spin("spin_devs")->setValue(1);
    spin("spin_endpoints")->setValue(2);
    spin("spin_be")->setValue(17);
    setText("combo_pin", QStringLiteral(":"));
    setText("combo_vmk", QStringLiteral("WKLB"));
}

BatchSettings WindowDriver::formSettings() const
{
    return window.formSettings();
}

void WindowDriver::clickStart()
{
    QTest::mouseClick(widget<QPushButton>("btn_start"), Qt::LeftButton);
}

void WindowDriver::saveListAs(const QString &path)
{
    ModalAnswerer answerer;
    answerer.on<QFileDialog>([path](QFileDialog *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(widget<QPushButton>("btn_save"), Qt::LeftButton);
}

void WindowDriver::chooseNumberFont(const QFont &font)
{
    ModalAnswerer answerer;
    answerer.on<QFontDialog>([font](QFontDialog *dialog) {
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    QTest::mouseClick(widget<QPushButton>("btn_font"), Qt::LeftButton);
}

QStringList WindowDriver::listLines() const
{
    const QString text = list()->toPlainText();
    // Splitting an empty text would give one empty string, which would count as a line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString WindowDriver::pictureFolder() const
{
    return root.path() + QStringLiteral("/二维码/");
}

QStringList WindowDriver::pictureFiles() const
{
    QStringList files;
    // The walk starts at the root, so files outside the picture folder show up too: a.png directly
    // in the root is listed as ../a.png.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(pictureFolder()).relativeFilePath(it.next());
    files.sort();
    return files;
}
