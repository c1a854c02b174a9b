#pragma once

#include "generation/batchcomposer.h"

#include <QString>

// Everything one label call puts on the labels and on disk, worked out from
// the call and the form's switches, so that the window only copies it into
// its widgets.
struct LabelTexts
{
    QString portSuffix; // appended to the printed number (and, for showLabel, to the file name)
    QString portText;   // label_num
    QString phyid;      // label_phyid, framed label: "编号:" + number + suffix
    QString phyid2;     // label_phyid_2, borderless label: number + suffix
    QString folder;     // export folder of the picture
    QString filePath;   // picture file inside folder
};

// showLabel: "%02d" of port when check_num is checked; showLabelHex: "%02x" of
// port when check_ff_qr is checked; otherwise empty. suffixOn is that switch.
QString labelPortSuffix(LabelKind kind, int port, bool suffixOn);

// pictureRoot + "/二维码/" + number: one folder per printed number.
QString labelFolder(const QString &pictureRoot, const QString &number);

LabelTexts labelTexts(LabelKind kind, const QString &number, int port, bool suffixOn,
                      const QString &pictureRoot);
