#include "app/windowinputblock.h"

#include <QCoreApplication>
#include <QEvent>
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
    return !isOpen(static_cast<QWidget *>(watched));
}
