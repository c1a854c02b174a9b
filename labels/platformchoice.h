#pragma once

#include <QString>

// Which Qt platform a program starts on, decided before its application object exists: Qt aborts
// the whole process when the platform it is given cannot open its display.

// The platform asked for: the value of a "-platform" argument, else QT_QPA_PLATFORM; empty for
// Qt's default (xcb on this system).
QString requestedPlatform(int argc, char **argv);

// Whether `platform` (as requestedPlatform gives it) needs a display that is not there: the
// default or xcb without DISPLAY and WAYLAND_DISPLAY, wayland without WAYLAND_DISPLAY.
bool displayMissing(const QString &platform);

// One line for standard error when no display can be reached, naming the program, in the language
// of the translations installed (an application object is needed for them).
QString missingDisplayMessage(const QString &program);

// Where XDG_RUNTIME_DIR is not set (cron, a plain ssh session), names the folder Qt would take in
// its place, QDir::tempPath()/runtime-USER, made (private, 0700) when it is not there, so that Qt
// finds it set and says nothing on standard error. A folder of that name that is not the user's
// own and private is left alone: Qt then warns, as it should. Call before the application object.
void provideRuntimeFolder();
