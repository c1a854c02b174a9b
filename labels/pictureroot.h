#pragma once

#include <QString>
#include <QStringList>

// Where a batch's "二维码/<number>/" picture folders go. Beside the executable whenever that can
// be written; an installed copy usually cannot be, so then the user's pictures folder, then the
// home folder, with the same layout below it.
struct PictureRootChoice
{
    QString root;          // the folder under which "二维码" is used; empty when none can be written
    bool fallback = false; // not the first candidate: the operator must be told where they went
    QString message;       // for the operator when no candidate can be written, naming each folder
};

// The application directory, the user's pictures folder and the home folder, in that order.
QStringList defaultPictureRoots();

// The first candidate whose "二维码" folder exists or can be made and takes a new file. The test
// is a real write (a probe file that is removed again): as root, permission bits say nothing.
PictureRootChoice choosePictureRoot(const QStringList &candidates = defaultPictureRoots());

// Why `folder` cannot be made, in the operator's words: the first part of its path that is in the
// way (a file where a folder must be), or the deepest existing folder that cannot be written.
QString folderNotWritableReason(const QString &folder);
