/*
 * Builds the result sheet from an SResultsSheetInput. It creates the seven pages in tab order,
 * prepares the sheet, widens it to fit the tab bar and runs it modally until the student closes
 * it.
 */
#include "app/ui/results/ResultsSheet.h"

#include "app/ui/results/PropPageGraphSpeed.h"
#include "app/ui/results/PropPageKeyboard.h"
#include "app/ui/results/PropPageMainResults.h"
#include "app/ui/results/PropPageProgress.h"
#include "app/ui/results/PropPageResultLists.h"
#include "resources/tastino/TastinoImages.h"
#include "wizard/tvkFrameSheet.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

void RunResultsSheet(QWidget* pParent, const SResultsSheetInput& input)
{
    // A static default CDataMainFrame is used when m_pData is null, because the pages take a
    // reference.
    static const CDataMainFrame kNoData;
    const CDataMainFrame& data = input.m_pData ? *input.m_pData : kNoData;
    // The wait cursor covers only the building of the pages. It is restored before DoModal so that
    // the open sheet shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage* pPicture = TvkHeaderPicture(QStringLiteral("Results.jpg"));
    CtvkFrameSheet sheet(QStringLiteral("ttwizResults"), 128, pParent);
    sheet.AddPage(new CPropPageMainResults(data, input.m_pParams, input.m_pResults, input.m_pUser,
                                           input.m_bTextFile, input.m_bTimeLimit, pPicture));
    sheet.AddPage(new CPropPageListSpeeds(data, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageListErrors(data, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageListFingers(data, pPicture, 245,
                                           QStringLiteral("help_main.chm::/results.html#listfingers"), nullptr,
                                           input.m_pTypingKeyboard));
    sheet.AddPage(new CPropPageGraphSpeed(data, input.m_pParams, input.m_pResults, pPicture));
    sheet.AddPage(new CPropPageProgress(input.m_pUser, pPicture));
    sheet.AddPage(new CPropPageKeyboard(input.m_pUser, input.m_pResults, input.m_pKeyboard, input.m_bNumeric, pPicture));
    sheet.Prepare();
    // Wide enough to show every tab (the captions are long), as far as the screen allows.
    if (auto* pTabs = sheet.findChild<QTabWidget*>()) {
        // The width is the tab bar's preferred width plus 40, at most the screen's available width
        // minus 40; it is measured after Prepare.
        int nWidth = pTabs->tabBar()->sizeHint().width() + 40;
        if (const QScreen* pScreen = sheet.screen())
            nWidth = qMin(nWidth, pScreen->availableGeometry().width() - 40);
        sheet.setMinimumWidth(nWidth);
    }
    QApplication::restoreOverrideCursor();
    sheet.DoModal();
}
