/*
 * Converts the stored COLORREF colours and logical-font fields into Qt's QColor and QFont, and
 * converts colours back, for the editor's look.
 */
#include "views/ui/EditorLook.h"

#include "resources/tastino/TastinoStrings.h"

#include <algorithm>
#include <cstdlib>

QColor QColorFromColorRef(TvkColorRef nColor)
{
    return QColor(nColor & 0xFF, (nColor >> 8) & 0xFF, (nColor >> 16) & 0xFF);
}

TvkColorRef ColorRefFromQColor(const QColor& color)
{
    return TvkColorRef(color.red()) | (TvkColorRef(color.green()) << 8) | (TvkColorRef(color.blue()) << 16);
}

QFont QFontFromLogFont(const STvkLogFont& logFont)
{
    QFont font(QStringFromCp1250(logFont.lfFaceName));
    // The sign is dropped, so a height of -16 becomes 16 pixels, kept between 1 and 500.
    if (logFont.lfHeight != 0)
        font.setPixelSize(std::clamp(std::abs(logFont.lfHeight), 1, 500));
    if (logFont.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}
