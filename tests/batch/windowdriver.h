#pragma once

#include "mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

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

// Answers every message box that opens (the program's warnings and notes) and keeps its text.
// Dialogs of other kinds are left alone.
class MessageBoxWatcher
{
public:
    MessageBoxWatcher();
    QStringList texts;

private:
    QTimer m_timer;
};

// A shown main window whose pictures go to a temporary folder, with its widgets found by name
// as a user would meet them.
class WindowDriver
{
public:
    WindowDriver();

    MainWindow window;
    QTemporaryDir root;

    template<typename T>
    T *widget(const char *name) const
    {
        T *w = window.findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    QSpinBox *spin(const char *name) const { return widget<QSpinBox>(name); }
    QCheckBox *check(const char *name) const { return widget<QCheckBox>(name); }
    QComboBox *combo(const char *name) const { return widget<QComboBox>(name); }
    QLabel *label(const char *name) const { return widget<QLabel>(name); }
    QRWidget *qr(const char *name) const;
    QTextBrowser *list() const { return widget<QTextBrowser>("textBrowser"); }

    // The worked example's settings: prefix P, start 123, one device, two ports, id byte 17, ":".
    void setWorkedExample(const QString &prefix = QStringLiteral("P"));
    void setChecked(const char *name, bool on) { check(name)->setChecked(on); }
    void setText(const char *comboName, const QString &text) { combo(comboName)->setEditText(text); }

    void clickStart();
    QStringList listLines() const;
    // Picture root + "/二维码/".
    QString pictureFolder() const;
    // Every file below the picture folder, relative to it, sorted.
    QStringList pictureFiles() const;
};
