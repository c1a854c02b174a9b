#pragma once

#include "qr/qrsymbol.h"

#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
class QPaintEvent;

// Shows one code text as a QR symbol: black modules on a white ground that fills the widget,
// the symbol stretched over the whole area without quiet zone. The text is encoded once per
// setString; repaints reuse the stored symbol.
class QRWidget : public QWidget
{
    Q_OBJECT

public:
    // Starts out showing the symbol of "Hello QR Code".
    explicit QRWidget(QWidget *parent = nullptr);

    // Stores the text, encodes it anew (also when it equals the stored one) and asks for a
    // repaint. A text that cannot be encoded leaves the widget without symbol, painted white.
    void setString(QString text);
    QString string() const;
    // The error-correction level of the symbol: L at start. Setting another level encodes the
    // stored text anew at it and asks for a repaint.
    void setErrorCorrection(QrLevel level);
    QrLevel errorCorrection() const;
    // Modules per side of the symbol, 0 without symbol.
    int moduleCount() const;
    const QrSymbol &qrSymbol() const;

    // Four pixels per module; 50 x 50 without symbol.
    QSize sizeHint() const override;
    // One pixel per module; 50 x 50 without symbol.
    QSize minimumSizeHint() const override;

    // Fills the dark modules for a width x height area at the painter's origin.
    void paintQR(QPainter *painter, int width, int height);
    // Writes the symbol as a size x size one-bit image, the format chosen by the path's suffix.
    // False for a size below 1 or an empty path (nothing is written then) and when the save fails.
    bool saveImage(const QString &path, int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString codeText;
    QrLevel codeLevel = QrLevel::L;
    QrSymbol symbol;
};
