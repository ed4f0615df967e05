/*
 * Builds the progress page. The constructor collects the current series' tries into m_arrPoints,
 * then shows either a note or a chart that CreateChart draws from those points, followed by an
 * export row. The chart puts try numbers on the bottom axis, speed and its limit on the left axis,
 * and error rate and its limit on the right axis; practice tries are marked on the speed line.
 * OnExport proposes a file name in the home folder, lets m_fnChoosePath pick the path and hands it
 * to ExportTo. ExportTo writes the student's tries as CSV through a CDataStore and reports the
 * outcome in a message box or in the export state label.
 */
#include "app/ui/results/PropPageProgress.h"

#include "app/ui/results/ChartNumbers.h"
#include "common/Log.h"
#include "store/DataStore.h"
#include "data/DataUserInfo.h"
#include "format/DataXml.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kImageResults = 5; // of bitmap 138

// The default chooser behind m_fnChoosePath: a save dialog filtered to CSV files, which returns an
// empty string when the student cancels.
QString DefaultChoosePath(QWidget* pParent, const QString& strProposal)
{
    return QFileDialog::getSaveFileName(pParent, TvkString(411), strProposal, QStringLiteral("CSV (*.csv)"));
}

// A round upper end for an axis: at least fMinimum, a little above the highest value.
double AxisTop(double fHighest, double fMinimum)
{
    // Leaves 15 % headroom above the highest value, then rounds up to a step that grows with the
    // size. A highest speed of 180 gives 207, step 50 and top 250; a highest error rate of 0 with
    // minimum 1 gives step 1 and top 1.
    const double fTop = std::max(fHighest * 1.15, fMinimum);
    const double fStep = fTop > 200 ? 50 : (fTop > 50 ? 10 : (fTop > 10 ? 5 : 1));
    return std::ceil(fTop / fStep) * fStep;
}
} // namespace

CPropPageProgress::CPropPageProgress(const CDataUserInfo* pUser, const QImage* pHeaderPicture, unsigned nTitleId,
                                     const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Verlauf"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_fnChoosePath(DefaultChoosePath)
    , m_pUser(pUser)
{
    QWidget* pBody = Body();
    // bSeries is false without a student or when CurrentSeriesProgress reports no current series;
    // otherwise m_arrPoints holds that series' tries, which may be none.
    const bool bSeries = pUser && CurrentSeriesProgress(*pUser, m_arrPoints);

    m_pNote = new QLabel(pBody);
    m_pNote->setObjectName(QStringLiteral("labelProgressNote"));
    m_pNote->setWordWrap(true);
    m_pExport = CreateTvkButton(pBody, QStringLiteral("buttonExport"), TvkString(409), 110);
    // Export needs a student, so the button is always shown but is disabled when there is none.
    m_pExport->setEnabled(pUser != nullptr);
    m_pExportState = new QLabel(pBody);
    m_pExportState->setObjectName(QStringLiteral("labelExportState"));
    m_pExportState->setWordWrap(true);
    m_pExportState->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(12, 6, 12, 0);
    // There are three cases: no series, a series without tries, or tries to chart. Only the last
    // one creates m_pChartView, which stays null otherwise.
    if (!bSeries) {
        m_pNote->setText(TvkString(406));
        pLayout->addSpacing(12);
        pLayout->addWidget(m_pNote);
        pLayout->addStretch(1);
    } else if (m_arrPoints.empty()) {
        m_pNote->setText(TvkString(407));
        pLayout->addSpacing(12);
        pLayout->addWidget(m_pNote);
        pLayout->addStretch(1);
    } else {
        const SProgressPoint& first = m_arrPoints.front();
        const SProgressPoint& last = m_arrPoints.back();
        QString strCount = QString::number(m_arrPoints.size());
        // The date range is appended only when both the first and the last try have a valid
        // completion time; otherwise just the count is shown.
        if (first.m_tmCompleted.IsValid() && last.m_tmCompleted.IsValid())
            strCount += QStringLiteral(" (%1 – %2)")
                            .arg(QString::fromStdString(first.m_tmCompleted.Format("%d.%m.%Y")),
                                 QString::fromStdString(last.m_tmCompleted.Format("%d.%m.%Y")));
        m_pNote->setText(TvkStringFormat(408, strCount));
        m_pChartView = CreateChart();
        pLayout->addWidget(m_pChartView, 1);
        pLayout->addWidget(m_pNote);
    }
    auto* pExportRow = new QHBoxLayout();
    pExportRow->addWidget(m_pExport, 0, Qt::AlignTop);
    pExportRow->addWidget(m_pExportState, 1);
    pLayout->addLayout(pExportRow);

    m_pExport->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageResults));
    connect(m_pExport, &QToolButton::clicked, this, &CPropPageProgress::OnExport);
}

QChartView* CPropPageProgress::CreateChart()
{
    auto* pChart = new QChart();
    pChart->setObjectName(QStringLiteral("chartProgress"));
    UseGermanNumbers(pChart);
    pChart->setMargins(QMargins(4, 4, 4, 4));
    pChart->legend()->setAlignment(Qt::AlignBottom);

    // The highest values include the limits, so the dashed limit lines also fit under the axis
    // tops.
    double fTopSpeed = 0;
    double fTopError = 0;
    for (const SProgressPoint& p : m_arrPoints) {
        fTopSpeed = std::max({fTopSpeed, p.m_fSpeed, double(p.m_nSpeedLimit)});
        fTopError = std::max({fTopError, p.m_fErrorPercent, p.m_fErrorLimitPercent});
    }
    const int nCount = static_cast<int>(m_arrPoints.size());
    auto* pAxisX = new QValueAxis(pChart);
    pAxisX->setObjectName(QStringLiteral("axisTry"));
    // Tries sit at x = 1..n, and the half-unit margin keeps the first and last points off the
    // chart edges.
    pAxisX->setRange(0.5, nCount + 0.5);
    pAxisX->setLabelFormat(QStringLiteral("%d"));
    pAxisX->setTickType(QValueAxis::TicksDynamic);
    pAxisX->setTickAnchor(1.0);
    // Keeps the labelled ticks to about twelve, anchored at 1: 30 tries give an interval of
    // ceil(2.5) = 3, so ticks fall at 1, 4, 7 and so on.
    pAxisX->setTickInterval(std::max(1.0, std::ceil(nCount / 12.0)));
    pAxisX->setTitleText(TvkString(401));
    auto* pAxisSpeed = new QValueAxis(pChart);
    pAxisSpeed->setObjectName(QStringLiteral("axisSpeed"));
    // The speed axis gets at least 10 as its top; applyNiceNumbers may still widen the range to
    // reach round tick values.
    pAxisSpeed->setRange(0.0, AxisTop(fTopSpeed, 10.0));
    pAxisSpeed->applyNiceNumbers();
    pAxisSpeed->setLabelFormat(QStringLiteral("%.0f"));
    pAxisSpeed->setTitleText(TvkString(413));
    auto* pAxisError = new QValueAxis(pChart);
    pAxisError->setObjectName(QStringLiteral("axisError"));
    pAxisError->setRange(0.0, AxisTop(fTopError, 1.0));
    pAxisError->applyNiceNumbers();
    pAxisError->setLabelFormat(QStringLiteral("%.1f"));
    pAxisError->setTitleText(TvkString(402));
    pChart->addAxis(pAxisX, Qt::AlignBottom);
    pChart->addAxis(pAxisSpeed, Qt::AlignLeft);
    pChart->addAxis(pAxisError, Qt::AlignRight);

    const QColor speedColor(0, 20, 250);
    const QColor errorColor(220, 40, 40);
    // Adds one line series with one value per try at x = i + 1, where valueOf picks the field. The
    // series is added to the chart before attachAxis, because attachAxis needs both the series and
    // the axis in the chart.
    auto addLine = [&](unsigned nNameId, const QColor& color, Qt::PenStyle style, QValueAxis* pAxisY,
                       auto valueOf, bool bPoints) {
        auto* pSeries = new QLineSeries(pChart);
        pSeries->setName(TvkString(nNameId));
        QPen pen(color);
        pen.setWidth(2);
        pen.setStyle(style);
        pSeries->setPen(pen);
        pSeries->setPointsVisible(bPoints);
        for (int i = 0; i < nCount; ++i)
            pSeries->append(i + 1, valueOf(m_arrPoints[static_cast<size_t>(i)]));
        pChart->addSeries(pSeries);
        pSeries->attachAxis(pAxisX);
        pSeries->attachAxis(pAxisY);
    };
    // Measured values are solid lines with visible points; limits are dashed lines in a lighter
    // shade of the same colour, without points.
    addLine(403, speedColor, Qt::SolidLine, pAxisSpeed, [](const SProgressPoint& p) { return p.m_fSpeed; }, true);
    addLine(231, speedColor.lighter(150), Qt::DashLine, pAxisSpeed,
            [](const SProgressPoint& p) { return double(p.m_nSpeedLimit); }, false);
    addLine(404, errorColor, Qt::SolidLine, pAxisError, [](const SProgressPoint& p) { return p.m_fErrorPercent; },
            true);
    addLine(405, errorColor.lighter(140), Qt::DashLine, pAxisError,
            [](const SProgressPoint& p) { return p.m_fErrorLimitPercent; }, false);

    // Practice tries ("Schwächen üben") are marked on the speed line: they never meet limits.
    if (std::any_of(m_arrPoints.begin(), m_arrPoints.end(), [](const SProgressPoint& p) { return p.m_bPractice; })) {
        // The scatter series is created only when some try is a practice try, so the legend gets
        // no empty entry; its markers sit on the speed line's points.
        auto* pPractice = new QScatterSeries(pChart);
        pPractice->setName(QStringLiteral("Schwächen üben"));
        pPractice->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        pPractice->setMarkerSize(9);
        pPractice->setColor(QColor(250, 170, 0));
        for (int i = 0; i < nCount; ++i)
            if (m_arrPoints[static_cast<size_t>(i)].m_bPractice)
                pPractice->append(i + 1, m_arrPoints[static_cast<size_t>(i)].m_fSpeed);
        pChart->addSeries(pPractice);
        pPractice->attachAxis(pAxisX);
        pPractice->attachAxis(pAxisSpeed);
    }

    auto* pView = new QChartView(pChart, Body());
    pView->setObjectName(QStringLiteral("chartViewProgress"));
    pView->setRenderHint(QPainter::Antialiasing);
    pView->setMinimumSize(480, 300);
    return pView;
}

void CPropPageProgress::OnExport()
{
    // Without a student there is nothing to export; the button is disabled in that case as well.
    if (!m_pUser)
        return;
    // The proposal is a file in the home folder: a "/" or ".." in the student's name must not
    // lead it elsewhere.
    std::string strSafeName = m_pUser->m_strUserName;
    if (!strSafeName.empty())
        MakeFileNameSafe(strSafeName);
    // An empty name, or one that converts to nothing, falls back to a fixed file stem.
    QString strName = QStringFromCp1250(strSafeName);
    if (strName.isEmpty())
        strName = QStringLiteral("Tastino");
    const QString strProposal = QDir::home().filePath(strName + QStringLiteral("_Versuche.csv"));
    // An unset m_fnChoosePath behaves like a cancelled dialog, and an empty path exports nothing.
    const QString strPath = m_fnChoosePath ? m_fnChoosePath(this, strProposal) : QString();
    if (!strPath.isEmpty())
        ExportTo(strPath);
}

bool CPropPageProgress::ExportTo(const QString& strPath)
{
    if (!m_pUser)
        return false;
    // An export the student places anywhere, written as atomically as the data folder's files.
    CDataStore store;
    // A fresh store is used for each export. WriteResultsCsv gets the path in the file system's
    // local encoding through QFile::encodeName.
    const SStoreResult result = WriteResultsCsv(store, QFile::encodeName(strPath).toStdString(), *m_pUser);
    // On failure the details go to the app log, and the student sees message 410 with the native
    // path and the store's text. m_pExportState keeps its previous text.
    if (!result.Ok()) {
        WriteToAppLog(1, kLogTypingTutorial, "CPropPageProgress::ExportTo " + result.LogText());
        TvkMessageFormat(this, 410, QDir::toNativeSeparators(strPath) + QStringLiteral("\n") +
                                        QString::fromStdString(result.StudentText()),
                         QMessageBox::Critical);
        return false;
    }
    // Only a successful export updates the state label, which shows the path with native
    // separators.
    m_pExportState->setText(TvkStringFormat(412, QDir::toNativeSeparators(strPath)));
    return true;
}
