#include "labels/framedlabel.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <atomic>

QRect rectInGrab(const QWidget *canvas, const QWidget *part, qreal pixelRatio)
{
    const QRectF inCanvas(part->mapTo(canvas, QPoint(0, 0)), part->size());
    return QRectF(inCanvas.topLeft() * pixelRatio, inCanvas.size() * pixelRatio).toAlignedRect();
}

FramedLabelComposer::FramedLabelComposer(QWidget *canvas, QWidget *symbol, QLabel *portNumber, QLabel *number)
    : m_canvas(canvas)
    , m_symbol(symbol)
    , m_portNumber(portNumber)
    , m_number(number)
{
}

void FramedLabelComposer::setGround(const QImage &grab)
{
    m_ground = grab;
    m_portPictures.clear();
    m_pictures.clear();
    m_portRect = rectInGrab(m_canvas, m_portNumber, grab.devicePixelRatio());
}

void FramedLabelComposer::renderPart(QPainter &painter, QWidget *part) const
{
    // The flags a grab paints the canvas's children with.
    part->render(&painter, part->mapTo(m_canvas, QPoint(0, 0)), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

QImage FramedLabelComposer::compose()
{
    QImage *reused = nullptr;
    for (QImage &candidate : m_pictures) {
        if (candidate.isDetached()) {
            reused = &candidate;
            break;
        }
    }
    if (reused) {
        // The export thread's last use of these pixels happened before it let go of its copy.
        std::atomic_thread_fence(std::memory_order_acquire);
    } else {
        m_pictures.append(m_ground.copy());
        reused = &m_pictures.last();
    }
    QImage &picture = *reused;
    QPainter painter(&picture);
    // In the canvas's stacking order: the symbol, then the port number, then the printed number.
    renderPart(painter, m_symbol);
    const QString portText = m_portNumber->text();
    const auto kept = m_portPictures.constFind(portText);
    if (kept != m_portPictures.constEnd()) {
        // Copied as it is: the kept picture has the ground's pixel ratio, so it covers the rect.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_portNumber->mapTo(m_canvas, QPoint(0, 0)), *kept);
        painter.restore();
    } else {
        renderPart(painter, m_portNumber);
        if (m_portPictures.size() < kKeptPortTexts) {
            painter.end();
            m_portPictures.insert(portText, picture.copy(m_portRect));
            painter.begin(&picture);
        }
    }
    renderPart(painter, m_number);
    painter.end();
    return picture;
}
