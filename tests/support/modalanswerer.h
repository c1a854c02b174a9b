#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the modal dialogs that open while it lives, as the operator would, so that a test that
// opens one does not wait for a click that never comes. Message boxes are answered by default:
// their text is kept, a question is answered yes and a note is closed. Other dialogs (and message
// boxes, to answer them otherwise) get the answer given with on(); the latest one given for a
// kind of dialog wins.
class ModalAnswerer
{
public:
    ModalAnswerer();

    template <typename Dialog> void on(std::function<void(Dialog *)> answer)
    {
        m_answers.push_back([answer](QWidget *modal) {
            Dialog *dialog = qobject_cast<Dialog *>(modal);
            if (dialog)
                answer(dialog);
            return dialog != nullptr;
        });
    }

    // The texts of the message boxes answered by default, in order.
    QStringList messageTexts;

private:
    void answerOpenDialog();

    std::vector<std::function<bool(QWidget *)>> m_answers;
    QList<QPointer<QWidget>> m_answered; // dialogs answered, or about to be
    QTimer m_timer;
};
