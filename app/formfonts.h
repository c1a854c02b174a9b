#pragma once

#include <QString>

// The family the form's texts are set in. The form's boxes were drawn for a narrow face: the
// usual desktop faces draw an eight-digit number wider than the 101-pixel number fields, and the
// longest labels wider than theirs. This names narrow substitutes (Latin first, then the CJK face
// for the Chinese texts) under one family of the form's own; call before the form is built.
QString formFontFamily();

// The letter spacing (QFont::PercentageSpacing, 100: as the face has it) of the form's texts on
// a screen of `dpi` logical dots per inch. The boxes were drawn at 96 DPI, where 12 points are 16
// pixels; on a screen of more DPI (100 is an X server's usual default) the same 12 points are
// wider, so the advances are narrowed by as much, and the texts take the width they were drawn
// with. (A stretch would do it too, but font matching then leaves the narrow face.)
qreal formFontSpacing(qreal dpi);
