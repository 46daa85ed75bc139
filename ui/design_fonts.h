#pragma once

class QWidget;

// Gives a form loaded from its design the fonts the design asks for. Each
// widget that carries a "characterHeight" property gets that height in
// pixels; the family is "MS Sans Serif" throughout, falling back to the
// desktop's CJK font for the Chinese captions (and everything else where the
// first is missing).
//
// The character height is the em height without internal leading, which is
// what QFont's pixel size means, so it is used as the pixel size unchanged.
void ApplyDesignFonts(QWidget* form);
