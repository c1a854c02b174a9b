#pragma once

#include <QString>

// The family the form's texts are set in. The form's boxes were drawn for a narrow face: the
// usual desktop faces draw an eight-digit number wider than the 101-pixel number fields, and the
// longest labels wider than theirs. This names narrow substitutes (Latin first, then the CJK face
// for the Chinese texts) under one family of the form's own; call before the form is built.
QString formFontFamily();
