#pragma once

#include <QString>

#include <cstdio>

// The command line's own words are English, for scripts and logs; the batch's refusals and
// failures come in the window's words.
inline QString cliText(const char *source)
{
    return QString::fromUtf8(source);
}

// Writes message to `to` in the terminal's encoding, at once.
void cliPrint(FILE *to, const QString &message);
// One line on standard error, led by the program's name.
void cliSay(const QString &message);
