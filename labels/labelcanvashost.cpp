#include "labels/labelcanvashost.h"

#include <QFont>

LabelCanvasHost::LabelCanvasHost()
{
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(800, 500);
    QFont windowFont;
    windowFont.setPointSize(12);
    setFont(windowFont);
    // In the window the canvases sit in the label box, whose font sets a normal weight.
    QWidget *box = new QWidget(this);
    box->setGeometry(0, 0, 800, 500);
    QFont boxFont;
    boxFont.setBold(false);
    boxFont.setWeight(QFont::Normal);
    box->setFont(boxFont);
    m_canvases = LabelCanvases::build(box);
    // As the window starts: 编号大小自适应 checked, so a text wider than its label is shrunk.
    setNumberScaling(m_canvases, true);
    show();
}
