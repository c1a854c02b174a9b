#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's input (mouse, keys, wheel, touch, shortcuts, context menus, drops)
// reaches only the windows of `open`; every other window of the application gets none, except
// that Escape pressed anywhere goes to `open` (a progress dialog: its Cancel). `open` takes the
// focus when it is shown.
//
// This is what an application-modal dialog does, minus the one thing it must not: a modal
// dialog also makes the toolkit drop the window manager's request to close the windows it
// blocks, so the main window could not be closed while a batch's progress shows. Close requests
// pass here, and MainWindow::closeEvent cancels the batch and closes.
class WindowInputBlock : public QObject
{
public:
    explicit WindowInputBlock(QWidget *open);
    ~WindowInputBlock() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOpen(const QWidget *widget) const;

    QPointer<QWidget> m_open;
};
