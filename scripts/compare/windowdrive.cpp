// Drives the real window program from inside, as an operator would, without linking any of the
// program's own code: this library is put into the `zentavo` process with LD_PRELOAD, registers
// a start-up function with the application object, and from a timer finds the main window and
// its widgets by object name only (the names of the form, which the program keeps stable).
//
// It reads a script (ZENTAVO_DRIVE=FILE), one command a line, run in order:
//   set NAME VALUE      give the widget of that object name a value: a spin box its number, a
//                       combo box its text, a check box 1 or 0 (clicked when it must change), a
//                       line edit its text
//   answer CHOICE       how the next message box is answered: the button whose text (without
//                       its '&') is CHOICE or starts with it, or a role: @accept @reject
//                       @destructive @yes @no @ok
//   reason TEXT         what the next text-input dialog is answered with (then OK)
//   savefile PATH       what the next file dialog is answered with (then accepted)
//   click NAME          a mouse click on the button of that name; the script goes on when the
//                       window has settled: the click has returned, no dialog or progress window
//                       is open, the start button is enabled and the list box stopped growing
//   dump NAME FILE      write what the widget of that name shows to FILE (UTF-8): the text of a
//                       text box, label, line edit or button, a spin box's number, a combo box's
//                       text, a check box's 1 or 0
//   quit                close the main window (the program ends as when the operator closes it)
// Blank lines and lines starting with '#' are skipped.
//
// Everything it does and every dialog it meets (class, object name, title, text, buttons and the
// answer given) goes to ZENTAVO_DRIVE_LOG. A dialog with no answer queued is logged as unexpected
// and rejected, so that a run never hangs; so is a command it cannot carry out. After
// ZENTAVO_DRIVE_TIMEOUT seconds (default 120) the process ends with status 124.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QQueue>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Times of the settle test: the list box must be unchanged over this many polls.
constexpr int kPollMs = 50;
constexpr int kQuietPolls = 8;

QString plainText(const QString &text)
{
    QString t = text;
    return t.remove(QLatin1Char('&'));
}

class Driver : public QObject
{
public:
    explicit Driver(const QStringList &script, const QString &logPath, int timeoutSeconds)
        : QObject(QCoreApplication::instance())
        , m_script(script)
        , m_log(logPath)
        , m_timeoutSeconds(timeoutSeconds)
    {
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::fprintf(stderr, "windowdrive: cannot write the log %s\n", qPrintable(logPath));
        connect(&m_timer, &QTimer::timeout, this, &Driver::poll);
        m_timer.start(kPollMs);
        m_clock.start();
    }

private:
    void log(const QString &line)
    {
        m_log.write(line.toUtf8() + '\n');
        m_log.flush();
    }

    QWidget *mainWindow() const
    {
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            if (w->objectName() == QLatin1String("MainWindow") && w->isVisible())
                return w;
        }
        return nullptr;
    }

    QWidget *widgetNamed(const QString &name) const
    {
        QWidget *window = mainWindow();
        return window ? window->findChild<QWidget *>(name) : nullptr;
    }

    void poll()
    {
        if (m_clock.elapsed() > qint64(m_timeoutSeconds) * 1000) {
            log(QStringLiteral("timeout after %1 s").arg(m_timeoutSeconds));
            std::fflush(nullptr);
            ::_exit(124);
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            answerDialog(modal);
            return;
        }
        if (!mainWindow())
            return;
        if (m_waiting && !settled())
            return;
        m_waiting = false;
        if (!m_inClick)
            runNextCommands();
    }

    // Whether the window is back at rest after a click: the batch (or save) has ended.
    bool settled()
    {
        if (m_inClick)
            return false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                return false;
        }
        auto *start = qobject_cast<QAbstractButton *>(widgetNamed(QStringLiteral("btn_start")));
        if (start && !start->isEnabled())
            return false;
        auto *list = qobject_cast<QPlainTextEdit *>(widgetNamed(QStringLiteral("textBrowser")));
        const qint64 size = list ? list->document()->characterCount() : 0;
        if (size != m_lastListSize) {
            m_lastListSize = size;
            m_quietPolls = 0;
            return false;
        }
        return ++m_quietPolls >= kQuietPolls;
    }

    void runNextCommands()
    {
        while (!m_script.isEmpty() && !m_waiting) {
            const QString line = m_script.takeFirst();
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // The form's values are the case's input: only the steps that act or read are logged.
            if (!line.startsWith(QLatin1String("set ")) && !line.startsWith(QLatin1String("answer "))
                && !line.startsWith(QLatin1String("reason ")) && !line.startsWith(QLatin1String("savefile ")))
                log(QStringLiteral("> ") + line);
            if (!runCommand(line)) {
                log(QStringLiteral("failed: ") + line);
                m_failed = true;
            }
        }
        if (m_script.isEmpty() && !m_waiting && !m_quitting)
            quit();
    }

    bool runCommand(const QString &line)
    {
        const int space = line.indexOf(QLatin1Char(' '));
        const QString verb = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        const int restSpace = rest.indexOf(QLatin1Char(' '));
        const QString name = restSpace < 0 ? rest : rest.left(restSpace);
        const QString value = restSpace < 0 ? QString() : rest.mid(restSpace + 1);
        if (verb == QLatin1String("set"))
            return setWidget(name, value);
        if (verb == QLatin1String("answer"))
            return queue(m_answers, rest);
        if (verb == QLatin1String("reason"))
            return queue(m_reasons, rest);
        if (verb == QLatin1String("savefile"))
            return queue(m_saveFiles, rest);
        if (verb == QLatin1String("click"))
            return click(rest);
        if (verb == QLatin1String("dump"))
            return dump(name, value);
        if (verb == QLatin1String("quit")) {
            quit();
            return true;
        }
        return false;
    }

    static bool queue(QQueue<QString> &q, const QString &value)
    {
        q.enqueue(value);
        return true;
    }

    bool setWidget(const QString &name, const QString &value)
    {
        QWidget *w = widgetNamed(name);
        if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            bool ok = false;
            const int number = value.toInt(&ok);
            spin->setValue(number);
            return ok && spin->value() == number;
        }
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const int index = combo->findText(value);
            if (index >= 0)
                combo->setCurrentIndex(index);
            if (combo->isEditable())
                combo->setEditText(value);
            return combo->currentText() == value;
        }
        if (auto *check = qobject_cast<QCheckBox *>(w)) {
            // click() rather than a mouse event: the box's hit area is its text, which may not
            // reach the middle of its rectangle.
            const bool wanted = value == QLatin1String("1");
            if (check->isChecked() != wanted)
                check->click();
            return check->isChecked() == wanted;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->selectAll();
            edit->setText(value);
            return edit->text() == value;
        }
        return false;
    }

    bool click(const QString &name)
    {
        auto *button = qobject_cast<QAbstractButton *>(widgetNamed(name));
        if (!button)
            return false;
        // The click runs from its own event, so that this timer keeps answering the dialogs the
        // click opens while it has not returned.
        m_inClick = true;
        m_waiting = true;
        m_quietPolls = 0;
        m_lastListSize = -1;
        QTimer::singleShot(0, this, [this, button] {
            QTest::mouseClick(button, Qt::LeftButton);
            m_inClick = false;
            log(QStringLiteral("click returned"));
        });
        return true;
    }

    QString shownText(QWidget *w) const
    {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            return plain->toPlainText();
        if (auto *rich = qobject_cast<QTextEdit *>(w))
            return rich->toPlainText();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text();
        if (auto *check = qobject_cast<QCheckBox *>(w))
            return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            return button->text();
        if (auto *spin = qobject_cast<QSpinBox *>(w))
            return QString::number(spin->value());
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->currentText();
        return QString();
    }

    bool dump(const QString &name, const QString &path)
    {
        QWidget *w = widgetNamed(name);
        QFile file(path);
        if (!w || path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(shownText(w).toUtf8()) >= 0;
    }

    void quit()
    {
        m_quitting = true;
        if (m_failed)
            log(QStringLiteral("some commands failed"));
        log(QStringLiteral("closing the window"));
        if (QWidget *window = mainWindow())
            window->close();
        else
            QCoreApplication::quit();
    }

    void answerDialog(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            answerMessageBox(box);
        else if (auto *input = qobject_cast<QInputDialog *>(modal))
            answerInput(input);
        else if (auto *files = qobject_cast<QFileDialog *>(modal))
            answerFileDialog(files);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            unexpected(dialog);
    }

    void unexpected(QDialog *dialog)
    {
        log(QStringLiteral("unexpected %1 \"%2\": rejected")
                .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle()));
        m_failed = true;
        dialog->reject();
    }

    static QString roleName(QMessageBox::ButtonRole role)
    {
        switch (role) {
        case QMessageBox::AcceptRole:
            return QStringLiteral("@accept");
        case QMessageBox::RejectRole:
            return QStringLiteral("@reject");
        case QMessageBox::DestructiveRole:
            return QStringLiteral("@destructive");
        case QMessageBox::YesRole:
            return QStringLiteral("@yes");
        case QMessageBox::NoRole:
            return QStringLiteral("@no");
        default:
            return QStringLiteral("@other");
        }
    }

    QAbstractButton *chosenButton(QMessageBox *box, const QString &choice) const
    {
        for (QAbstractButton *b : box->buttons()) {
            const bool byRole = choice == roleName(box->buttonRole(b))
                || (choice == QLatin1String("@ok") && box->standardButton(b) == QMessageBox::Ok);
            if (byRole || (!choice.startsWith(QLatin1Char('@')) && plainText(b->text()).startsWith(choice)))
                return b;
        }
        return nullptr;
    }

    void answerMessageBox(QMessageBox *box)
    {
        QStringList buttons;
        for (QAbstractButton *b : box->buttons())
            buttons << plainText(b->text()) + QLatin1Char(' ') + roleName(box->buttonRole(b));
        log(QStringLiteral("message box \"%1\" (%2)\n%3\nbuttons: %4")
                .arg(box->windowTitle(), box->objectName(), box->text(), buttons.join(QStringLiteral(" | "))));
        if (m_answers.isEmpty()) {
            log(QStringLiteral("unexpected: no answer queued"));
            m_failed = true;
            box->reject();
            return;
        }
        const QString choice = m_answers.dequeue();
        QAbstractButton *button = chosenButton(box, choice);
        if (!button) {
            log(QStringLiteral("no button for \"%1\": rejected").arg(choice));
            m_failed = true;
            box->reject();
            return;
        }
        log(QStringLiteral("answered: ") + plainText(button->text()));
        button->click();
    }

    void answerInput(QInputDialog *input)
    {
        log(QStringLiteral("input dialog \"%1\"\n%2").arg(input->windowTitle(), input->labelText()));
        if (m_reasons.isEmpty()) {
            unexpected(input);
            return;
        }
        const QString text = m_reasons.dequeue();
        input->setTextValue(text);
        log(QStringLiteral("answered: ") + text);
        input->accept();
    }

    void answerFileDialog(QFileDialog *files)
    {
        // The folder and the name it suggests hold the day and time: only its title is logged.
        log(QStringLiteral("file dialog \"%1\"").arg(files->windowTitle()));
        if (m_saveFiles.isEmpty()) {
            unexpected(files);
            return;
        }
        const QString path = m_saveFiles.dequeue();
        // Typed into the name box, as the operator would: selectFile() leaves the box alone
        // while it has the focus, which it has as the dialog opens.
        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            files->selectFile(path);
        log(QStringLiteral("answered with the file given"));
        // Through the dialog's public slot: the file dialog's own accept (its checks) runs.
        static_cast<QDialog *>(files)->accept();
    }

    QStringList m_script;
    QFile m_log;
    int m_timeoutSeconds;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QQueue<QString> m_answers;
    QQueue<QString> m_reasons;
    QQueue<QString> m_saveFiles;
    bool m_inClick = false;
    bool m_waiting = false;
    bool m_quitting = false;
    bool m_failed = false;
    qint64 m_lastListSize = -1;
    int m_quietPolls = 0;
};

QStringList readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "windowdrive: cannot read the script %s\n", qPrintable(path));
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

void startDriver()
{
    const QByteArray scriptPath = qgetenv("ZENTAVO_DRIVE");
    if (scriptPath.isEmpty())
        return;
    // Only this process is driven: a program it starts gets no driver.
    qunsetenv("LD_PRELOAD");
    const QString logPath = QString::fromLocal8Bit(qgetenv("ZENTAVO_DRIVE_LOG"));
    bool ok = false;
    int timeout = qEnvironmentVariableIntValue("ZENTAVO_DRIVE_TIMEOUT", &ok);
    if (!ok || timeout <= 0)
        timeout = 120;
    const QStringList script = readScript(QString::fromLocal8Bit(scriptPath));
    // The application object is still being built here: the driver starts from its event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [script, logPath, timeout] {
            if (qobject_cast<QApplication *>(QCoreApplication::instance()))
                new Driver(script, logPath, timeout);
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
