/*
 * Resolves the picture root afresh on each call; the fallback needs an existing QCoreApplication.
 */
#include "labels/batchtuning.h"

#include <QCoreApplication>

QString BatchTuning::pictureRootInUse() const
{
    return pictureRoot.isEmpty() ? QCoreApplication::applicationDirPath() : pictureRoot;
}
