/*
 * Turns messages into bytes of the local encoding and flushes them to their stream at once.
 */
#include "cli/clioutput.h"

#include <QByteArray>

void cliPrint(FILE *to, const QString &message)
{
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

void cliSay(const QString &message)
{
    cliPrint(stderr, QStringLiteral("zentavo-batch: %1\n").arg(message));
}
