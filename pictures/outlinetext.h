#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Large label texts (the framed label's 180-point port number) come out the same in every picture
// and on the canvas, whatever else was drawn before them.
//
// Qt draws a glyph this large as its outline, which FreeType loads hinted at the font's em size
// through the one face that every text of the same font file shares on that thread. The
// TrueType hinting leaves state in that face behind: once the same file has set a text at a small
// size (a printed number in Liberation Sans beside a port number in Arial, which is Liberation
// Sans here), the port digit's outline moves by a fraction of a pixel, and the same digit is
// drawn with other edge pixels on the first device of a batch than on the next, and in the workers
// than on the canvas. Such texts are therefore drawn on a thread of their own, whose face (Qt
// keeps its fonts per thread) has set nothing before: the text as it is drawn when nothing
// else uses its font file. Labels without a chosen number font were drawn so before but for the
// digit 6 of the framed port number, whose edge came out some 30 to 45 pixels otherwise (after
// the other texts of the label); it is now drawn as on a fresh face too. The pictures are kept
// per text, font and box, so a batch draws each port text once.

// Whether `font` is drawn as outlines at `dpiY` (Qt does from 64 pixels on; smaller texts come
// from glyph bitmaps, which do not depend on what was drawn before).
bool drawnAsOutlines(const QFont &font, int dpiY);

// Draws `text` with `flags` (alignment and direction) into `box` of `painter`, in `font` and
// `color`, as QPainter::drawText does, within `area` (the part of the painter the text may show
// in, which holds `box`). A large text (drawnAsOutlines) on a device of pixel ratio 1 under a
// whole-pixel translation is drawn as it comes out where nothing else was drawn before.
void drawLabelTextLine(QPainter &painter, const QRect &area, const QRect &box, const QFont &font, int flags,
                       const QColor &color, const QString &text);
