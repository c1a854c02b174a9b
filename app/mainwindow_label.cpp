#include "app/mainwindow.h"

#include "app/formsettings.h"

#include "app/mainwindowui.h"
#include "labels/labelpreview.h"

// Both operations put one code on the label in use, with the form's switches as they stand; a
// batch makes its labels through its own preview.

void MainWindow::showLabel(QString code, QString number, int port)
{
    LabelPreview preview(ui->labelCanvases(), readLabelOptions(*ui), m_tuning.pictureRootInUse());
    preview.show(LabelCall{LabelKind::Decimal, code, number, port});
    preview.settle();
}

void MainWindow::showLabelHex(QString code, QString number, int port)
{
    LabelPreview preview(ui->labelCanvases(), readLabelOptions(*ui), m_tuning.pictureRootInUse());
    preview.show(LabelCall{LabelKind::Hex, code, number, port});
    preview.settle();
}
