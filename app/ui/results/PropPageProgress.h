#pragma once

#include "app/ResultProgress.h"
#include "wizard/tvkFramePage.h"

#include <functional>

class CDataUserInfo;
class QChartView;
class QLabel;
class QToolButton;

// "Verlauf": speed and error rate of every stored try of the current lesson series over the
// tries, with the limits of each try's lesson; a short note instead for a text file or a series
// without tries. "Exportieren…" writes every stored try of the student to a CSV file.
class CPropPageProgress : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageProgress(const CDataUserInfo* pUser, const QImage* pHeaderPicture, unsigned nTitleId = 400,
                      const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#progress"),
                      QWidget* pParent = nullptr);

    const std::vector<SProgressPoint>& Points() const { return m_arrPoints; }

    // Asks for the file (the file dialog unless a test set m_fnChoosePath) and exports to it.
    void OnExport();
    // Writes every stored try to strPath; a failure shows message 410 and changes nothing else.
    bool ExportTo(const QString& strPath);

    // Chooses the export file; returns an empty path when the student cancels.
    std::function<QString(QWidget* pParent, const QString& strProposal)> m_fnChoosePath;

    QChartView* m_pChartView = nullptr; // null when the note is shown
    QLabel* m_pNote = nullptr;          // the note or the number of tries
    QLabel* m_pExportState = nullptr;   // where the last export went
    QToolButton* m_pExport = nullptr;

private:
    QChartView* CreateChart();

    const CDataUserInfo* m_pUser;
    std::vector<SProgressPoint> m_arrPoints;
};
