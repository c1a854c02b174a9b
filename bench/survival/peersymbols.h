#pragma once

#include <QString>
#include <QVector>

// Another encoder's QR symbol of a text: its modules, taken from the encoder's own text output, so
// that every symbol is drawn onto the page the same way whoever chose its modules.
struct ModuleMatrix
{
    int width = 0; // modules per side; 0: the encoder gave none
    QVector<bool> dark;

    bool isDark(int row, int column) const { return dark.at(row * width + column); }
};

// `qrencode -l LEVEL -t ASCII -m 0`, the text on standard input.
ModuleMatrix qrencodeSymbol(const QString &text, QChar level, QString *error);
// `zint -b QRCODE --secure=N --dump` (N 1 to 4 for L, M, Q, H), the text as its data.
ModuleMatrix zintSymbol(const QString &text, QChar level, QString *error);

// How the symbols are laid on their pages. The defaults are the labels' module size for the
// symbol's width (whole pixels of the labels' 280-pixel symbol area at 300 dpi) in a quiet zone
// of four modules; the others try what a label could change: its white border, modules of whole
// printer dots, a symbol that fills more of its area.
struct SymbolPageLayout
{
    int quietZoneModules = 4;
    // When above 0, the module edge rounded to whole dots of a printer of this resolution, and the
    // symbol placed on its dots (the page a whole number of dots).
    double printerDpi = 0;
    // The module edge times this, before any rounding to dots.
    double moduleScale = 1.0;
};

// A PDF with one symbol per page, each in its quiet zone, the page exactly that square.
bool writeSymbolPages(const QString &path, const QVector<ModuleMatrix> &symbols, const SymbolPageLayout &layout,
                      QString *error);
