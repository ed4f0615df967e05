/*
 * Builds the speed result page. SpeedChartFigures turns the main-frame data, the lesson parameters
 * and the lesson results into figures kept in m_chart. The constructor then draws them once as a
 * chart of three colored lines that share one time axis and one speed axis. Nothing is redrawn
 * later; Chart() only exposes the stored figures.
 */
#include "app/ui/results/PropPageGraphSpeed.h"

#include "app/ui/results/ChartNumbers.h"
#include "resources/tastino/TastinoStrings.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <QVBoxLayout>

CPropPageGraphSpeed::CPropPageGraphSpeed(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                                         const CDataLessonResults* pResults, const QImage* pHeaderPicture,
                                         unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Geschwindigkeitsdiagramm"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
{
    // Missing parameters or results are replaced by default-constructed objects, so the figures
    // are always computed.
    m_chart = SpeedChartFigures(data, pParams ? *pParams : CDataLessonParameters(),
                                pResults ? *pResults : CDataLessonResults());

    auto* pChart = new QChart();
    pChart->setObjectName(QStringLiteral("chartSpeed"));
    UseGermanNumbers(pChart);
    pChart->setMargins(QMargins(4, 4, 4, 4));
    pChart->legend()->setAlignment(Qt::AlignBottom);
    const struct
    {
        unsigned m_nNameId;
        QColor m_color;
    } kSeries[3] = {{229, QColor(255, 100, 120)}, {230, QColor(0, 20, 250)}, {231, QColor(0, 230, 50)}};

    auto* pAxisX = new QValueAxis(pChart);
    pAxisX->setObjectName(QStringLiteral("axisTime"));
    // Both axes start at zero and end at the maxima the figures supply. With German numbers, the
    // format shows 2.5 as 2,5.
    pAxisX->setRange(0.0, m_chart.m_fMaxX);
    pAxisX->setLabelFormat(QStringLiteral("%.1f"));
    pAxisX->setTitleText(TvkString(227));
    auto* pAxisY = new QValueAxis(pChart);
    pAxisY->setObjectName(QStringLiteral("axisSpeed"));
    pAxisY->setRange(0.0, m_chart.m_fMaxY);
    pAxisY->setLabelFormat(QStringLiteral("%.1f"));
    pAxisY->setTitleText(TvkString(228));
    // The speed title is long: a slightly smaller title font keeps it whole beside the plot.
    for (QValueAxis* pAxis : {pAxisX, pAxisY}) {
        QFont font = pAxis->titleFont();
        // For example, a 10-point title becomes a bold 8.5-point title.
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setBold(true);
        pAxis->setTitleFont(font);
    }
    pChart->addAxis(pAxisX, Qt::AlignBottom);
    pChart->addAxis(pAxisY, Qt::AlignLeft);

    // Index s picks the name, the color and the point list together, so kSeries and m_arrSeries
    // must stay in the same order.
    for (int s = 0; s < 3; ++s) {
        auto* pSeries = new QLineSeries(pChart);
        pSeries->setName(TvkString(kSeries[s].m_nNameId));
        QPen pen(kSeries[s].m_color);
        pen.setWidth(2);
        pSeries->setPen(pen);
        for (const auto& [x, y] : m_chart.m_arrSeries[static_cast<size_t>(s)])
            pSeries->append(x, y);
        pChart->addSeries(pSeries);
        // Axes are attached only after addSeries, because Qt attaches a series to an axis only
        // once both belong to the chart.
        pSeries->attachAxis(pAxisX);
        pSeries->attachAxis(pAxisY);
    }

    m_pChartView = new QChartView(pChart, Body());
    m_pChartView->setObjectName(QStringLiteral("chartView12121"));
    m_pChartView->setRenderHint(QPainter::Antialiasing);
    m_pChartView->setMinimumSize(420, 320);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(8, 6, 8, 0);
    pLayout->addWidget(m_pChartView, 1);
}
