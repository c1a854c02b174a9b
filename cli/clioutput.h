#pragma once

#include <QString>

#include <cstdio>

// What the command line says goes out through these, its texts through UiText::tr like the
// window's: Chinese, or English on an English locale.

// Writes message to `to` in the terminal's encoding, at once.
void cliPrint(FILE *to, const QString &message);
// One line on standard error, led by the program's name.
void cliSay(const QString &message);
