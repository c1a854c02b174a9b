#pragma once

#include <QString>
#include <QVector>

// A set of code texts written as one frame and one box of numbers, so that two sets can be
// compared exactly without listing their texts, whatever scheme, prefix or separator made them.
//
// A frame fixes everything but three numbers h, k and p; the box gives each of them a range, and
// every point of the box is one code text:
//  - Decimal: stem + the tailDigits decimal digits (zero-filled) of h * 1000 + k * 100 + p, with
//    k in 0..9 and p in 0..99. The tail is the whole run of digits that ends the text (at most
//    18 of them; the stem keeps the rest), so texts that are equal always have the same frame,
//    however their digits were made (a device number and a port index, a longer device number,
//    or digits that end the URL prefix).
//  - Hex: stem (the URL prefix) + the device id of h and k (the six hex digits of h's three bytes,
//    least significant first, then the two of k) + separator + the two hex digits of p.
// Two blocks of one frame share a code exactly when their boxes overlap; blocks of different
// frames are compared character by character by codesMeet().

enum class FrameKind { Decimal, Hex };

struct CodeFrame
{
    FrameKind kind = FrameKind::Decimal;
    QString stem;
    int tailDigits = 0; // Decimal only: 4..18
    QString separator;  // Hex only

    // The longest decimal tail a frame takes: h stays below 10^15.
    static constexpr int kMaxTailDigits = 18;

    // The length of every text of the frame.
    int textLength() const;
    // One text naming the frame without ambiguity, for the database's key; fromKey() reads it back.
    QString key() const;
    static bool fromKey(const QString &key, CodeFrame *frame);

    bool operator==(const CodeFrame &other) const
    {
        return kind == other.kind && tailDigits == other.tailDigits && stem == other.stem
            && separator == other.separator;
    }
    bool operator!=(const CodeFrame &other) const { return !(*this == other); }
};

// Inclusive ranges of h, k and p; empty when any range is.
struct CodeBox
{
    qint64 h0 = 0, h1 = -1;
    int k0 = 0, k1 = -1;
    int p0 = 0, p1 = -1;

    bool isEmpty() const { return h1 < h0 || k1 < k0 || p1 < p0; }
    bool overlaps(const CodeBox &other) const;
    CodeBox intersection(const CodeBox &other) const;
    // This box without `other`: at most six boxes, disjoint.
    QVector<CodeBox> minus(const CodeBox &other) const;
    qint64 count() const;

    bool operator==(const CodeBox &o) const
    {
        return h0 == o.h0 && h1 == o.h1 && k0 == o.k0 && k1 == o.k1 && p0 == o.p0 && p1 == o.p1;
    }
};

struct CodeBlock
{
    CodeFrame frame;
    CodeBox box;

    // The code text of one point of the box.
    QString text(qint64 h, int k, int p) const;
    // Whether the numbers fit the frame (k and p within their digits, h within its digits).
    bool isValid() const;
    // The texts' characters with every one a number can give (0-9, a-f) replaced by '#'. Blocks
    // sharing a code always have the same shape, whatever their frames: the database finds the
    // blocks of other frames to compare by it.
    QString shape() const;
};

// Whether the two blocks have a code text in common; exact.
bool codesMeet(const CodeBlock &a, const CodeBlock &b);
// A code text the two blocks have in common, or an empty string.
QString sharedCode(const CodeBlock &a, const CodeBlock &b);
