#include "pictures/outlinetext.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Qt draws glyphs of 64 pixels and more as outlines; a few pixels below that are drawn here too,
// which gives the same pixels.
constexpr qreal kOutlinePixels = 56.0;

// A batch has one port text per port index; past this many the kept pictures start afresh (as the
// workers' kept port rects do).
constexpr int kKeptTexts = 32;

// QPainter::drawText as a label widget calls it.
void drawTextDirectly(QPainter &painter, const QRect &box, const QFont &font, int flags, const QColor &color,
                      const QString &text)
{
    painter.setFont(font);
    painter.setPen(QPen(QBrush(color), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(box, flags, text);
}

struct TextPicture
{
    QRect area; // in the painter's coordinates
    QRect box;
    QFont font;
    int flags = 0;
    QColor color;
    QString text;
    int dpiX = 96;
    int dpiY = 96;

    QString key() const
    {
        // QFont::key() leaves out some of what changes how a text is laid out and drawn.
        const QList<qreal> numbers{qreal(font.hintingPreference()),
                                   qreal(font.styleStrategy()),
                                   font.letterSpacing(),
                                   qreal(font.letterSpacingType()),
                                   font.wordSpacing(),
                                   qreal(font.stretch()),
                                   qreal(font.capitalization()),
                                   qreal(font.kerning()),
                                   qreal(dpiX),
                                   qreal(dpiY),
                                   qreal(area.width()),
                                   qreal(area.height()),
                                   qreal(box.x() - area.x()),
                                   qreal(box.y() - area.y()),
                                   qreal(box.width()),
                                   qreal(box.height()),
                                   qreal(flags),
                                   qreal(color.rgba())};
        QStringList parts{text, font.key()};
        for (const qreal number : numbers)
            parts << QString::number(number, 'g', 17);
        return parts.join(QLatin1Char('|'));
    }

    // The text's ink on a transparent picture, and where that lies in the area: drawn over any
    // ground it gives the pixels QPainter::drawText gives there (the transparent rest draws nothing).
    struct Ink
    {
        QImage picture;
        QPoint offset;
    };
    Ink paintInk() const
    {
        const QImage whole = paint();
        int left = whole.width(), top = whole.height(), right = -1, bottom = -1;
        for (int y = 0; y < whole.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return {};
        const QRect inked(QPoint(left, top), QPoint(right, bottom));
        return {whole.copy(inked), inked.topLeft()};
    }

    QImage paint() const
    {
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.setDotsPerMeterX(qRound(dpiX / 0.0254));
        picture.setDotsPerMeterY(qRound(dpiY / 0.0254));
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawTextDirectly(painter, box.translated(-area.topLeft()), font, flags, color, text);
        painter.end();
        return picture;
    }
};

struct KeptTexts
{
    QMutex mutex;
    QHash<QString, TextPicture::Ink> pictures;
};

KeptTexts &keptTexts()
{
    static KeptTexts kept;
    return kept;
}

// The picture painted on a thread started for it: its fonts, faces and hinting state are new.
TextPicture::Ink paintOnFreshThread(const TextPicture &text)
{
    TextPicture::Ink picture;
    std::unique_ptr<QThread> thread(QThread::create([&] { picture = text.paintInk(); }));
    thread->start();
    thread->wait();
    return picture;
}

TextPicture::Ink inkOf(const TextPicture &text)
{
    const QString key = text.key();
    KeptTexts &kept = keptTexts();
    {
        QMutexLocker lock(&kept.mutex);
        const auto found = kept.pictures.constFind(key);
        if (found != kept.pictures.constEnd())
            return *found;
    }
    const TextPicture::Ink picture = paintOnFreshThread(text);
    QMutexLocker lock(&kept.mutex);
    if (kept.pictures.size() >= kKeptTexts)
        kept.pictures.clear();
    kept.pictures.insert(key, picture);
    return picture;
}

bool wholePixelTranslation(const QTransform &transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx())
        && transform.dy() == std::round(transform.dy());
}

} // namespace

bool drawnAsOutlines(const QFont &font, int dpiY)
{
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY / 72.0;
    return pixels >= kOutlinePixels;
}

void drawLabelTextLine(QPainter &painter, const QRect &area, const QRect &box, const QFont &font, int flags,
                       const QColor &color, const QString &text)
{
    const QPaintDevice *device = painter.device();
    if (text.isEmpty() || !device || !drawnAsOutlines(font, device->logicalDpiY()) || device->devicePixelRatioF() != 1.0
        || !wholePixelTranslation(painter.deviceTransform())) {
        painter.save();
        drawTextDirectly(painter, box, font, flags, color, text);
        painter.restore();
        return;
    }
    const TextPicture picture{area, box, font, flags, color, text, device->logicalDpiX(), device->logicalDpiY()};
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const TextPicture::Ink ink = inkOf(picture);
    if (!ink.picture.isNull())
        painter.drawImage(area.topLeft() + ink.offset, ink.picture);
    painter.restore();
}
