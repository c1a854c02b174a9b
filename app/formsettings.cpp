/*
 * Copies the form's widget values into plain structs that later edits of the form do not change.
 */
#include "app/formsettings.h"

#include "app/mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

// errorCorrection is not read here: it is the menu's choice, and MainWindow::formSettings() adds
// it.
BatchSettings readBatchSettings(const MainWindowUi &ui)
{
    BatchSettings s;
    s.portCount = ui.spin_endpoints->value();
    s.deviceCount = ui.spin_devs->value();
    s.startNumber = ui.spin_start_value->value();
    s.idByte = ui.spin_be->value();
    s.urlPrefix = ui.combo_url->currentText();
    s.separator = ui.combo_pin->currentText();
    s.vendorCode = ui.combo_vmk->currentText();
    s.decimalPart = ui.check_dec->isChecked();
    s.portCodes = ui.check_num->isChecked();
    s.tower = ui.check_vmkj->isChecked();
    s.ffLine = ui.check_ff_data->isChecked();
    s.ffTail = ui.check_ff_qr->isChecked();
    return s;
}

LabelOptions readLabelOptions(const MainWindowUi &ui)
{
    LabelOptions o;
    // This box and the next also set portCodes and ffTail in readBatchSettings(), so each switches
    // a label option and a batch setting together.
    o.decimalSuffix = ui.check_num->isChecked();
    o.hexSuffix = ui.check_ff_qr->isChecked();
    o.borderless = ui.check_velmar_use->isChecked();
    o.savePictures = ui.check_save_qr->isChecked();
    return o;
}
