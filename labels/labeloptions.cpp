/*
 * Resolves a batch's picture root, falling back to the executable's own folder when none is set.
 */
#include "labels/labeloptions.h"

#include <QCoreApplication>

QString BatchTuning::pictureRootInUse() const
{
    return pictureRoot.isEmpty() ? QCoreApplication::applicationDirPath() : pictureRoot;
}
