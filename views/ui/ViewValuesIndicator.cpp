/*
 * Draws the indicator strip: gauge pictures with coloured value bars for the error rate and the
 * speed, limit texts, labels, and a right-hand column with the time and two counters. StartView
 * resets the state and marks the picture set for loading. The first paint, or RenderFull, loads
 * the set through PrepareForPaint and InitBitmaps, and InitWindowValues then composes the static
 * strip into the off-screen m_imgScreen, keeping copies of the bar strips and of the area behind
 * the values. PaintIndicatorChange later redraws only those kept parts on m_imgScreen and asks to
 * repaint just them, while paintEvent copies the requested region from m_imgScreen. A resize or
 * wider counters mark the screen dirty, so the next paint recomposes everything.
 */
#include "views/ui/ViewValuesIndicator.h"

#include "common/Log.h"
#include "data/DescriptionFile.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
void LogView(const std::string& strMessage)
{
    WriteToAppLog(1, kLogTypingTutorial, strMessage);
}

// The room between the speed gauge and the labels of the value column.
constexpr int32_t kLabelGap = 12;

// Looks up the counter format by resource id and falls back to "%ld/%ld", which takes two
// integers, as in "3/20".
QString CounterFormat(uint32_t nId)
{
    return ViewResourceString(nId, "%ld/%ld");
}
} // namespace

CViewValuesIndicator::CViewValuesIndicator(QWidget* pParent) : CViewExtension(pParent)
{
}

// nTimeLimit is not used here. The counters go to -1, which ValueTexts shows as unknown until the
// first PaintIndicatorChange. m_bNeedsInit makes the next paint reload the picture set.
// m_nCounterDigits returns to 5, so a column widened for an earlier text shrinks again.
void CViewValuesIndicator::StartView(int32_t nTimeLimit, int32_t nSpeedLimit, double fErrorLimit,
                                     const std::string& strSetName, const STvkLogFont& font)
{
    m_strSetName = strSetName;
    m_bActive = true;
    m_bNeedsInit = true;
    m_colorBackground = QColor(252, 252, 254);
    m_font = font;
    m_strSpeedLimit = ViewText(FormatSpeedLimit(nSpeedLimit));
    m_strErrorLimit = ViewText(FormatErrorLimit(fErrorLimit));
    m_nCounterDigits = 5;
    m_nSpeedValue = m_nErrorValue = 0;
    m_nSeconds = 0;
    m_nErrorStrokes = m_nAllowedErrorStrokes = m_nStrokes = m_nTotalStrokes = -1;
    m_bScreenDirty = true;
    // Composed at once, so that live values that follow have their pictures.
    if (!size().isEmpty())
        RenderFull();
    update();
}

// Reads the set's description file in a fixed order: two colours, six integers, then nine pictures
// (two gauges, the tile, and begin, middle and end for the bars outside and within the limit).
bool CViewValuesIndicator::InitBitmaps()
{
    // The store is emptied first, so a repeated load after StartView does not keep pictures of the
    // former set.
    m_store.Clear();
    CDescriptionFile file;
    std::string error;
    if (!file.Open(PictureSetFilePath(m_strSetName, "inicators.txt"), error)) {
        LogView("CViewValuesIndicator::InitBitmaps Exception error: " + error);
        return false;
    }
    const std::string& set = m_strSetName;
    // The && chain stops at the first line that fails, so error holds that line's message and the
    // later members keep their former values.
    const bool ok =
        ReadColorLine(file, m_rgbTransparent, error) && ReadColorLine(file, m_rgbText, error) &&
        ReadIntLine(file, m_nTextHeight, error) && ReadIntLine(file, m_nSpeedX, error) &&
        ReadIntLine(file, m_nErrorX, error) && ReadIntLine(file, m_nGaugeY, error) &&
        ReadIntLine(file, m_nBarY, error) && ReadIntLine(file, m_nBarOffset, error) &&
        ReadPictureLine(file, set, m_store, m_nErrorGauge, error) &&
        ReadPictureLine(file, set, m_store, m_nSpeedGauge, error) &&
        ReadPictureLine(file, set, m_store, m_nTile, error) &&
        ReadPictureLine(file, set, m_store, m_outside.m_nBegin, error) &&
        ReadPictureLine(file, set, m_store, m_outside.m_nMiddle, error) &&
        ReadPictureLine(file, set, m_store, m_outside.m_nEnd, error) &&
        ReadPictureLine(file, set, m_store, m_within.m_nBegin, error) &&
        ReadPictureLine(file, set, m_store, m_within.m_nMiddle, error) &&
        ReadPictureLine(file, set, m_store, m_within.m_nEnd, error);
    if (!ok) {
        LogView("CViewValuesIndicator::InitBitmaps " + error);
        return false;
    }
    // Only the two end pictures are given m_rgbTransparent as their transparent colour; the other
    // pictures are drawn as read.
    m_store.SetTransparentColor(m_outside.m_nEnd, m_rgbTransparent);
    m_store.SetTransparentColor(m_within.m_nEnd, m_rgbTransparent);
    return true;
}

QFont CViewValuesIndicator::TextFont() const
{
    // Underline and strike-out are cleared, so labels and values never draw them, whatever the log
    // font asks for.
    QFont font = ViewFontToQFont(m_font);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void CViewValuesIndicator::DrawValueBar(QPainter& painter, int32_t nValue, int32_t nX, int32_t nY,
                                        EGaugeKind eKind)
{
    // The within-limit set is used when IsWithinLimit accepts the value for this gauge kind,
    // otherwise the outside set, so a bar's pictures switch as the value crosses the limit.
    const SBarSet& set = IsWithinLimit(eKind, nValue) ? m_within : m_outside;
    const QImage& begin = m_store.Image(set.m_nBegin);
    const QImage& middle = m_store.Image(set.m_nMiddle);
    const QImage& end = m_store.Image(set.m_nEnd);
    // LayoutValueBar sizes the bar from the value, the bar offset and the widths of the begin and
    // end pictures. When it yields no begin part, nothing is drawn at all.
    const SBarLayout bar = LayoutValueBar(nValue, m_nBarOffset, begin.width(), end.width());
    if (!bar.m_bBegin)
        return;
    painter.drawImage(nX, nY, begin);
    if (bar.m_bMiddle)
        painter.drawImage(QRect(nX + bar.m_nMiddleX, nY, bar.m_nMiddleWidth, middle.height()), middle);
    if (bar.m_bEnd)
        painter.drawImage(nX + bar.m_nEndX, nY, end);
}

// Replaces picture with a copy of the same size that has the value bar drawn over it at 0,0. This
// works because the strip pictures start at the bar's own origin. On failure the picture is left
// unchanged and false is returned.
bool CViewValuesIndicator::CreateCurrentValueImg(QImage& picture, int32_t nValue, EGaugeKind eKind)
{
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        LogView("CViewValuesIndicator::CreateCurrentValueImg create bitmap failed");
        return false;
    }
    // Starting from transparent keeps any clear pixels of the strip clear in the result.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    DrawValueBar(painter, nValue, 0, 0, eKind);
    painter.end();
    picture = result;
    return true;
}

// Composes the static strip on background in numbered steps whose order matters: the bar strips
// are copied after the gauges are drawn but before the bars, and the value area is copied after
// the labels. Needs a successful InitBitmaps. It sets m_fontText, m_nLineHeight, the column
// position and the label flags that later calls use.
void CViewValuesIndicator::InitWindowValues(QImage& background)
{
    const int32_t W = background.width();
    if (background.isNull()) {
        LogView("CViewValuesIndicator::InitWindowValues create bitmap failed");
        return;
    }
    // The font is fitted to the set's text height before the metrics are taken, so all of the
    // layout below follows that height.
    FitViewFont(m_font, m_nTextHeight);
    m_fontText = TextFont();
    const QFont& font = m_fontText;
    const QFontMetrics metrics(font);
    QPainter painter(&background);
    painter.setFont(font);
    painter.setPen(ToQColor(m_rgbText));

    // 2-3: line height, background tiles.
    m_nLineHeight = metrics.height();
    const QImage& tile = m_store.Image(m_nTile);
    // The guard skips tiling when the tile picture is missing or empty, which also avoids a
    // division by zero. With W = 500 and a 64-wide tile, i runs from 0 to 7, and eight tiles cover
    // 0 to 511.
    if (tile.width() > 0)
        for (int32_t i = 0; i <= W / tile.width(); ++i)
            painter.drawImage(i * tile.width(), 0, tile);

    // 4: the gauges with their bars.
    const QImage& errorGauge = m_store.Image(m_nErrorGauge);
    const QImage& speedGauge = m_store.Image(m_nSpeedGauge);
    painter.drawImage(m_nErrorX, m_nGaugeY, errorGauge);
    painter.drawImage(m_nSpeedX, m_nGaugeY, speedGauge);
    // The bar strips of the gauges as they lie on the strip, without bars: a value change
    // draws its bar on a copy of these, so that clear parts of a gauge picture show the strip,
    // not an old bar.
    m_imgErrorStrip = background.copy(BarStripRect(EGaugeKind::ErrorRate));
    m_imgSpeedStrip = background.copy(BarStripRect(EGaugeKind::Speed));
    DrawValueBar(painter, m_nErrorValue, m_nErrorX, m_nGaugeY + m_nBarY, EGaugeKind::ErrorRate);
    DrawValueBar(painter, m_nSpeedValue, m_nSpeedX, m_nGaugeY + m_nBarY, EGaugeKind::Speed);

    // 5: the limit texts under the gauges (both laid out on the error gauge's size).
    const int32_t gaugeWidth = errorGauge.width();
    const int32_t gaugeHeight = errorGauge.height();
    const int32_t limitY = m_nGaugeY + gaugeHeight - (4 * metrics.height()) / 5;
    // drawText takes the baseline, so adding the ascent puts the top of the text at y.
    auto drawTop = [&](int32_t x, int32_t y, const QString& text) {
        painter.drawText(x, y + metrics.ascent(), text);
    };
    drawTop(m_nErrorX + gaugeWidth / 2 - metrics.horizontalAdvance(m_strErrorLimit) / 2, limitY,
            m_strErrorLimit);
    drawTop(m_nSpeedX + gaugeWidth / 2 - metrics.horizontalAdvance(m_strSpeedLimit) / 2, limitY,
            m_strSpeedLimit);

    // 6: the gauge labels.
    const QString errorLabel = ViewResourceString(158, "Fehlerrate:");
    const QString speedLabel = ViewResourceString(157, "Geschwindigkeit:");
    const int32_t labelY = m_nGaugeY + metrics.height() / 2;
    // Each label is right-aligned so that it ends m_nGaugeY pixels left of its gauge.
    drawTop(m_nErrorX - m_nGaugeY - metrics.horizontalAdvance(errorLabel), labelY, errorLabel);
    drawTop(m_nSpeedX - m_nGaugeY - metrics.horizontalAdvance(speedLabel), labelY, speedLabel);

    // 7: the value column and its labels. When the strip is too narrow for the labels beside
    // the speed gauge (a small screen, a large scale) their short forms stand there, the full
    // ones in the tooltip; only when even those do not fit the values stand alone.
    m_nColumnX = W - ValueColumnWidth(metrics);
    m_nColumnY = 5;
    const int32_t nRoom = m_nColumnX - (m_nSpeedX + gaugeWidth + kLabelGap);
    m_bShortLabels = false;
    // LabelsWidth reads m_bShortLabels, so the first test measures the full labels and the second,
    // after the flag is set, the short ones. If neither fits, m_bShortLabels stays true and only
    // the values are drawn.
    m_bLabelsShown = LabelsWidth(metrics) <= nRoom;
    if (!m_bLabelsShown) {
        m_bShortLabels = true;
        m_bLabelsShown = LabelsWidth(metrics) <= nRoom;
    }
    // The tooltip carries the full labels whenever the short ones were chosen, also when no labels
    // are drawn; otherwise it is cleared.
    setToolTip(m_bShortLabels ? ColumnLabels(false).join(QLatin1Char('\n')) : QString());
    int32_t y = m_nColumnY;
    // y advances one line per label even when no labels are drawn, keeping the label rows in step
    // with the value rows.
    for (const QString& label : ColumnLabels()) {
        if (m_bLabelsShown)
            drawTop(m_nColumnX - metrics.horizontalAdvance(label), y, label);
        y += metrics.height();
    }
    painter.end();

    // 8: the part behind the values.
    m_imgValueArea = background.copy(m_nColumnX, m_nColumnY, W - m_nColumnX, 3 * metrics.height());
}

QStringList CViewValuesIndicator::ColumnLabels() const
{
    return ColumnLabels(m_bShortLabels);
}

QStringList CViewValuesIndicator::ColumnLabels(bool bShort)
{
    if (bShort)
        return {QStringLiteral("Zeit:"), QStringLiteral("Fehler:"), QStringLiteral("Anschläge:")};
    return {ViewResourceString(260, "Zeitmessung:"), ViewResourceString(258, "Fehler - bisher/erlaubt:"),
            ViewResourceString(259, "Anschläge - erreicht/insgesamt:")};
}

// Returns the width of the widest label in the form that m_bShortLabels selects.
int32_t CViewValuesIndicator::LabelsWidth(const QFontMetrics& metrics) const
{
    int32_t nWidth = 0;
    for (const QString& label : ColumnLabels(m_bShortLabels))
        nWidth = std::max<int32_t>(nWidth, metrics.horizontalAdvance(label));
    return nWidth;
}

// Returns the width of " N/N " with N as m_nCounterDigits zeros, for example " 00000/00000 " for 5
// digits, so the largest counter pair fits with a space on either side.
int32_t CViewValuesIndicator::ValueColumnWidth(const QFontMetrics& metrics) const
{
    const QString digits(m_nCounterDigits, QLatin1Char('0'));
    return metrics.horizontalAdvance(QStringLiteral(" %1/%1 ").arg(digits));
}

// Adds up the same parts InitWindowValues uses for its room test, but with the full labels: the
// speed gauge's x, the gauge width, kLabelGap, the widest full label and the value column. Returns
// 0 when the view is inactive or the picture set fails to load. Like InitWindowValues, it fits
// m_font first.
int32_t CViewValuesIndicator::PreferredWidth()
{
    if (!PrepareForPaint())
        return 0;
    FitViewFont(m_font, m_nTextHeight);
    const QFontMetrics metrics(TextFont());
    int32_t nLabels = 0;
    for (const QString& label : ColumnLabels(false))
        nLabels = std::max<int32_t>(nLabels, metrics.horizontalAdvance(label));
    // The error gauge's width stands for both gauges here, as it does in InitWindowValues and
    // BarStripRect.
    return m_nSpeedX + m_store.Size(m_nErrorGauge).width() + kLabelGap + nLabels + ValueColumnWidth(metrics);
}

QStringList CViewValuesIndicator::ValueTexts() const
{
    QStringList texts{ViewText(FormatElapsedTime(m_nSeconds))};
    // A total of -1, as set by StartView, shows kCounterUnknown for both counters. Otherwise each
    // pair is formatted with its resource format, for example 3 errors of 20 allowed as "3/20".
    if (m_nTotalStrokes == -1) {
        texts << QString::fromLatin1(kCounterUnknown) << QString::fromLatin1(kCounterUnknown);
    } else {
        const std::string errors =
            FormatCounterPair(CounterFormat(262).toStdString(), m_nErrorStrokes, m_nAllowedErrorStrokes);
        const std::string strokes =
            FormatCounterPair(CounterFormat(263).toStdString(), m_nStrokes, m_nTotalStrokes);
        texts << QString::fromStdString(errors) << QString::fromStdString(strokes);
    }
    return texts;
}

// Builds the column off screen: the background colour, then the kept area behind the values, then
// the value texts one per m_nLineHeight. It then draws the result at the column's position, so old
// texts never show through.
void CViewValuesIndicator::PaintValueColumn(QPainter& painter)
{
    QImage column(m_imgValueArea.size(), QImage::Format_ARGB32_Premultiplied);
    if (column.isNull()) {
        LogView("CViewValuesIndicator::CreateCurrentValueImg create bitmap failed");
        return;
    }
    column.fill(m_colorBackground);
    QPainter p(&column);
    p.drawImage(0, 0, m_imgValueArea);
    const QFontMetrics metrics(m_fontText);
    p.setFont(m_fontText);
    p.setPen(ToQColor(m_rgbText));
    int32_t y = 0;
    for (const QString& text : ValueTexts()) {
        p.drawText(0, y + metrics.ascent(), text);
        y += m_nLineHeight;
    }
    p.end();
    painter.drawImage(m_nColumnX, m_nColumnY, column);
}

// Loads the picture set once after StartView. A failed load clears m_bActive, so later paints and
// value changes stop here until the next StartView.
bool CViewValuesIndicator::PrepareForPaint()
{
    if (!m_bActive)
        return false;
    if (m_bNeedsInit) {
        if (!InitBitmaps()) {
            m_bActive = false;
            LogView("CViewValuesIndicator::OnPaint InitBitmaps failed");
            return false;
        }
        m_bNeedsInit = false;
    }
    return true;
}

// m_imgScreen is reallocated only when its size differs from the widget's. The dirty flag is
// cleared before loading, so a failed load leaves a plain background without a reload on every
// paint.
void CViewValuesIndicator::RenderFull()
{
    if (size().isEmpty())
        return;
    if (m_imgScreen.size() != size())
        m_imgScreen = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_bScreenDirty = false;
    m_imgScreen.fill(m_colorBackground);
    if (!PrepareForPaint())
        return;
    // The strip is drawn straight into the screen picture; only the parts that change later
    // (the bar strips and the area behind the values) are kept apart.
    InitWindowValues(m_imgScreen);
    QPainter painter(&m_imgScreen);
    PaintValueColumn(painter);
}

// The bars lie m_nBarY below their gauge's top. For both kinds the rectangle is as wide as the
// error gauge and as high as the within-limit begin picture.
QRect CViewValuesIndicator::BarStripRect(EGaugeKind eKind) const
{
    const int32_t x = eKind == EGaugeKind::ErrorRate ? m_nErrorX : m_nSpeedX;
    return QRect(x, m_nGaugeY + m_nBarY, m_store.Size(m_nErrorGauge).width(),
                 m_store.Size(m_within.m_nBegin).height());
}

// Covers the kept area behind the values at the column's position, which is the part that
// PaintValueColumn redraws.
QRect CViewValuesIndicator::ValueColumnRect() const
{
    return QRect(QPoint(m_nColumnX, m_nColumnY), m_imgValueArea.size());
}

// Stores the live values. When the strip is already composed, it redraws only the two bar strips
// and the value column on m_imgScreen and then asks to repaint just those rectangles.
void CViewValuesIndicator::PaintIndicatorChange(int32_t nSpeedValue, int32_t nErrorValue,
                                                int32_t nSeconds, int32_t nAllowedErrorStrokes,
                                                int32_t nErrorStrokes, int32_t nTotalStrokes,
                                                int32_t nStrokes)
{
    if (!m_bActive) {
        LogView("CViewValuesIndicator::PaintIndicatorChange it is not initialized");
        return;
    }
    m_nSpeedValue = ClampIndicatorValue(nSpeedValue);
    m_nErrorValue = ClampIndicatorValue(nErrorValue);
    m_nSeconds = nSeconds;
    m_nAllowedErrorStrokes = nAllowedErrorStrokes;
    m_nErrorStrokes = nErrorStrokes;
    m_nTotalStrokes = nTotalStrokes;
    m_nStrokes = nStrokes;
    // A long text file needs a wider value column.
    const int32_t nDigits =
        static_cast<int32_t>(QString::number(std::max(nTotalStrokes, nAllowedErrorStrokes)).size());
    if (nDigits > m_nCounterDigits) {
        m_nCounterDigits = nDigits;
        m_bScreenDirty = true;
    }
    // While the screen awaits a full composition, the new values are only stored; the next
    // paintEvent draws them through RenderFull.
    if (m_bScreenDirty || m_bNeedsInit || m_imgScreen.size() != size()) {
        // Nothing composed yet: the next paint shows the new values in full.
        update();
        return;
    }
    QPainter painter(&m_imgScreen);
    QRegion dirty;
    const struct
    {
        EGaugeKind m_eKind;
        int32_t m_nValue;
    } gauges[2] = {{EGaugeKind::ErrorRate, m_nErrorValue}, {EGaugeKind::Speed, m_nSpeedValue}};
    // Source mode replaces the strip's pixels with the new picture instead of blending over the
    // old bar, which would otherwise show through any clear part.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto& gauge : gauges) {
        const QRect strip = BarStripRect(gauge.m_eKind);
        // A copy of the kept strip is taken, so the kept strip stays free of bars for the next
        // change.
        QImage picture = gauge.m_eKind == EGaugeKind::ErrorRate ? m_imgErrorStrip : m_imgSpeedStrip;
        CreateCurrentValueImg(picture, gauge.m_nValue, gauge.m_eKind);
        painter.drawImage(strip.topLeft(), picture);
        dirty += strip;
    }
    // Normal blending is restored before the value column is drawn.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PaintValueColumn(painter);
    dirty += ValueColumnRect();
    painter.end();
    update(dirty);
}

void CViewValuesIndicator::paintEvent(QPaintEvent* pEvent)
{
    // A dirty or resized screen is recomposed first. Then only the rectangles of the requested
    // region are copied from m_imgScreen.
    if (m_bScreenDirty || m_imgScreen.size() != size())
        RenderFull();
    QPainter painter(this);
    for (const QRect& r : pEvent->region())
        painter.drawImage(r.topLeft(), m_imgScreen, r);
}

void CViewValuesIndicator::resizeEvent(QResizeEvent* pEvent)
{
    // Only marks the screen dirty; the recomposition at the new size happens in the next
    // paintEvent.
    m_bScreenDirty = true;
    CViewExtension::resizeEvent(pEvent);
}
