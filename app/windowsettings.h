#pragma once

#include "generation/errorcorrection.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class SettingsFile;
struct MainWindowUi;

// The form's values that the window keeps from one start to the next: every field of the settings
// box and the number font (empty: the labels' own fonts, each its size).
struct FormValues
{
    QString urlPrefix;
    int startNumber = 0;
    int idByte = 0;
    QString separator;
    int portCount = 0;
    int deviceCount = 0;
    bool decimalPart = false;
    bool portNumbers = false;
    bool tower = false;
    QString vendorCode;
    QString company;
    bool savePictures = false;
    bool borderless = false;
    bool autoSize = false;
    bool ffLine = false;
    bool ffTail = false;
    QString numberFont; // QFont::toString(), or empty

    // The values the form shows now; numberFont as given (the form cannot tell a chosen font).
    static FormValues read(const MainWindowUi &ui, const QString &numberFont);
    // Puts the values on the form, through the widgets' own signals, so that the labels follow.
    void apply(MainWindowUi &ui) const;
};

// The window's settings file: the user's ~/.config/zentavo/zentavo.ini (where the record of issued
// numbers' `registry` key lives too), or a file given to the window. Each group holds one kind:
//   [form]     the form's values at the last completed batch or when the window was closed
//   [recent]   urls: the URL prefixes the operator typed, newest first
//   [folders]  pictures: the folder chosen for the pictures (empty: beside the program, else the
//              user's pictures folder); list: the folder of the last saved list or PDF
//   [symbol]   errorCorrection: the QR symbols' error-correction level, L, M, Q or H (L if none)
// Keys added later go into these groups, or a group of their own.
class WindowSettings
{
public:
    explicit WindowSettings(const QString &file = userFile());
    ~WindowSettings();

    // The user's settings file.
    static QString userFile();
    QString fileName() const;

    // The stored form values over `defaults`; false (and `defaults` unchanged) when none are stored.
    bool loadForm(FormValues &values) const;
    void saveForm(const FormValues &values);
    // Forgets the form's values, the chosen pictures' folder and the level: the next start shows the
    // start values.
    void forgetForm();

    // Typed URL prefixes, newest first, at most kRecentUrls; a preset is not kept.
    static constexpr int kRecentUrls = 8;
    QStringList recentUrls() const;
    void addRecentUrl(const QString &url, const QStringList &presets);

    QString pictureFolder() const;
    void setPictureFolder(const QString &folder);
    QString listFolder() const;
    void setListFolder(const QString &folder);

    // The level the menu chose; L when none is stored or the stored one is no level.
    ErrorCorrection errorCorrection() const;
    void setErrorCorrection(ErrorCorrection level);

    // Writes what is set to the file now, by the program's rule for its files (a device or a pipe
    // there is left alone, a full disk is said as such on the debug channel); false when it could
    // not be written.
    bool sync();

private:
    std::unique_ptr<SettingsFile> m_file;
};
