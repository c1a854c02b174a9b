// What the window keeps from one start to the next (WindowSettings): the form's values, the typed
// URL prefixes, the number font, the folders and the symbols' error-correction level; and 恢复默认值,
// which goes back to the values the form is built with.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "app/windowsettings.h"
#include "generation/uitext.h"
#include "generation/urlpresets.h"
#include "labels/fittinglabel.h"
#include "labels/pictureroot.h"
#include "labels/qrwidget.h"
#include "labels/symbollevel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSpinBox>

void MainWindow::loadSettings()
{
    m_startValues.reset(new FormValues(FormValues::read(*ui, QString())));
    m_startNumberFont = ui->label_phyid->font();
    m_startNumberFont2 = ui->label_phyid_2->font();
    showRecentUrls();
    FormValues stored = *m_startValues;
    if (m_settings->loadForm(stored)) {
        stored.apply(*ui);
        m_numberFont = stored.numberFont;
    }
    m_errorCorrection = m_settings->errorCorrection();
    showErrorCorrection();
}

void MainWindow::saveSettings()
{
    const FormValues values = FormValues::read(*ui, m_numberFont);
    m_settings->saveForm(values);
    m_settings->addRecentUrl(values.urlPrefix, urlpresets::presetTexts());
    m_settings->sync();
}

void MainWindow::showRecentUrls()
{
    // The presets first, as the form lists them, then the prefixes typed lately; the text in the
    // box stays as it is.
    const QString current = ui->combo_url->currentText();
    const QStringList presets = urlpresets::presetTexts();
    while (ui->combo_url->count() > presets.size())
        ui->combo_url->removeItem(ui->combo_url->count() - 1);
    for (const QString &url : m_settings->recentUrls())
        ui->combo_url->addItem(url);
    const int index = ui->combo_url->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        ui->combo_url->setCurrentIndex(index);
    else
        ui->combo_url->setEditText(current);
}

void MainWindow::batchCompleted(const BatchSettings &settings)
{
    // The next batch starts after this one, so that 开始生成 does not ask about numbers just issued.
    const qint64 next = qint64(settings.startNumber) + settings.deviceCount;
    if (settings.deviceCount > 0 && next <= ui->spin_start_value->maximum())
        ui->spin_start_value->setValue(int(next));
    saveSettings();
    showRecentUrls();
}

void MainWindow::restoreStartValues()
{
    m_startValues->apply(*ui);
    ui->label_phyid->setFont(m_startNumberFont);
    ui->label_phyid_2->setFont(m_startNumberFont2);
    m_numberFont.clear();
    m_settings->forgetForm();
    m_settings->sync();
    m_errorCorrection = ErrorCorrection::L;
    showErrorCorrection();
}

void MainWindow::chooseErrorCorrection(ErrorCorrection level)
{
    m_errorCorrection = level;
    m_settings->setErrorCorrection(level);
    m_settings->sync();
    showErrorCorrection();
}

void MainWindow::showErrorCorrection()
{
    const QString name = QStringLiteral("action_ecc_") + errorCorrectionLetter(m_errorCorrection);
    if (QAction *entry = findChild<QAction *>(name))
        entry->setChecked(true);
    ui->widget_qr->setErrorCorrection(qrLevelOf(m_errorCorrection));
    ui->widget_qr_2->setErrorCorrection(qrLevelOf(m_errorCorrection));
}

QString MainWindow::settingsFile() const
{
    return m_settings->fileName();
}

QStringList MainWindow::pictureRootCandidates() const
{
    const QString chosen = m_settings->pictureFolder();
    // The operator's folder or nothing: a batch does not go elsewhere unasked.
    return chosen.isEmpty() ? defaultPictureRoots() : QStringList{chosen};
}

PictureRootChoice MainWindow::choosePictureRootInUse() const
{
    return choosePictureRoot(pictureRootCandidates());
}

QString MainWindow::outputFolder() const
{
    const QString folder = m_settings->listFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void MainWindow::rememberOutputFolder(const QString &savedFile)
{
    m_settings->setListFolder(QFileInfo(savedFile).absolutePath());
    m_settings->sync();
}
