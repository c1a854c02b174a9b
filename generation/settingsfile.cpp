#include "generation/settingsfile.h"

#include "generation/outputfile.h"
#include "generation/uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The bytes of the regular file at `path` (through its links), or none.
QByteArray storedBytes(const QString &path)
{
    const OutputPlace place = findOutputPlace(path);
    if (place.kind != OutputPlace::Regular)
        return QByteArray();
    QFile file(place.file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

SettingsFile::SettingsFile(const QString &path)
    : m_path(path)
{
    load(storedBytes(path));
}

SettingsFile::~SettingsFile() = default;

void SettingsFile::load(const QByteArray &stored)
{
    const QString copy = m_copyFolder.filePath(QStringLiteral("settings.ini"));
    m_values.reset();
    QFile::remove(copy);
    if (!stored.isEmpty())
        putBytes(copy, stored);
    m_values.reset(new QSettings(copy, QSettings::IniFormat));
    m_unreadable = m_values->status() == QSettings::FormatError;
    m_loaded = current();
}

SettingsFile::Values SettingsFile::current() const
{
    Values values;
    for (const QString &key : m_values->allKeys())
        values.insert(key, m_values->value(key));
    return values;
}

QSettings &SettingsFile::values()
{
    return *m_values;
}

QString SettingsFile::save()
{
    // QSettings leaves a file it cannot read as it is, rather than lose what is in it.
    if (m_unreadable)
        return UiText::tr("文件 %1 不是可以读懂的设置文件，为免丢失其中的内容，没有改写它。").arg(m_path);
    const Values now = current();
    if (now == m_loaded)
        return QString();

    // The file as it is now, with what changed here since it was read on top of it.
    const QString merged = m_copyFolder.filePath(QStringLiteral("merged.ini"));
    QFile::remove(merged);
    const QByteArray stored = storedBytes(m_path);
    QByteArray bytes;
    bool made = m_copyFolder.isValid() && (stored.isEmpty() || putBytes(merged, stored));
    if (made) {
        QSettings onto(merged, QSettings::IniFormat);
        if (onto.status() == QSettings::FormatError)
            return UiText::tr("文件 %1 不是可以读懂的设置文件，为免丢失其中的内容，没有改写它。").arg(m_path);
        for (auto it = m_loaded.cbegin(); it != m_loaded.cend(); ++it) {
            if (!now.contains(it.key()))
                onto.remove(it.key());
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (m_loaded.value(it.key()) != it.value() || !m_loaded.contains(it.key()))
                onto.setValue(it.key(), it.value());
        }
        onto.sync();
        made = onto.status() == QSettings::NoError;
        QFile file(merged);
        // Settings without a value leave no file: the file gets no bytes then.
        if (made && file.exists()) {
            made = file.open(QIODevice::ReadOnly);
            bytes = file.readAll();
        }
    }
    if (!made)
        return UiText::tr("设置无法整理成文件（临时文件夹 %1 无法写入），文件 %2 保持不变。")
            .arg(m_copyFolder.path(), m_path);

    // The folder is made as QSettings makes it (a first start has no ~/.config/zentavo yet).
    QDir().mkpath(QFileInfo(findOutputPlace(m_path).file).absolutePath());
    const QString failure = writeOutputFile(m_path, bytes);
    if (failure.isEmpty())
        load(bytes);
    return failure;
}
