#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// This process's environment in the locale of a test that reads zentavo-batch's texts in one
// language: LANG=en_US.UTF-8 for English, LANG=zh_CN.UTF-8 for Chinese, and none of the variables
// that outrank LANG (LC_ALL, LC_MESSAGES, LANGUAGE; CTest runs the tests under LC_ALL=C.UTF-8).
// The program picks its language from the variables, so neither locale need be generated.
QProcessEnvironment englishEnvironment();
QProcessEnvironment chineseEnvironment();

// zentavo-batch as another process of a station whose home is `home`: its own settings, default
// record and journal there, no display, no registry from the environment, in English.
QProcessEnvironment batchEnvironment(const QString &home);

struct BatchProcessRun
{
    int status = -1; // -1: it did not finish within two minutes, or crashed
    QString out;
    QString err;
};

// Runs `program` (the zentavo-batch under test) with `arguments` in that environment.
BatchProcessRun runBatchProcess(const QString &program, const QString &home, const QStringList &arguments);
