/*
 * Paints the font sample by rendering two lines of text into an off-screen image the size of the
 * control and copying that image onto the widget. Render, NaturalSize and TypingLineRect share the
 * same metrics: w is the width of 'A', h is the font height + 2, and there is a 10-pixel margin.
 * Because of this the three agree on where everything lies. DrawScale shrinks the whole drawing
 * when the control is smaller than NaturalSize.
 */
#include "views/ui/StaticTextSample.h"

#include "resources/tastino/TastinoStrings.h"
#include "views/ui/EditorLook.h"
#include "views/ui/EditorPictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// The editor's finger colours of fingers 0 to 3 and 6 to 9.
const int kSampleFingers[8] = {0, 1, 2, 3, 6, 7, 8, 9};
} // namespace

CStaticTextSample::CStaticTextSample(QWidget* pParent)
    : QWidget(pParent)
    , m_strSample(TvkString(226))
{
    setObjectName(QStringLiteral("CStaticTextSample"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(60);
}

QFont CStaticTextSample::SampleFont() const
{
    return m_pLogFont ? QFontFromLogFont(*m_pLogFont) : font();
}

QImage CStaticTextSample::Render() const
{
    // The image is at least 1 by 1, so a control with no size still gets an image it can paint.
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(m_colorBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double dScale = DrawScale();
    if (dScale < 1.0)
        p.scale(dScale, dScale);
    const QFont f = SampleFont();
    p.setFont(f);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(QLatin1Char('A'));
    const int h = fm.height() + 2;
    const QString& t = m_strSample;
    auto widthOf = [&](int n) { return fm.horizontalAdvance(t.left(n)); };
    // Text is placed by its top edge, as the editor does.
    auto drawAt = [&](int x, int y, const QString& s, const QColor& c) {
        p.setPen(c);
        p.drawText(x, y + fm.ascent(), s);
    };

    if (m_bUseColoredChars) {
        for (int i = 0; i < t.size(); ++i)
            drawAt(10 + widthOf(i), 10, t.mid(i, 1), EditorFingerColor(kSampleFingers[i % 8]));
    } else {
        drawAt(10, 10, t, m_colorText);
    }
    // The first four characters are drawn again, over the text, in the done colour.
    drawAt(10, 10, t.left(4), m_colorDone);
    // The fifth character is drawn on the second line, starting where the fourth character starts
    // on the first line.
    drawAt(10 + widthOf(3), h + 10, t.mid(4, 1), m_colorError);
    p.drawImage(10 + widthOf(static_cast<int>(t.size())), 10,
                EditorSymbolPicture(kSymbolLineBreak, w, h, m_colorBackground, m_colorSign));
    const QImage cursor = EditorCursorPicture(m_nCursorType, w, h, m_colorBackground, m_colorCursor);
    if (!cursor.isNull())
        p.drawImage(10 + widthOf(4), h + 10, cursor);
    return img;
}

int CStaticTextSample::RequiredHeight() const
{
    return std::max(60, NaturalSize().height());
}

QSize CStaticTextSample::NaturalSize() const
{
    // Two lines of h = font height + 2 from (10, 10), the first ending in the line-break
    // symbol (w wide), and a margin right and below as left and above.
    const QFontMetrics fm(SampleFont());
    const int w = fm.horizontalAdvance(QLatin1Char('A'));
    const int h = fm.height() + 2;
    return QSize(10 + fm.horizontalAdvance(m_strSample) + w + 10, 10 + 2 * h + 10);
}

double CStaticTextSample::DrawScale() const
{
    const QSize natural = NaturalSize();
    if (natural.isEmpty())
        return 1.0;
    // For example, a control 150 wide and 100 high with a natural size of 300 by 80 gives min(0.5,
    // 1.25) = 0.5. The drawing is only ever shrunk, never enlarged, and never below 0.05.
    const double dScale = std::min(static_cast<double>(width()) / natural.width(),
                                   static_cast<double>(height()) / natural.height());
    return std::clamp(dScale, 0.05, 1.0);
}

QRect CStaticTextSample::TypingLineRect() const
{
    const QFontMetrics fm(SampleFont());
    const int w = fm.horizontalAdvance(QLatin1Char('A'));
    const int h = fm.height() + 2;
    const QString& t = m_strSample;
    // The rectangle runs from the fourth character's left edge to the end of the fifth plus w,
    // covering the error character and the cursor. The min keeps a shorter sample within its own
    // length.
    const int nLeft = 10 + fm.horizontalAdvance(t.left(std::min<qsizetype>(3, t.size())));
    const int nRight = 10 + fm.horizontalAdvance(t.left(std::min<qsizetype>(5, t.size()))) + w;
    const QRectF natural(nLeft, h + 10, nRight - nLeft, h);
    const double dScale = DrawScale();
    return QRectF(natural.topLeft() * dScale, natural.size() * dScale).toAlignedRect();
}

void CStaticTextSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render());
}
