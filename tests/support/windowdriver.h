#pragma once

#include "tests/support/modalanswerer.h"

#include "app/mainwindow.h"
#include "labels/batchtuning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

class QFont;
class QRWidget;

// Keeps every line the program writes to the debug channel while it lives.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    QStringList lines() const;
    void clear();
};

// A shown main window whose pictures go to a temporary folder, with its widgets found by name
// as a user would meet them.
class WindowDriver
{
public:
    // With a settings file of the driver's own (a first start), or with the one given, which a
    // later driver may read again.
    explicit WindowDriver(const QString &settingsFile = QString());

    // The window's own settings file, apart from the user's, unless one is given.
    QTemporaryDir settingsFolder;
    MainWindow window;
    QTemporaryDir root;
    // The window's own record of issued numbers, apart from the pictures.
    QTemporaryDir registryFolder;

    // The tuning of the window's batches, with the pictures in `root`.
    BatchTuning tuning() const;
    void setTuning(const BatchTuning &tuning) { window.setBatchTuning(tuning); }

    // The window's widget of that name and class. A widget that is not there fails the test in
    // hand and gives a stand-in, so that the test ends with a failure instead of a crash.
    template <typename T> T *widget(const char *name) const
    {
        T *w = window.findChild<T *>(QString::fromLatin1(name));
        if (!w) {
            missingWidget(name);
            w = new T(&m_standIns);
        }
        return w;
    }
    QSpinBox *spin(const char *name) const { return widget<QSpinBox>(name); }
    QCheckBox *check(const char *name) const { return widget<QCheckBox>(name); }
    QComboBox *combo(const char *name) const { return widget<QComboBox>(name); }
    QLabel *label(const char *name) const { return widget<QLabel>(name); }
    QRWidget *qr(const char *name) const;
    QPlainTextEdit *list() const { return widget<QPlainTextEdit>("textBrowser"); }

    // The worked example's settings: prefix P, start 123, one device, two ports, id byte 17, ":".
    void setWorkedExample(const QString &prefix = QStringLiteral("P"));
    void setChecked(const char *name, bool on) { check(name)->setChecked(on); }
    void setText(const char *comboName, const QString &text) { combo(comboName)->setEditText(text); }

    // The batch the form holds now, read field by field as a batch reads it.
    BatchSettings formSettings() const;

    void clickStart();
    // Presses 保存 and names `path` in the save dialog, as the operator types it.
    void saveListAs(const QString &path);
    // Presses 更换编号字体 and picks `font` in the font dialog.
    void chooseNumberFont(const QFont &font);
    QStringList listLines() const;
    // Picture root + "/二维码/".
    QString pictureFolder() const;
    // Every file below the picture folder, relative to it, sorted.
    QStringList pictureFiles() const;

private:
    static void missingWidget(const char *name);
    mutable QWidget m_standIns;
};
