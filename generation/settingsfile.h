#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class QSettings;

// A settings file (INI) written under the program's one rule for its files (outputfile.h): onto a
// regular file or a new name only, through a symbolic link into the file it leads to, whole or not
// at all, a failure said in plain words. QSettings alone would put a new file in place of a device
// or a pipe (and hang reading the pipe), and say only "AccessError": here it works on a private
// copy, and save() writes the copy's bytes to the file by the rule.
//
// As QSettings does, save() merges: what was set or removed here since the file was read goes onto
// the file as it is now, so that a key another program (or the user, by hand) changed meanwhile
// stays changed.
class SettingsFile
{
public:
    // Reads the file at `path` when it is a regular file; anything else there is not read and the
    // values start empty.
    explicit SettingsFile(const QString &path);
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    const QString &path() const { return m_path; }
    // The values, as QSettings keeps them (groups, arrays, types); valid until the next save().
    QSettings &values();

    // Writes what was set or removed to the file: empty when done (or when nothing changed), else
    // why not (the file is as it was).
    QString save();

private:
    using Values = QMap<QString, QVariant>;
    void load(const QByteArray &stored);
    Values current() const;

    QString m_path;
    QTemporaryDir m_copyFolder;
    std::unique_ptr<QSettings> m_values;
    Values m_loaded;           // as the file held them when read or last saved
    bool m_unreadable = false; // the file is there but is no settings file QSettings can read
};
