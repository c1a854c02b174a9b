#include "app/windowinputblock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

WindowInputBlock::WindowInputBlock(QWidget *open)
    : m_open(open)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowInputBlock::~WindowInputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowInputBlock::isOpen(const QWidget *widget) const
{
    // The open window and the windows it opens (a menu, a tooltip of its own) take input.
    for (const QWidget *w = widget->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_open)
            return true;
    }
    return false;
}

bool WindowInputBlock::eventFilter(QObject *watched, QEvent *event)
{
    // The open window takes the focus as it appears, as a modal dialog would: its keys (Escape,
    // Space on Cancel) work at once, with no click first.
    if (watched == m_open && event->type() == QEvent::Show) {
        QPointer<QWidget> open = m_open;
        QTimer::singleShot(0, open, [open] {
            if (open && open->isVisible()) {
                open->raise();
                open->activateWindow();
                open->setFocus(Qt::ActiveWindowFocusReason);
            }
        });
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType() || !m_open)
        return false;
    if (isOpen(static_cast<QWidget *>(watched)))
        return false;
    // Escape is the open window's wherever the focus is: it cancels a progress dialog (its cancel
    // slot), or reaches the open window as its own key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (m_open->metaObject()->indexOfSlot("cancel()") >= 0) {
            QMetaObject::invokeMethod(m_open, "cancel");
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(m_open, &escape);
        }
    }
    return true;
}
