/*
 * Works out the platform and checks the environment for it, using plain C calls and environment
 * variables where no application object exists yet. The name from requestedPlatform() is meant for
 * displayMissing(), and provideRuntimeFolder() sets its variable for this process and its
 * children.
 */
#include "labels/platformchoice.h"

#include "generation/uitext.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString requestedPlatform(int argc, char **argv)
{
    // Stops one short of the end, so a trailing "-platform" without a value is passed over and the
    // environment decides.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
}

bool displayMissing(const QString &platform)
{
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // A platform name may carry options after a colon ("xcb:foo").
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    // With no platform named, either kind of display is enough.
    if (name.isEmpty())
        return !x11 && !wayland;
    if (name == QLatin1String("xcb"))
        return !x11;
    if (name.startsWith(QLatin1String("wayland")))
        return !wayland;
    // Other platforms, such as offscreen, are not held up for want of a display.
    return false;
}

QString missingDisplayMessage(const QString &program)
{
    return UiText::tr("%1: 无法连接显示器（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；"
                      "请在桌面上运行，或设置 QT_QPA_PLATFORM=offscreen")
        .arg(program);
}

void provideRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const struct passwd *user = getpwuid(geteuid());
    if (!user)
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray(user->pw_name);
    // A folder left by an earlier run gives EEXIST and goes on to the checks below.
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat info;
    // lstat() looks at the entry itself, so a symbolic link does not count as a folder. The
    // permission bits must be exactly 0700: a folder with 0755 is left alone.
    if (lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()
        || (info.st_mode & 0777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
#endif
}
