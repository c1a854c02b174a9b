/*
 * Carries the form's values between the widgets, a plain value record and a settings file.
 * FormValues::read and apply copy between widgets and record; loadForm and saveForm copy between
 * record and the file's form group, and must use the same keys. Recent addresses, folders and the
 * error correction level have keys outside that group, so saving the form leaves them alone. The
 * setters work on the one QSettings object behind m_file, and sync asks for the file to be saved.
 */
#include "app/windowsettings.h"

#include "app/mainwindowui.h"
#include "labels/fittinglabel.h"
#include "pictures/textfit.h"

#include "generation/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVariant>

namespace {

// The text of an editable combo box: an item when it is one, else typed.
void setComboText(QComboBox *combo, const QString &text)
{
    // Choosing the item by index keeps the combo's current index in step with its text. A combo
    // that is not editable ignores setEditText and so keeps its current item when the text is not
    // in its list.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

const QString formGroup = QStringLiteral("form");

} // namespace

// The number font is passed in as text, since no input field holds it. It has to be in the form
// QFont::toString writes, because apply parses it with fromString.
FormValues FormValues::read(const MainWindowUi &ui, const QString &numberFont)
{
    FormValues v;
    v.urlPrefix = ui.combo_url->currentText();
    v.startNumber = ui.spin_start_value->value();
    v.idByte = ui.spin_be->value();
    v.separator = ui.combo_pin->currentText();
    v.portCount = ui.spin_endpoints->value();
    v.deviceCount = ui.spin_devs->value();
    v.decimalPart = ui.check_dec->isChecked();
    v.portNumbers = ui.check_num->isChecked();
    v.tower = ui.check_vmkj->isChecked();
    v.vendorCode = ui.combo_vmk->currentText();
    v.company = ui.edit_name->text();
    v.savePictures = ui.check_save_qr->isChecked();
    v.borderless = ui.check_velmar_use->isChecked();
    v.autoSize = ui.check_auto_size->isChecked();
    v.ffLine = ui.check_ff_data->isChecked();
    v.ffTail = ui.check_ff_qr->isChecked();
    v.numberFont = numberFont;
    return v;
}

// Spin boxes clamp a value outside their range, so reading the form back can give other numbers
// than the record held. Widgets whose value changes emit their signals during this call, and
// connected slots run before the later fields are set.
void FormValues::apply(MainWindowUi &ui) const
{
    setComboText(ui.combo_url, urlPrefix);
    ui.spin_start_value->setValue(startNumber);
    ui.spin_be->setValue(idByte);
    setComboText(ui.combo_pin, separator);
    ui.spin_endpoints->setValue(portCount);
    ui.spin_devs->setValue(deviceCount);
    ui.check_dec->setChecked(decimalPart);
    ui.check_num->setChecked(portNumbers);
    ui.check_vmkj->setChecked(tower);
    setComboText(ui.combo_vmk, vendorCode);
    ui.edit_name->setText(company);
    ui.check_save_qr->setChecked(savePictures);
    ui.check_velmar_use->setChecked(borderless);
    ui.check_auto_size->setChecked(autoSize);
    ui.check_ff_data->setChecked(ffLine);
    ui.check_ff_qr->setChecked(ffTail);
    // An empty text, or one QFont cannot parse, leaves both labels' fonts as they are. Otherwise
    // both get the same font, so the framed and the borderless label show the number alike.
    if (!numberFont.isEmpty()) {
        QFont font;
        if (font.fromString(numberFont)) {
            // A stored size no label holds (a file edited by hand) is bounded as the font dialog's is.
            font = boundedLabelFont(font);
            ui.label_phyid->setFont(font);
            ui.label_phyid_2->setFont(font);
        }
    }
}

WindowSettings::WindowSettings(const QString &file)
    : m_file(new SettingsFile(file))
{
}

WindowSettings::~WindowSettings()
{
    // What was set and not yet written goes to the file now, as QSettings would do.
    sync();
}

// The temporary QSettings serves only to work out where the platform keeps the user's ini file; no
// value is set through it.
QString WindowSettings::userFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zentavo"), QStringLiteral("zentavo"))
        .fileName();
}

QString WindowSettings::fileName() const
{
    return m_file->path();
}

// Returns false with v untouched when no form was ever saved. A missing key keeps the value v came
// in with, so the caller must fill v with its defaults first.
bool WindowSettings::loadForm(FormValues &v) const
{
    QSettings &s = m_file->values();
    if (!s.childGroups().contains(formGroup))
        return false;
    // The group is state of the shared QSettings object, so it must be ended before returning:
    // left open, a later "recent/urls" would be looked up as "form/recent/urls".
    s.beginGroup(formGroup);
    const auto text = [&](const char *key, QString &value) { value = s.value(QLatin1String(key), value).toString(); };
    // A stored text that is no integer, such as "abc", leaves the number as it was instead of
    // setting it to 0.
    const auto number = [&](const char *key, int &value) {
        bool ok = false;
        const int stored = s.value(QLatin1String(key), value).toInt(&ok);
        if (ok)
            value = stored;
    };
    // There is no such fallback for flags: QVariant reads a string as false only when it is empty,
    // "0" or "false", and any other text as true.
    const auto flag = [&](const char *key, bool &value) { value = s.value(QLatin1String(key), value).toBool(); };
    text("url", v.urlPrefix);
    number("start", v.startNumber);
    number("idByte", v.idByte);
    text("separator", v.separator);
    number("ports", v.portCount);
    number("devices", v.deviceCount);
    flag("decimalPart", v.decimalPart);
    flag("portNumbers", v.portNumbers);
    flag("tower", v.tower);
    text("vendor", v.vendorCode);
    text("company", v.company);
    flag("savePictures", v.savePictures);
    flag("borderless", v.borderless);
    flag("autoSize", v.autoSize);
    flag("ffLine", v.ffLine);
    flag("ffTail", v.ffTail);
    text("numberFont", v.numberFont);
    s.endGroup();
    return true;
}

// A new field needs the same key here and in loadForm, or its value is silently not restored.
void WindowSettings::saveForm(const FormValues &v)
{
    QSettings &s = m_file->values();
    s.beginGroup(formGroup);
    s.setValue(QStringLiteral("url"), v.urlPrefix);
    s.setValue(QStringLiteral("start"), v.startNumber);
    s.setValue(QStringLiteral("idByte"), v.idByte);
    s.setValue(QStringLiteral("separator"), v.separator);
    s.setValue(QStringLiteral("ports"), v.portCount);
    s.setValue(QStringLiteral("devices"), v.deviceCount);
    s.setValue(QStringLiteral("decimalPart"), v.decimalPart);
    s.setValue(QStringLiteral("portNumbers"), v.portNumbers);
    s.setValue(QStringLiteral("tower"), v.tower);
    s.setValue(QStringLiteral("vendor"), v.vendorCode);
    s.setValue(QStringLiteral("company"), v.company);
    s.setValue(QStringLiteral("savePictures"), v.savePictures);
    s.setValue(QStringLiteral("borderless"), v.borderless);
    s.setValue(QStringLiteral("autoSize"), v.autoSize);
    s.setValue(QStringLiteral("ffLine"), v.ffLine);
    s.setValue(QStringLiteral("ffTail"), v.ffTail);
    s.setValue(QStringLiteral("numberFont"), v.numberFont);
    s.endGroup();
}

// Removing the group drops every key under it. The picture folder and the error correction level
// lie outside it and are removed by name; the recent addresses and the list folder stay.
void WindowSettings::forgetForm()
{
    m_file->values().remove(formGroup);
    setPictureFolder(QString());
    m_file->values().remove(QStringLiteral("symbol/errorCorrection"));
}

QStringList WindowSettings::recentUrls() const
{
    return m_file->values().value(QStringLiteral("recent/urls")).toStringList().mid(0, kRecentUrls);
}

// Keeps the newest first and each address once: with a, b, c stored, adding b gives b, a, c. The
// cut to kRecentUrls then drops the oldest.
void WindowSettings::addRecentUrl(const QString &url, const QStringList &presets)
{
    if (url.isEmpty() || presets.contains(url))
        return;
    QStringList urls = recentUrls();
    urls.removeAll(url);
    urls.prepend(url);
    m_file->values().setValue(QStringLiteral("recent/urls"), QVariant(urls.mid(0, kRecentUrls)));
}

QString WindowSettings::pictureFolder() const
{
    return m_file->values().value(QStringLiteral("folders/pictures")).toString();
}

// An empty folder removes the key, which pictureFolder reads back as an empty string; forgetForm
// relies on this.
void WindowSettings::setPictureFolder(const QString &folder)
{
    if (folder.isEmpty())
        m_file->values().remove(QStringLiteral("folders/pictures"));
    else
        m_file->values().setValue(QStringLiteral("folders/pictures"), folder);
}

QString WindowSettings::listFolder() const
{
    return m_file->values().value(QStringLiteral("folders/list")).toString();
}

void WindowSettings::setListFolder(const QString &folder)
{
    m_file->values().setValue(QStringLiteral("folders/list"), folder);
}

ErrorCorrection WindowSettings::errorCorrection() const
{
    // L stands unless the stored letter sets another level.
    ErrorCorrection level = ErrorCorrection::L;
    errorCorrectionFromLetter(m_file->values().value(QStringLiteral("symbol/errorCorrection")).toString(), &level);
    return level;
}

void WindowSettings::setErrorCorrection(ErrorCorrection level)
{
    m_file->values().setValue(QStringLiteral("symbol/errorCorrection"), errorCorrectionLetter(level));
}

// An empty text from save means success. A failure is logged and returned as false; the destructor
// ignores the result, so a caller that must know of it has to call this itself beforehand.
bool WindowSettings::sync()
{
    const QString failure = m_file->save();
    if (!failure.isEmpty())
        qDebug().noquote() << failure;
    return failure.isEmpty();
}
