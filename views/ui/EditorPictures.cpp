/*
 * Builds the editor's symbol and cursor pictures in three steps. DrawSegments draws straight lines
 * on an opaque h x h background, Smooth blurs them with a 3 x 3 kernel, and KeyOut makes every
 * pixel that is still exactly the background colour transparent. Smoothing must come first, so
 * that the blurred fringe, no longer equal to the background, stays visible as anti-aliasing.
 */
#include "views/ui/EditorPictures.h"

#include <QPainter>

#include <algorithm>
#include <initializer_list>

namespace {

// A 3 x 3 filter over the colour channels of an opaque picture.
QImage Smooth(const QImage& src, int nCentre, int nDivisor)
{
    QImage dst = src;
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Coordinates are clamped at the edges, so border pixels repeat their nearest
                    // row or column.
                    const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                    const QRgb px = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
                    const int k = (dx == 0 && dy == 0) ? nCentre : 1;
                    r += qRed(px) * k;
                    g += qGreen(px) * k;
                    b += qBlue(px) * k;
                    n += k;
                }
            (void)n;
            // The callers pass divisors equal to the kernel's weight sum (8 + 8 × 1 = 16, or 9 × 1
            // = 9). A pixel surrounded by background therefore keeps exactly the background colour
            // that KeyOut looks for.
            out[x] = qRgb(r / nDivisor, g / nDivisor, b / nDivisor);
        }
    }
    return dst;
}

// The background colour becomes transparent.
QImage KeyOut(QImage img, const QColor& background)
{
    img = img.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, since RGB32 pixels carry 0xFF there.
    const QRgb bg = background.rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == bg)
                line[x] = 0;
    }
    return img;
}

struct SSegment
{
    int x1, y1, x2, y2;
};

// Draws segments given with y upward from the bottom row of an h x h picture.
QImage DrawSegments(int h, const QColor& background, const QColor& color, std::initializer_list<SSegment> segments)
{
    QImage img(h, h, QImage::Format_RGB32);
    img.fill(background);
    {
        QPainter p(&img);
        p.setPen(QPen(color, 1));
        // y is flipped: with h = 14, y = 3 * 14 / 7 = 6 lands on row 14 - 1 - 6 = 7.
        for (const SSegment& s : segments)
            p.drawLine(s.x1, h - 1 - s.y1, s.x2, h - 1 - s.y2);
    }
    return img;
}

} // namespace

QImage EditorSymbolPicture(EEditorSymbol nSymbol, int w, int h, const QColor& bg, const QColor& color)
{
    // A non-positive height gives a null picture before any QImage of that size is made.
    if (h <= 0)
        return QImage();
    QImage img;
    switch (nSymbol) {
    case kSymbolLineBreak:
        img = DrawSegments(h, bg, color,
                           {{w / 5, 3 * h / 7, 4 * w / 5, 3 * h / 7},
                            {4 * w / 5, 6 * h / 7, 4 * w / 5, 3 * h / 7},
                            {w / 5, 3 * h / 7, 3 * w / 5, 4 * h / 7},
                            {w / 5, 3 * h / 7, 3 * w / 5, 2 * h / 7}});
        break;
    case kSymbolSpace:
        img = DrawSegments(h, bg, color, {{3 * w / 7, h / 2, 4 * w / 7, h / 2}});
        break;
    case kSymbolTab:
        img = DrawSegments(h, bg, color,
                           {{w / 5, 4 * h / 7, 4 * w / 5, 4 * h / 7},
                            {2 * w / 5, 5 * h / 7, 4 * w / 5, 4 * h / 7},
                            {2 * w / 5, 3 * h / 7, 4 * w / 5, 4 * h / 7}});
        break;
    // kSymbolBackspace and any unknown value draw an arrow pointing left, the mirror of the tab
    // arrow.
    default:
        img = DrawSegments(h, bg, color,
                           {{w / 5, 4 * h / 7, 4 * w / 5, 4 * h / 7},
                            {3 * w / 5, 5 * h / 7, w / 5, 4 * h / 7},
                            {3 * w / 5, 3 * h / 7, w / 5, 4 * h / 7}});
        break;
    }
    // A centre weight of 8 against 1 for each neighbour keeps the symbol lines sharper than the
    // cursors' even 1/9 blur.
    return KeyOut(Smooth(img, 8, 16), bg);
}

QImage EditorCursorPicture(int nCursorType, int w, int h, const QColor& bg, const QColor& c)
{
    if (h <= 0)
        return QImage();
    QImage img;
    switch (nCursorType) {
    case 0:
        img = DrawSegments(h, bg, c,
                           {{2 * w / 5, 6 * h / 7, 4 * w / 5, h / 7},
                            {4 * w / 5, h / 7, w / 5, h / 7},
                            {w / 5, h / 7, w / 5, 6 * h / 7},
                            {w / 5, 6 * h / 7, 2 * w / 5, 6 * h / 7}});
        break;
    case 1:
        img = DrawSegments(h, bg, c, {{0, 6 * h / 7, w, 6 * h / 7}});
        break;
    case 2:
        img = DrawSegments(h, bg, c, {{w / 5, h, w / 5, h / 7}});
        break;
    case 3:
        img = DrawSegments(h, bg, c,
                           {{w / 10, 6 * h / 7, 4 * w / 5, 6 * h / 7},
                            {4 * w / 5, 6 * h / 7, 4 * w / 5, h / 7},
                            {w / 10, h / 7, 4 * w / 5, h / 7},
                            {w / 10, 6 * h / 7, w / 10, h / 7}});
        break;
    default:
        return QImage();
    }
    return KeyOut(Smooth(img, 1, 9), bg);
}
