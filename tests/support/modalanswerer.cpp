#include "tests/support/modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

ModalAnswerer::ModalAnswerer()
{
    on<QMessageBox>([this](QMessageBox *box) {
        messageTexts << box->text();
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->accept();
    });
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
    m_timer.start();
}

void ModalAnswerer::answerOpenDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    m_answered.removeAll(QPointer<QWidget>());
    if (!modal || m_answered.contains(modal))
        return;
    m_answered << modal;
    // Answered from the event loop, not from the timer: an answer that opens a dialog of its own
    // (a save dialog asking whether to replace a file) runs a nested event loop, in which this
    // timer must go on firing to answer that one too.
    QPointer<QWidget> dialog(modal);
    QTimer::singleShot(0, &m_timer, [this, dialog] {
        if (!dialog)
            return;
        for (auto answer = m_answers.rbegin(); answer != m_answers.rend(); ++answer) {
            if ((*answer)(dialog))
                return;
        }
    });
}
