#pragma once

#include "data/DataSettings.h"

#include <QColor>
#include <QFont>

// The look the typing editor and the font sample of the settings share: the student's
// colours and font as Qt values, and the colours of coloured characters.

// COLORREF (red in the low byte) to and from QColor.
QColor QColorFromColorRef(TvkColorRef nColor);
TvkColorRef ColorRefFromQColor(const QColor& color);

// The logical-font fields as a QFont: face name, pixel size |lfHeight|, weight, italic,
// underline, strike-out. A height of 0 keeps the default size.
QFont QFontFromLogFont(const STvkLogFont& logFont);

// The colour of each finger (0 to 9) when characters are coloured by finger.
inline constexpr QColor kEditorFingerColors[10] = {
    QColor(190, 175, 75), QColor(39, 131, 222), QColor(39, 192, 97), QColor(253, 135, 149), QColor(160, 160, 160),
    QColor(160, 160, 160), QColor(225, 70, 56),  QColor(39, 128, 42), QColor(39, 46, 122),  QColor(157, 114, 31),
};

// The colour of finger nFinger; an invalid colour for any other number.
inline QColor EditorFingerColor(int nFinger)
{
    return nFinger >= 0 && nFinger < 10 ? kEditorFingerColors[nFinger] : QColor();
}
