/*
 * Widens a wizard page so that its title, in the title font after three blanks plus 24 pixels,
 * fits beside the header picture; the minimum width only ever grows.
 */
#include "data/pages/PageLayout.h"

#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFramePage.h"

#include <QFontMetrics>
#include <QImage>

void FitPageToTitle(CtvkFramePage* pPage, unsigned nTitleId, const QImage* pHeaderPicture)
{
    const QFontMetrics metrics(CtvkFramePage::TitleFont(pPage->font()));
    int nWidth = metrics.horizontalAdvance(QStringLiteral("   ") + TvkString(nTitleId)) + 24;
    if (pHeaderPicture && !pHeaderPicture->isNull())
        nWidth += pHeaderPicture->width();
    if (pPage->minimumWidth() < nWidth)
        pPage->setMinimumWidth(nWidth);
}
