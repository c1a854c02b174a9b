#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

class QLabel;
class QPainter;
class QWidget;

// The rect of `part`, a widget inside `canvas`, in the pixels of a grab of the canvas taken at
// `pixelRatio`.
QRect rectInGrab(const QWidget *canvas, const QWidget *part, qreal pixelRatio);

// Makes pictures of the framed label without grabbing its whole canvas for every label.
//
// In a batch only three parts of the framed label change: the QR symbol, the port number and the
// printed number. Each of them paints its whole rect itself (the symbol widget its white square,
// the labels the canvas style's white ground), and nothing drawn above them reaches into their
// rects, so a picture of the canvas is a ground taken once with the three rendered onto it. That
// costs less than a grab, whose frame lines, company name and style-sheet backgrounds are
// painted again every time; the port number's 180-pt glyphs, which take longest, are kept per
// text as well. The batch uses this only once a composed picture has come out identical to a
// real grab.
class FramedLabelComposer
{
public:
    FramedLabelComposer(QWidget *canvas, QWidget *symbol, QLabel *portNumber, QLabel *number);

    // Takes a grab of the canvas as the ground of every picture to come.
    void setGround(const QImage &grab);
    // The canvas as it stands now: the ground with the three changing parts rendered onto it.
    // The picture's pixels are reused for a later one once every copy handed out is gone, so
    // copies must not be kept past the write of the file.
    QImage compose();

private:
    void renderPart(QPainter &painter, QWidget *part) const;

    QWidget *m_canvas;
    QWidget *m_symbol;
    QLabel *m_portNumber;
    QLabel *m_number;
    QImage m_ground;
    QRect m_portRect; // the port number's rect in the picture's pixels
    // The port number's rect of a composed picture, per text; a batch has one text per port
    // index, and past this many they are rendered each time rather than kept.
    QHash<QString, QImage> m_portPictures;
    static constexpr int kKeptPortTexts = 32;
    // Pictures handed out before. Each holds the ground and some earlier label's three parts,
    // which the next label's parts cover whole; so one that the export has let go of is painted
    // again as it is, without a copy of the ground or fresh memory for every label.
    QVector<QImage> m_pictures;
};
