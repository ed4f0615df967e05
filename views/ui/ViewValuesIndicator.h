#pragma once

#include "data/ViewTypes.h"
#include "views/IndicatorValues.h"
#include "views/ui/ViewExtension.h"

#include <QFontMetrics>
#include <QImage>

#include <string>

// The strip above the typing editor: gauges for the error rate and the speed against the
// lesson's limits, and at the right edge the typing time and two counters.
//
// The frame calls StartView at the start of a typing and when the settings changed, and
// PaintIndicatorChange with the live values after every keystroke and while the student is idle.
class CViewValuesIndicator : public CViewExtension
{
    Q_OBJECT
public:
    explicit CViewValuesIndicator(QWidget* pParent = nullptr);

    // nTimeLimit: minutes for a text file, -1 for a lesson. Both show the time and the two
    // counters.
    void StartView([[maybe_unused]] int32_t nTimeLimit, int32_t nSpeedLimit, double fErrorLimit,
                   const std::string& strSetName, const STvkLogFont& font);
    void PaintIndicatorChange(int32_t nSpeedValue, int32_t nErrorValue, int32_t nSeconds,
                              int32_t nAllowedErrorStrokes, int32_t nErrorStrokes,
                              int32_t nTotalStrokes, int32_t nStrokes);
    bool InitBitmaps();

    // Composes the whole strip off screen as the paint event does.
    void RenderFull();

    bool IsActive() const { return m_bActive; }
    // The font of the labels and values (the panes' label font, fitted to the set's height).
    const STvkLogFont& LabelFont() const { return m_font; }
    // The width at which the labels of the value column end left of the speed gauge's right
    // edge: below it the labels are left out and only the values show.
    int32_t PreferredWidth();
    bool LabelsShown() const { return m_bLabelsShown; }
    // The labels stand in their short forms ("Zeit:", "Fehler:", "Anschläge:").
    bool ShortLabels() const { return m_bShortLabels; }
    const QImage& Screen() const { return m_imgScreen; }
    QRect ValueColumnRect() const;
    QRect BarStripRect(EGaugeKind eKind) const;
    int32_t SpeedValue() const { return m_nSpeedValue; }
    int32_t ErrorValue() const { return m_nErrorValue; }
    // The texts the value column shows now (time, then the two counters unless hidden).
    QStringList ValueTexts() const;
    // The labels of the value column as drawn now, and in their full or short forms.
    QStringList ColumnLabels() const;
    static QStringList ColumnLabels(bool bShort);

protected:
    int32_t LabelsWidth(const QFontMetrics& metrics) const;
    int32_t ValueColumnWidth(const QFontMetrics& metrics) const;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct SBarSet
    {
        int32_t m_nBegin = -1;
        int32_t m_nMiddle = -1;
        int32_t m_nEnd = -1;
    };
    void DrawValueBar(QPainter& painter, int32_t nValue, int32_t nX, int32_t nY, EGaugeKind eKind);
    bool CreateCurrentValueImg(QImage& picture, int32_t nValue, EGaugeKind eKind);
    void InitWindowValues(QImage& background);
    void PaintValueColumn(QPainter& painter);
    bool PrepareForPaint();
    QFont TextFont() const;

    std::string m_strSetName;
    bool m_bActive = false;
    bool m_bNeedsInit = false;
    QColor m_colorBackground{252, 252, 254};
    STvkLogFont m_font;
    QFont m_fontText;
    QString m_strSpeedLimit;
    QString m_strErrorLimit;
    bool m_bLabelsShown = true;
    bool m_bShortLabels = false;
    // Digits the value column has room for (5, more for a long text file).
    int32_t m_nCounterDigits = 5;

    STvkRgb m_rgbTransparent{255, 255, 255};
    STvkRgb m_rgbText{0, 0, 0};
    int32_t m_nTextHeight = 12;
    int32_t m_nSpeedX = 300;
    int32_t m_nErrorX = 150;
    int32_t m_nGaugeY = 10;
    int32_t m_nBarY = 10;
    int32_t m_nBarOffset = 10;
    CQtPictureStore m_store;
    int32_t m_nErrorGauge = -1;
    int32_t m_nSpeedGauge = -1;
    int32_t m_nTile = -1;
    SBarSet m_outside;
    SBarSet m_within;

    int32_t m_nColumnX = 500;
    int32_t m_nColumnY = 20;
    int32_t m_nSpeedValue = 0;
    int32_t m_nErrorValue = 0;
    int32_t m_nSeconds = 0;
    int32_t m_nErrorStrokes = -1;
    int32_t m_nAllowedErrorStrokes = -1;
    int32_t m_nStrokes = -1;
    int32_t m_nTotalStrokes = -1;
    int32_t m_nLineHeight = 0;
    QImage m_imgErrorStrip; // the bar strips of the gauges without bars
    QImage m_imgSpeedStrip;
    QImage m_imgValueArea;
    QImage m_imgScreen;
    bool m_bScreenDirty = true;
};
