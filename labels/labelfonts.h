#pragma once

// The label texts name the families their layout was drawn with: "Arial" (port number),
// "Inziu Iosevka SC" (company name) and "幼圆" (printed number). Where a family is missing, the
// printed number must still fit its label: the layout counts on half-width digits, which the
// common substitutes draw wider, so the number would be cut at both ends. This names the
// substitutes to use instead; an installed original is always preferred.
void installLabelFontSubstitutes();
