#include "app/ui/pages/PageLayout.h"

#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFramePage.h"

#include <QFontMetrics>
#include <QImage>
#include <QScreen>

#include <algorithm>

namespace {
// The window frame and the sheet's margins beside a page.
constexpr int kScreenMargin = 40;
} // namespace

void FitPageToTitle(CtvkFramePage* pPage, unsigned nTitleId, const QImage* pHeaderPicture)
{
    const QFontMetrics metrics(CtvkFramePage::TitleFont(pPage->font()));
    int nWidth = metrics.horizontalAdvance(QStringLiteral("   ") + TvkString(nTitleId)) + 24;
    if (pHeaderPicture && !pHeaderPicture->isNull())
        nWidth += pHeaderPicture->width();
    // Never wider than the screen leaves (a large scale factor on a small screen): the
    // buttons at the right must stay on it; the title is cut instead.
    if (const QScreen* pScreen = pPage->screen())
        nWidth = std::min(nWidth, pScreen->availableGeometry().width() - kScreenMargin);
    if (pPage->minimumWidth() < nWidth)
        pPage->setMinimumWidth(nWidth);
}
