#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QVector>

// The characters of a text that would be drawn as the empty box of a missing glyph when the
// text is laid out in the font, the way a label lays it out: with the family the toolkit
// resolves for the font and its fallbacks for other scripts.
inline QString charactersWithoutGlyph(const QFont &font, const QString &text)
{
    QString missing;
    const QVector<uint> characters = text.toUcs4();
    for (uint character : characters) {
        const QString one = QString::fromUcs4(&character, 1);
        if (one.trimmed().isEmpty())
            continue;
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        bool hole = false;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes()) {
                ++glyphs;
                hole = hole || glyph == 0;
            }
        }
        if (glyphs == 0 || hole)
            missing += one;
    }
    return missing;
}
