#include "labels/labelcanvases.h"

#include "labels/batchpictures.h"
#include "labels/fittinglabel.h"
#include "labels/labelfonts.h"

#include "labels/qrwidget.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

// The label canvases are white pictures; their frame lines let that white show through.
const char canvasStyle[] = "background-color: rgb(255, 255, 255);";
const char lineStyle[] = "background-color: rgba(255, 255, 255, 0);";

// Label fonts set family, size and weight only; everything else comes from the parent's font.
QFont labelFont(const char *family, int pointSize)
{
    QFont font;
    font.setFamily(QString::fromUtf8(family));
    font.setPointSize(pointSize);
    font.setBold(false);
    font.setWeight(QFont::Normal);
    // The pictures' texts come out the same on every screen: a scaled screen drops hinting
    // unless the font asks for it, so they ask for the light hinting that Debian gives by default.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QWidget *makeCanvas(QWidget *parent, const char *name, const QRect &geometry)
{
    QWidget *canvas = new QWidget(parent);
    canvas->setObjectName(QString::fromUtf8(name));
    canvas->setGeometry(geometry);
    canvas->setEnabled(true);
    canvas->setStyleSheet(QString::fromUtf8(canvasStyle));
    return canvas;
}

QRWidget *makeSymbol(QWidget *canvas, const char *name, const QRect &geometry)
{
    QRWidget *symbol = new QRWidget(canvas);
    symbol->setObjectName(QString::fromUtf8(name));
    symbol->setGeometry(geometry);
    return symbol;
}

// A 2-pixel black line through the middle of the frame's rectangle, along its long side.
QFrame *makeLine(QWidget *canvas, const char *name, const QRect &geometry, QFrame::Shape shape)
{
    QFrame *line = new QFrame(canvas);
    line->setObjectName(QString::fromUtf8(name));
    line->setGeometry(geometry);
    line->setStyleSheet(QString::fromUtf8(lineStyle));
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    line->setMidLineWidth(0);
    line->setFrameShape(shape);
    return line;
}

FittingLabel *makeText(QWidget *canvas, const char *name, const QRect &geometry, const QFont &font)
{
    FittingLabel *label = new FittingLabel(canvas);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

LabelCanvases LabelCanvases::build(QWidget *parent)
{
    // The label fonts resolve the same wherever the canvases are built.
    installLabelFontSubstitutes();
    // Each widget keeps the object name the form gave it: the window's tests find them by it.
    LabelCanvases c;
    c.framed.canvas = makeCanvas(parent, "widget_print", QRect(10, 30, 631, 401));
    c.framed.symbol = makeSymbol(c.framed.canvas, "widget_qr", QRect(330, 20, 280, 280));
    // The top line starts at x 9, the other horizontal lines at 10.
    c.framed.topLine = makeLine(c.framed.canvas, "line_4", QRect(9, 0, 612, 20), QFrame::HLine);
    c.framed.leftLine = makeLine(c.framed.canvas, "line_5", QRect(0, 10, 21, 381), QFrame::VLine);
    c.framed.bottomLine = makeLine(c.framed.canvas, "line_6", QRect(10, 380, 611, 20), QFrame::HLine);
    c.framed.rightLine = makeLine(c.framed.canvas, "line_7", QRect(610, 10, 21, 381), QFrame::VLine);
    c.framed.rowLine = makeLine(c.framed.canvas, "line_8", QRect(10, 300, 611, 20), QFrame::HLine);
    c.framed.columnLine = makeLine(c.framed.canvas, "line_9", QRect(306, 10, 21, 381), QFrame::VLine);
    c.framed.portNumber = makeText(c.framed.canvas, "label_num", QRect(20, 20, 280, 280), labelFont("Arial", 180));
    c.framed.companyName =
        makeText(c.framed.canvas, "label_name", QRect(20, 320, 281, 61), labelFont("Inziu Iosevka SC", 28));
    c.framed.deviceNumber = makeText(c.framed.canvas, "label_phyid", QRect(330, 320, 281, 61), labelFont("幼圆", 28));

    c.borderless.canvas = makeCanvas(parent, "widget_print_2", QRect(10, 30, 301, 351));
    c.borderless.symbol = makeSymbol(c.borderless.canvas, "widget_qr_2", QRect(10, 10, 280, 280));
    c.borderless.deviceNumber =
        makeText(c.borderless.canvas, "label_phyid_2", QRect(10, 290, 281, 51), labelFont("幼圆", 40));
    // What a batch's first pictures would otherwise wait for, done once the event loop first runs.
    QTimer::singleShot(0, c.borderless.canvas, [c] { BatchPictures::warmUpThisThread(c); });
    return c;
}

void setNumberScaling(const LabelCanvases &canvases, bool scaled)
{
    canvases.framed.deviceNumber->setScaledContents(scaled);
    canvases.borderless.deviceNumber->setScaledContents(scaled);
    for (FittingLabel *label : {canvases.framed.portNumber, canvases.framed.companyName, canvases.framed.deviceNumber,
                                canvases.borderless.deviceNumber})
        label->setFitting(scaled);
}
