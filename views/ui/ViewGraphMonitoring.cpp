/*
 * Draws the speed chart. Tiles and markers are read lazily from the set's speedgraph.txt at the
 * first paint after StartView or SetViewParameters. CGraphSamples holds the samples, the grid
 * columns, the marker positions and the scroll offset. Each timer tick takes a sample, composes a
 * chart wider than the pane, repaints it at the samples' offset and then advances the samples.
 */
#include "views/ui/ViewGraphMonitoring.h"

#include "common/Log.h"
#include "data/DescriptionFile.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

CViewGraphMonitoring::CViewGraphMonitoring(QWidget* pParent) : CViewExtension(pParent)
{
}

void CViewGraphMonitoring::StartView(const std::string& strSetName)
{
    m_strSetName = strSetName;
    m_bActive = true;
    m_bNeedsInit = true;
    // Only StartView restarts the samples; SetViewParameters keeps them and only reloads the
    // pictures.
    m_samples.Start();
    update();
}

void CViewGraphMonitoring::SetViewParameters(const std::string& strSetName)
{
    m_strSetName = strSetName;
    m_bActive = true;
    m_bNeedsInit = true;
    update();
}

bool CViewGraphMonitoring::InitBitmaps()
{
    // Old pictures and handles are cleared first, so a read that stops early leaves the missing
    // handles at -1, and those give null images.
    m_store.Clear();
    m_nTileA = m_nTileB = m_nMarkerBelow = m_nMarkerAbove = -1;
    CDescriptionFile file;
    std::string error;
    if (!file.Open(PictureSetFilePath(m_strSetName, "speedgraph.txt"), error)) {
        WriteToAppLog(1, kLogTypingTutorial, "CViewGraphMonitoring::InitBitmaps Exception error: " + error);
        return false;
    }
    // The file's order is fixed: the transparent colour, the two tiles, the marker below and the
    // marker above. The chain stops at the first line that fails.
    const bool ok = ReadColorLine(file, m_rgbTransparent, error) &&
                    ReadPictureLine(file, m_strSetName, m_store, m_nTileA, error) &&
                    ReadPictureLine(file, m_strSetName, m_store, m_nTileB, error) &&
                    ReadPictureLine(file, m_strSetName, m_store, m_nMarkerBelow, error) &&
                    ReadPictureLine(file, m_strSetName, m_store, m_nMarkerAbove, error);
    if (!ok) {
        WriteToAppLog(1, kLogTypingTutorial, "CViewGraphMonitoring::InitBitmaps " + error);
        return false;
    }
    // Only the markers get the transparent colour; the tiles stay opaque, and tile A sets the cell
    // size.
    m_store.SetTransparentColor(m_nMarkerBelow, m_rgbTransparent);
    m_store.SetTransparentColor(m_nMarkerAbove, m_rgbTransparent);
    m_nCellWidth = m_store.Size(m_nTileA).width();
    m_nCellHeight = m_store.Size(m_nTileA).height();
    return true;
}

void CViewGraphMonitoring::StartTimer(int32_t nPeriodMs)
{
    m_timer.start(nPeriodMs, this);
}

void CViewGraphMonitoring::StopTimer()
{
    m_timer.stop();
}

bool CViewGraphMonitoring::ComposeChart()
{
    const int32_t W = width();
    const int32_t H = height();
    const int32_t w = m_nCellWidth;
    const int32_t h = m_nCellHeight;
    // The chart gets one row and three columns more than fit. For example, a 100 by 50 pane with
    // 16 by 16 cells gives 9 columns and 4 rows, or 144 by 64 pixels. A zero cell size gives a
    // null image, and the method returns false.
    const int32_t rows = h > 0 ? H / h + 1 : 0;
    const int32_t columns = w > 0 ? W / w + 3 : 0;
    QImage chart(w * columns, h * rows, QImage::Format_ARGB32_Premultiplied);
    if (chart.isNull()) {
        WriteToAppLog(1, kLogTypingTutorial, "CViewGraphMonitoring::OnPaint create bitmap failed!");
        return false;
    }
    const QImage& tileA = m_store.Image(m_nTileA);
    const QImage& tileB = m_store.Image(m_nTileB);
    chart.fill(tileA.isNull() ? QColor(Qt::white) : QColor::fromRgba(tileA.pixel(0, 0)));
    QPainter painter(&chart);
    for (int32_t i = 0; i < columns; ++i) {
        for (int32_t j = 0; j < rows; ++j) {
            if (m_samples.IsGridColumn(i, w))
                painter.drawImage(i * w, j * h, tileA);
            else
                painter.drawImage(i * tileB.width(), j * tileB.height(), tileB);
        }
    }
    const int32_t nMarkerHeight = m_store.Size(m_nMarkerBelow).height();
    for (const CGraphSamples::SMarker& marker : m_samples.Markers(W, H, w, nMarkerHeight))
        painter.drawImage(marker.m_nX, marker.m_nY,
                          m_store.Image(marker.m_bAtOrAboveLimit ? m_nMarkerAbove : m_nMarkerBelow));
    painter.end();
    m_imgChart = chart;
    return true;
}

bool CViewGraphMonitoring::PrepareForPaint()
{
    if (!m_bActive)
        return false;
    if (m_bNeedsInit) {
        if (!InitBitmaps()) {
            // Turning the pane off stops later paints from retrying the read; StartView or
            // SetViewParameters turn it on again.
            m_bActive = false;
            WriteToAppLog(1, kLogTypingTutorial, "CViewGraphMonitoring::OnPaint bitmaps initialization failed");
            return false;
        }
        m_bNeedsInit = false;
    }
    return true;
}

void CViewGraphMonitoring::Tick()
{
    // A zero cell width means no tile A has loaded yet, so nothing is sampled.
    if (!m_bActive || m_nCellWidth == 0)
        return;
    m_samples.TakeSample(m_nCellWidth);
    ComposeChart();
    // repaint paints immediately, so the flag is raised only for this one paint and paintEvent
    // skips its own compose. Advance runs afterwards, so this paint uses the offset from before
    // the advance.
    m_bTickPaint = true;
    repaint();
    m_bTickPaint = false;
    m_samples.Advance(m_nCellWidth);
}

QImage CViewGraphMonitoring::Screen()
{
    QImage screen(size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(palette().color(QPalette::Window));
    QPainter painter(&screen);
    painter.drawImage(m_samples.DrawOffset(m_nCellWidth), 0, m_imgChart);
    if (m_bActive)
        DrawScale(painter);
    return screen;
}

void CViewGraphMonitoring::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    if (!m_bActive || !PrepareForPaint()) {
        painter.fillRect(pEvent->rect(), palette().color(QPalette::Window));
        return;
    }
    // A tick composes the chart itself; any other paint (expose, resize) composes it afresh.
    if (!m_bTickPaint)
        ComposeChart();
    painter.drawImage(m_samples.DrawOffset(m_nCellWidth), 0, m_imgChart);
    DrawScale(painter);
}

void CViewGraphMonitoring::DrawScale(QPainter& painter) const
{
    const int32_t H = height();
    if (H <= 0 || width() <= 0)
        return;
    QFont font = this->font();
    // The scale's pixel size is a twelfth of the pane's height, held between 9 and 12: a height of
    // 120 gives 10, 60 gives 9 and 300 gives 12.
    font.setPixelSize(std::max(9, std::min(12, H / 12)));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    auto label = [&](int32_t y, const QString& text) {
        const QRect box(3, y, metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.fillRect(box, QColor(255, 255, 255, 200));
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    if (m_samples.m_nLimit > 0) {
        const int32_t y = m_samples.YOf(m_samples.m_nLimit, H);
        painter.setPen(QPen(QColor(0, 140, 60), 1, Qt::DashLine));
        painter.drawLine(0, y, width(), y);
        // The limit label sits just above the dashed line, kept below the top label and above the
        // bottom edge.
        label(std::clamp(y - metrics.height(), metrics.height() + 2, std::max(0, H - metrics.height())),
              QStringLiteral("Limit %1").arg(m_samples.m_nLimit));
    }
    label(1, QStringLiteral("%1 Anschläge/Min.").arg(m_samples.ScaleTop()));
}

void CViewGraphMonitoring::timerEvent(QTimerEvent* pEvent)
{
    // Only the pane's own timer triggers a tick; other timer events go on to the base class.
    if (pEvent->timerId() == m_timer.timerId())
        Tick();
    else
        CViewExtension::timerEvent(pEvent);
}
