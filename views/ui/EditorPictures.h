#pragma once

#include <QColor>
#include <QImage>

// The small pictures of the typing editor, shared with the font sample of the settings:
// the symbols drawn for characters without a glyph and the four cursor shapes. Each is an
// h x h picture (h the line height, w the width of "A") whose lines are drawn in one colour
// on the background colour, smoothed with a 3 x 3 filter; the background then becomes
// transparent.

enum EEditorSymbol
{
    kSymbolLineBreak = 0,
    kSymbolTab = 1,
    kSymbolBackspace = 2,
    kSymbolSpace = 3
};

QImage EditorSymbolPicture(EEditorSymbol nSymbol, int w, int h, const QColor& background, const QColor& color);

// Cursor types 0 "Pfeil", 1 "Unterstreichen", 2 "Strich links", 3 "Rechteck"; any other type
// gives an empty (null) picture.
QImage EditorCursorPicture(int nCursorType, int w, int h, const QColor& background, const QColor& color);
