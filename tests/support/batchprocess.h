#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// zentavo-batch as another process of a station whose home is `home`: its own settings, default
// record and journal there, no display, no registry from the environment.
QProcessEnvironment batchEnvironment(const QString &home);

struct BatchProcessRun
{
    int status = -1; // -1: it did not finish within two minutes, or crashed
    QString out;
    QString err;
};

// Runs `program` (the zentavo-batch under test) with `arguments` in that environment.
BatchProcessRun runBatchProcess(const QString &program, const QString &home, const QStringList &arguments);
