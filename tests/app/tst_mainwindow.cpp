// The main window driven as the operator drives it: start state, layout switch, company
// name, clearing the list, number scaling and the number font dialog.

#include "app/mainwindow.h"
#include "tests/support/modalanswerer.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

// A shown window, exposed, with its widgets looked up by object name.
struct Window
{
    MainWindow window;

    Window()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("main window not exposed");
    }

    template <typename T> T *widget(const char *name) const
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QWidget *framed() const { return widget<QWidget>("widget_print"); }
    QWidget *borderless() const { return widget<QWidget>("widget_print_2"); }
};

// Answers the next modal font dialog: picks a font and confirms, or cancels, and notes how the
// dialog was opened.
class FontDialogAnswer
{
public:
    FontDialogAnswer(const QFont &font, bool accept)
    {
        m_answerer.on<QFontDialog>([this, font, accept](QFontDialog *dialog) {
            m_initial = dialog->currentFont();
            m_title = dialog->windowTitle();
            m_parent = dialog->parentWidget();
            dialog->setCurrentFont(font);
            m_chosen = dialog->currentFont();
            m_answered = true;
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    bool answered() const { return m_answered; }
    QFont chosen() const { return m_chosen; }
    QString dialogTitle() const { return m_title; }
    QFont initialFont() const { return m_initial; }
    QWidget *dialogParent() const { return m_parent; }

private:
public:
    ModalAnswerer m_answerer; // also takes the message boxes the choice brings

private:
    bool m_answered = false;
    QFont m_chosen;
    QFont m_initial;
    QString m_title;
    QWidget *m_parent = nullptr;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void constructionBindsEverySlot();
    void startState();
    void heightChangesGoToListAndOperations_data();
    void heightChangesGoToListAndOperations();
    void layoutSwitchSwapsCanvases();
    void companyNameFollowsEveryEdit();
    void cleanClearsOnlyTheList();
    void autoSizeTogglesBothNumberLabels();
    void fontDialog_data();
    void fontDialog();
    void fontDialogSizeIsBounded_data();
    void fontDialogSizeIsBounded();
};

// The slots are bound by name; a name that matches no widget signal would only warn.
void TestMainWindow::constructionBindsEverySlot()
{
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    {
        MainWindow window;
    }
    qInstallMessageHandler(previous);
    QVERIFY2(capturedMessages.isEmpty(), qPrintable(capturedMessages.join('\n')));
}

void TestMainWindow::startState()
{
    Window w;
    QCOMPARE(w.window.objectName(), QStringLiteral("MainWindow"));
    QVERIFY(w.window.windowFlags() == QMainWindow().windowFlags());
    // The borderless label is the one in use at start; the framed one is hidden.
    QVERIFY(w.framed()->isHidden());
    QVERIFY(w.borderless()->isVisible());
    QVERIFY(w.widget<QLabel>("label_phyid")->hasScaledContents());
    QVERIFY(w.widget<QLabel>("label_phyid_2")->hasScaledContents());
    QCOMPARE(w.widget<QLabel>("label_name")->text(), QStringLiteral("Norvane"));
    QVERIFY(w.window.windowIcon().isNull());
}

void TestMainWindow::heightChangesGoToListAndOperations_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("taller") << 1000;
    QTest::newRow("much taller") << 1400;
    QTest::newRow("shorter") << 690;
}

// The label box and the settings box keep their heights; the list box and the operations box
// take the difference.
void TestMainWindow::heightChangesGoToListAndOperations()
{
    QFETCH(int, height);

    Window w;
    auto *print = w.widget<QGroupBox>("group_print");
    auto *list = w.widget<QPlainTextEdit>("textBrowser");
    auto *settings = w.widget<QGroupBox>("group_set");
    auto *operations = w.widget<QGroupBox>("group_gen");
    const int printHeight = print->height();
    const int settingsHeight = settings->height();
    const int listHeight = list->height();
    const int operationsHeight = operations->height();

    // The rows give the form's height: the menu bar above it comes on top.
    height += w.window.menuBar()->height();
    const int change = height - w.window.height();
    w.window.resize(w.window.width(), height);
    QTRY_COMPARE(w.window.height(), height);
    QCoreApplication::processEvents();

    QCOMPARE(print->height(), printHeight);
    QCOMPARE(settings->height(), settingsHeight);
    QCOMPARE(list->height(), listHeight + change);
    QCOMPARE(operations->height(), operationsHeight + change);
}

void TestMainWindow::layoutSwitchSwapsCanvases()
{
    Window w;
    auto *layoutSwitch = w.widget<QCheckBox>("check_velmar_use");
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(layoutSwitch, Qt::LeftButton);
        QVERIFY(!layoutSwitch->isChecked());
        QVERIFY(w.framed()->isVisible());
        QVERIFY(w.borderless()->isHidden());

        QTest::mouseClick(layoutSwitch, Qt::LeftButton);
        QVERIFY(layoutSwitch->isChecked());
        QVERIFY(w.framed()->isHidden());
        QVERIFY(w.borderless()->isVisible());
    }
}

void TestMainWindow::companyNameFollowsEveryEdit()
{
    Window w;
    auto *edit = w.widget<QLineEdit>("edit_name");
    auto *name = w.widget<QLabel>("label_name");

    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(name->text(), QStringLiteral("Norvan"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(name->text(), QString());

    const QString typed = QStringLiteral("EV 7");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(edit, typed.mid(i, 1));
        QCOMPARE(name->text(), typed.left(i + 1));
    }

    // Chinese names arrive through the input method, as one committed string.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("诺万"));
    QCoreApplication::sendEvent(edit, &commit);
    QCOMPARE(name->text(), typed + QString::fromUtf8("诺万"));
    QCOMPARE(edit->text(), name->text());
}

void TestMainWindow::cleanClearsOnlyTheList()
{
    Window w;
    auto *list = w.widget<QPlainTextEdit>("textBrowser");
    auto *clean = w.widget<QPushButton>("btn_clean");
    auto *number = w.widget<QLabel>("label_phyid_2");

    // On an empty list it does nothing visible.
    QTest::mouseClick(clean, Qt::LeftButton);
    QVERIFY(list->toPlainText().isEmpty());

    list->appendPlainText(QStringLiteral("http://a.example/rx5200/0100c605/00"));
    list->appendPlainText(QStringLiteral("http://a.example/rx5200/0100c605/01"));
    QTest::mouseClick(clean, Qt::LeftButton);
    QVERIFY(list->toPlainText().isEmpty());
    QCOMPARE(list->document()->blockCount(), 1);
    QCOMPARE(number->text(), QStringLiteral("1300146501"));
}

void TestMainWindow::autoSizeTogglesBothNumberLabels()
{
    Window w;
    auto *autoSize = w.widget<QCheckBox>("check_auto_size");
    auto *framed = w.widget<QLabel>("label_phyid");
    auto *borderless = w.widget<QLabel>("label_phyid_2");

    for (bool expected : {false, true, false}) {
        QTest::mouseClick(autoSize, Qt::LeftButton);
        QCOMPARE(autoSize->isChecked(), expected);
        QCOMPARE(framed->hasScaledContents(), expected);
        QCOMPARE(borderless->hasScaledContents(), expected);
    }
}

void TestMainWindow::fontDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("framedLayout");
    QTest::newRow("accepted, borderless label in use") << true << false;
    QTest::newRow("accepted, framed label in use") << true << true;
    QTest::newRow("cancelled") << false << false;
}

// A chosen font goes to both number labels, whichever layout is in use; a cancelled dialog
// changes neither.
void TestMainWindow::fontDialog()
{
    QFETCH(bool, accept);
    QFETCH(bool, framedLayout);

    Window w;
    auto *framed = w.widget<QLabel>("label_phyid");
    auto *borderless = w.widget<QLabel>("label_phyid_2");
    if (framedLayout)
        QTest::mouseClick(w.widget<QCheckBox>("check_velmar_use"), Qt::LeftButton);
    const QFont framedBefore = framed->font();
    const QFont borderlessBefore = borderless->font();

    QFont wanted(QStringLiteral("Liberation Serif"));
    wanted.setPointSize(36);
    wanted.setBold(true);
    FontDialogAnswer answer(wanted, accept);
    QTest::mouseClick(w.widget<QPushButton>("btn_font"), Qt::LeftButton);
    QTRY_VERIFY(answer.answered());

    QCOMPARE(answer.dialogParent(), &w.window);
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Select Font"));
    // The dialog opens on the framed number's font; its family may not be installed, but its
    // size (28, where the borderless number has 40) shows which font was handed over.
    QCOMPARE(answer.initialFont().pointSize(), framedBefore.pointSize());

    if (accept) {
        QVERIFY(answer.chosen() != framedBefore);
        QCOMPARE(answer.chosen().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(framed->font(), answer.chosen());
        QCOMPARE(borderless->font(), answer.chosen());
    } else {
        QCOMPARE(framed->font(), framedBefore);
        QCOMPARE(borderless->font(), borderlessBefore);
    }
}

void TestMainWindow::fontDialogSizeIsBounded_data()
{
    QTest::addColumn<qreal>("chosen");
    QTest::addColumn<qreal>("bounded");
    QTest::newRow("50000 points") << qreal(50000) << qreal(200);
    QTest::newRow("2 points") << qreal(2) << qreal(6);
}

// The dialog takes any size; the labels get one they can hold, and the operator is told.
void TestMainWindow::fontDialogSizeIsBounded()
{
    QFETCH(qreal, chosen);
    QFETCH(qreal, bounded);
    Window w;
    QFont wanted(QStringLiteral("Liberation Sans"));
    wanted.setPointSizeF(chosen);
    FontDialogAnswer answer(wanted, true);
    QTest::mouseClick(w.widget<QPushButton>("btn_font"), Qt::LeftButton);
    QTRY_VERIFY(answer.answered());
    QTRY_COMPARE(answer.m_answerer.messageTexts.size(), 1);

    QCOMPARE(answer.chosen().pointSizeF(), chosen);
    for (const char *name : {"label_phyid", "label_phyid_2"}) {
        QCOMPARE(w.widget<QLabel>(name)->font().pointSizeF(), bounded);
        QCOMPARE(w.widget<QLabel>(name)->font().family(), answer.chosen().family());
    }
    const QString message = answer.m_answerer.messageTexts.first();
    QVERIFY2(message.contains(QString::number(chosen)) && message.contains(QString::number(bounded)),
             qPrintable(message));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
