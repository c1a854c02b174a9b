#pragma once

#include "labels/fittinglabel.h"

class QFrame;
class QRWidget;
class QWidget;

// The framed label, 631 x 401: a 2 x 2 table of port number, QR code, company name and printed
// number, drawn with six lines.
struct FramedCanvas
{
    QWidget *canvas = nullptr;
    QRWidget *symbol = nullptr;
    QFrame *topLine = nullptr;
    QFrame *leftLine = nullptr;
    QFrame *bottomLine = nullptr;
    QFrame *rightLine = nullptr;
    QFrame *rowLine = nullptr;    // between the upper and the lower row
    QFrame *columnLine = nullptr; // between the left and the right column
    FittingLabel *portNumber = nullptr;
    FittingLabel *companyName = nullptr;
    FittingLabel *deviceNumber = nullptr; // "编号:" and the printed number
};

// The borderless label, 301 x 351: the QR code above the bare printed number.
struct BorderlessCanvas
{
    QWidget *canvas = nullptr;
    QRWidget *symbol = nullptr;
    FittingLabel *deviceNumber = nullptr;
};

// The two label canvases and their parts: the templates of every label picture. The window's
// form builds them in its label box; a front end without the window builds them in a hidden
// LabelCanvasHost. The record only points at the widgets, which their parent owns; the widgets
// keep the object names the form gave them.
struct LabelCanvases
{
    FramedCanvas framed;
    BorderlessCanvas borderless;

    // Creates both canvases at (10, 30) in `parent`, framed first, each part in the order of the
    // fields above, with its place, size, font and style; texts are the caller's. Both stay shown.
    static LabelCanvases build(QWidget *parent);
};

// The number labels of both layouts print the same number, so they share its font and its
// scaling (the form's 编号大小自适应). The switch also fits every text of the labels (number,
// port number and company name) into its box: see FittingLabel.
void setNumberScaling(const LabelCanvases &canvases, bool scaled);
