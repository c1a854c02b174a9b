#pragma once

#include <QString>
#include <QVector>

#include <memory>

class QPainter;

// The error-correction level of a symbol: the share of its codewords that can be restored, about
// 7 % (L), 15 % (M), 25 % (Q) or 30 % (H). A higher level holds the same text in a larger symbol.
enum class QrLevel { L, M, Q, H };

// "L", "M", "Q" or "H": the letter a decoder names the level by.
QString qrLevelLetter(QrLevel level);

// One encoded QR symbol: a square matrix of dark and light modules, without quiet zone.
// A small value type: copies share the encoder's record, and the last copy frees it, so the
// encoder library stays an implementation detail of qrsymbol.cpp.
class QrSymbol
{
public:
    // Adjacent dark modules of one row, painted as one rectangle.
    struct Run
    {
        int row;
        int column;
        int length;
    };

    // A null symbol: what a failed encoding gives.
    QrSymbol() = default;

    // Encodes the UTF-8 bytes of text, up to its first NUL, at the error-correction level in the
    // smallest version that holds them. Bytes outside the numeric and alphanumeric sets go into
    // 8-bit segments and letters keep their case. Null when the bytes are empty, when no version
    // holds them at that level (at L, more than 2953 bytes of 8-bit data; at H, more than 1273)
    // or when memory runs out.
    static QrSymbol encode(const QString &text, QrLevel level = QrLevel::L);
    // The width in modules of the symbol encode(text, level) gives, 0 when it gives none; cheaper
    // than encode(), as the dark runs are not worked out.
    static int widthOf(const QString &text, QrLevel level = QrLevel::L);

    bool isNull() const;
    // Modules per side: 21 for version 1, four more per version; 0 when null.
    int width() const;
    // 1 to 40; 0 when null.
    int version() const;
    // The level it was encoded at; L when null.
    QrLevel level() const;
    // Whether the module in that row and column is dark; false outside the matrix.
    bool isDark(int row, int column) const;
    // Every dark module exactly once, grouped into maximal runs, rows from the top and runs
    // from the left. Worked out once per encoding, so that repaints only walk this list.
    const QVector<Run> &darkRuns() const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// Fills the dark modules of symbol in solid black into a width x height area whose top left
// corner is the painter's origin; light modules are left alone. The pen is not touched (callers
// set none). Integer module sizes width / n and height / n, stretched independently on the two
// axes, the leftover split in two with the odd pixel at the right and bottom; an area narrower
// or lower than n modules gets modules of size 0 and no fill. The pixels are those of one
// aliased fill per dark module, got with one fill per run.
void paintQrSymbol(QPainter *painter, const QrSymbol &symbol, int width, int height);
