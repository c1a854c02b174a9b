// The settings file merges as QSettings does: what one program set or removed goes onto the file
// as another left it, and a file it cannot read is not rewritten.
#include "generation/settingsfile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void changesGoOntoTheFileAsItIsNow();
    void unchangedSettingsWriteNothing();
    void unreadableFileIsNotRewritten();
};

void TestSettingsFile::changesGoOntoTheFileAsItIsNow()
{
    QTemporaryDir dir;
    // A first start: the settings' folder is not there yet.
    const QString path = dir.filePath(QStringLiteral(".config/zentavo/zentavo.ini"));
    {
        SettingsFile first(path);
        first.values().setValue(QStringLiteral("form/url"), QStringLiteral("http://a.example/"));
        first.values().setValue(QStringLiteral("form/devices"), 3);
        first.values().setValue(QStringLiteral("recent/urls"), QStringList{"http://b.example/"});
        QCOMPARE(first.save(), QString());
    }

    SettingsFile window(path);
    QCOMPARE(window.values().value(QStringLiteral("form/devices")).toInt(), 3);
    // Meanwhile another program (or the user) sets the record's connection and a device count.
    {
        SettingsFile other(path);
        other.values().setValue(QStringLiteral("registry"), QStringLiteral("postgresql://db/labels"));
        other.values().setValue(QStringLiteral("form/devices"), 7);
        QCOMPARE(other.save(), QString());
    }
    window.values().setValue(QStringLiteral("form/url"), QStringLiteral("http://c.example/"));
    window.values().remove(QStringLiteral("recent"));
    QCOMPARE(window.save(), QString());

    const QSettings stored(path, QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("form/url")).toString(), QStringLiteral("http://c.example/"));
    QCOMPARE(stored.value(QStringLiteral("form/devices")).toInt(), 7);
    QCOMPARE(stored.value(QStringLiteral("registry")).toString(), QStringLiteral("postgresql://db/labels"));
    QVERIFY(!stored.contains(QStringLiteral("recent/urls")));
    // The window's values are the file's after the save.
    QCOMPARE(window.values().value(QStringLiteral("registry")).toString(), QStringLiteral("postgresql://db/labels"));
}

void TestSettingsFile::unchangedSettingsWriteNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    {
        SettingsFile none(path);
        QCOMPARE(none.save(), QString());
    }
    QVERIFY(!QFile::exists(path));
}

void TestSettingsFile::unreadableFileIsNotRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    const QByteArray garbage("[form\nurl=\"http://a.example/\n\x01\x02 not settings");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    SettingsFile settings(path);
    settings.values().setValue(QStringLiteral("form/url"), QStringLiteral("http://c.example/"));
    const QString failure = settings.save();
    QVERIFY2(failure.contains(path), qPrintable(failure));
    QCOMPARE(readAll(path), garbage);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
