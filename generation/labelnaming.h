#pragma once

#include "generation/batchcomposer.h"

#include <QString>

// Everything one label call puts on the labels and on disk, worked out from
// the call and the form's switches, so that the window only copies it into
// its widgets.
struct LabelTexts
{
    QString portSuffix;       // appended to the printed number (and, for a decimal label, to the file name)
    QString portText;         // the framed label's port number
    QString framedNumber;     // the framed label's printed number: "编号:" + number + suffix
    QString borderlessNumber; // the borderless label's printed number: number + suffix
    QString folder;           // export folder of the picture
    QString filePath;         // picture file inside folder
};

// A decimal label: "%02d" of port when the port suffix of decimal labels is switched on; a hex
// label: "%02x" of port when the hex port suffix is switched on; otherwise empty. suffixOn is
// that switch.
QString labelPortSuffix(LabelKind kind, int port, bool suffixOn);

// pictureRoot + "/二维码/" + number: one folder per printed number.
QString labelFolder(const QString &pictureRoot, const QString &number);

LabelTexts labelTexts(LabelKind kind, const QString &number, int port, bool suffixOn, const QString &pictureRoot);
