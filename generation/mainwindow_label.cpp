/*
 * Fills the form's label widgets for one code, with decimal or hex texts, then has the batch
 * export the canvas if pictures are wanted. Options and picture root come from the batch while
 * there is one, otherwise from the window itself.
 */
#include "mainwindow.h"

#include "batchrun.h"
#include "labelnaming.h"
#include "mainwindowui.h"

#include "qrwidget.h"

#include <QLabel>

// Both operations put one code on the label in use; when pictures are saved, the batch in hand
// writes the label's canvas.

void MainWindow::showLabel(QString code, QString number, int port)
{
    const LabelOptions options = m_batch ? m_batch->options() : readLabelOptions(*ui);
    const LabelTexts texts = labelTexts(LabelKind::Decimal, number, port, options.decimalSuffix,
                                        m_batch ? m_batch->pictureRoot() : pictureRoot());
    // While the batch defers the framed label, its code and port text go to the batch and these
    // two widgets are not touched here.
    if (m_batch && m_batch->defersFramedLabel()) {
        m_batch->deferFramedCode(code);
        m_batch->deferFramedPortText(texts.portText);
    } else {
        ui->widget_qr->setString(code);
        ui->label_num->setText(texts.portText);
    }
    // The framed code and port text were handled above even for a borderless label; this choice
    // adds the second code widget and decides which phyid text is filled.
    if (options.borderless) {
        ui->widget_qr_2->setString(code);
        ui->label_phyid_2->setText(texts.phyid2);
    } else {
        ui->label_phyid->setText(texts.phyid);
    }
    if (options.savePictures && m_batch) {
        QRWidget *qr = options.borderless ? ui->widget_qr_2 : ui->widget_qr;
        m_batch->exportLabel(options.borderless ? ui->widget_print_2 : ui->widget_print, qr->moduleCount(),
                             texts.folder, texts.filePath, code);
    }
}

void MainWindow::showLabelHex(QString code, QString number, int port)
{
    const LabelOptions options = m_batch ? m_batch->options() : readLabelOptions(*ui);
    const LabelTexts texts = labelTexts(LabelKind::Hex, number, port, options.hexSuffix,
                                        m_batch ? m_batch->pictureRoot() : pictureRoot());
    if (m_batch && m_batch->defersFramedLabel())
        m_batch->deferFramedPortText(texts.portText);
    else
        ui->label_num->setText(texts.portText);
    // Unlike showLabel, only the label in use gets the code: with borderless set, widget_qr keeps
    // its previous one.
    QRWidget *qr = options.borderless ? ui->widget_qr_2 : ui->widget_qr;
    qr->setString(code);
    if (options.borderless)
        ui->label_phyid_2->setText(texts.phyid2);
    else
        ui->label_phyid->setText(texts.phyid);
    // Runs after setString, because the module count is read from the widget just given this code.
    if (options.savePictures && m_batch) {
        m_batch->exportLabel(options.borderless ? ui->widget_print_2 : ui->widget_print, qr->moduleCount(),
                             texts.folder, texts.filePath, code);
    }
}
