#pragma once

#include "labels/fittinglabel.h"

class QFrame;
class QRWidget;
class QWidget;

// The two label canvases and their parts: the templates of every label picture. The window's
// form builds them in its label box; a front end without the window builds them in a hidden
// LabelCanvasHost. The record only points at the widgets, which their parent owns; each field
// bears its widget's object name.
struct LabelCanvases
{
    // Framed label, 631 x 401: a 2 x 2 table of port number, QR code, company name and printed
    // number.
    QWidget *widget_print = nullptr;
    QRWidget *widget_qr = nullptr;
    QFrame *line_4 = nullptr;
    QFrame *line_5 = nullptr;
    QFrame *line_6 = nullptr;
    QFrame *line_7 = nullptr;
    QFrame *line_8 = nullptr;
    QFrame *line_9 = nullptr;
    FittingLabel *label_num = nullptr;
    FittingLabel *label_name = nullptr;
    FittingLabel *label_phyid = nullptr;

    // Borderless label, 301 x 351: the QR code above the bare printed number.
    QWidget *widget_print_2 = nullptr;
    QRWidget *widget_qr_2 = nullptr;
    FittingLabel *label_phyid_2 = nullptr;

    // Creates both canvases at (10, 30) in `parent`, framed first, each part in the order of the
    // fields above, with its place, size, font and style; texts are the caller's. Both stay shown.
    static LabelCanvases build(QWidget *parent);
};

// The number labels of both layouts print the same number, so they share its font and its
// scaling (the form's 编号大小自适应). The switch also fits every text of the labels (number,
// port number and company name) into its box: see FittingLabel.
void setNumberScaling(const LabelCanvases &canvases, bool scaled);
