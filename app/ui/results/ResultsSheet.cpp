#include "app/ui/results/ResultsSheet.h"

#include "app/ui/results/PropPageGraphSpeed.h"
#include "app/ui/results/PropPageMainResults.h"
#include "app/ui/results/PropPageProgress.h"
#include "app/ui/results/PropPageResultLists.h"
#include "resources/tastino/TastinoImages.h"
#include "wizard/tvkFrameSheet.h"

#include <QApplication>

void ShowResultsSheet(QWidget* pParent, const SResultsSheetInput& input)
{
    static const CDataMainFrame kNoData;
    const CDataMainFrame& data = input.m_pData ? *input.m_pData : kNoData;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage* pPicture = TvkHeaderPicture(QStringLiteral("Results.jpg"));
    CtvkFrameSheet sheet(QStringLiteral("ttwizResults"), 128, pParent);
    sheet.AddPage(new CPropPageMainResults(data, input.m_pParams, input.m_pResults, input.m_pUser,
                                           input.m_bTextFile, input.m_bTimeLimit, pPicture));
    sheet.AddPage(new CPropPageListSpeeds(data, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageListErrors(data, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageListFingers(data, pPicture));
    sheet.AddPage(new CPropPageGraphSpeed(data, input.m_pParams, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageProgress(input.m_pUser, pPicture));
    QApplication::restoreOverrideCursor();
    sheet.DoModal();
}
