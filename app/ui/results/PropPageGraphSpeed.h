#pragma once

#include "app/ResultFigures.h"
#include "wizard/tvkFramePage.h"

class QChartView;

// "Geschwindigkeitsdiagramm": the average speed, the speed over the last nine characters and
// the speed limit over the typing time, as three lines with a legend.
class CPropPageGraphSpeed : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageGraphSpeed(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                        const CDataLessonResults* pResults, const QImage* pHeaderPicture, unsigned nTitleId = 167,
                        const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#graphspeed"),
                        QWidget* pParent = nullptr);

    const SSpeedChart& Chart() const { return m_chart; }
    QChartView* m_pChartView = nullptr; // 12121, in place of the placeholder 1000

private:
    SSpeedChart m_chart;
};
