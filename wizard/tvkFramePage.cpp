/*
 * Builds the common frame of each wizard or tabbed page (a header band, a scrollable body for the
 * page's own controls, and a row of large icon buttons) and routes those buttons to the owning
 * CtvkFrameSheet. The constructor only creates and lays out the widgets with empty captions.
 * OnInitDialog, which the sheet calls once at a page's first activation, fills in captions, icons,
 * visibility and the header picture, depending on wizard mode and on the page's index at that
 * moment. The handlers then call back into the sheet, through m_pSheet, to move between pages or
 * to end it.
 */
#include "wizard/tvkFramePage.h"

#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/StaticColor.h"
#include "wizard/TvkHelp.h"
#include "wizard/tvkFrameSheet.h"
#include "common/ui/ModalHost.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Every icon button gets this fixed height, whatever its text.
constexpr int kButtonHeight = 60;
// Height of the header band when there is no picture; with a picture, the band takes the picture's
// height instead.
constexpr int kHeaderHeightWithoutPicture = 60;
// What a page needs around its body on the screen: the window frame and margins beside it;
// the frame, the header band and the button row above and below it.
constexpr int kScreenMarginX = 40;
constexpr int kScreenMarginY = 260;
// Images of bitmap 4009.
constexpr int kImageBack = 0;
// Indices into the images of bitmap 4009, passed to TvkButtonIcon in OnInitDialog.
constexpr int kImageNext = 1;
constexpr int kImageCancel = 2;
constexpr int kImageFinish = 3; // green arrow, also OK
constexpr int kImageHelp = 9;
// The frame around a page's own controls: as large as they want to be, but able to shrink
// below that on a small screen (a scroll bar appears), so that the header and the button row
// always stay on the screen.
class CPageBodyArea : public QScrollArea
{
public:
    // The body widget is resizable and the viewport paints no background of its own, so the page's
    // controls stretch to fill the area and the page background shows through.
    explicit CPageBodyArea(QWidget* pParent)
        : QScrollArea(pParent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
    }
    // Reports the body's own preferred size rather than the scroll area's default hint, so the
    // sheet opens large enough to show the whole body without scroll bars.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }

protected:
    // The controls' minimum changed (a larger font in a preview): the page lays itself out
    // again, so that the sheet grows before a scroll bar is needed.
    bool viewportEvent(QEvent* pEvent) override
    {
        // A layout request on the viewport or on the body (QScrollArea filters events of its
        // widget) makes the area re-announce its hints, so the enclosing layout grows the sheet.
        if (pEvent->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::viewportEvent(pEvent);
    }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == widget() && pEvent->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(pObject, pEvent);
    }

public:
    // As small as the controls allow, but never more than the screen leaves for the body
    // beside the header band, the button row and the window frame.
    QSize minimumSizeHint() const override
    {
        // With no body yet the area asks for a small fixed minimum; without a screen the body's
        // own minimum is used unclipped.
        const QSize wanted = widget() ? widget()->minimumSizeHint() : QSize(120, 60);
        const QScreen* pScreen = screen();
        if (!pScreen)
            return wanted;
        // Example: available geometry 1280 x 1024 leaves a room of 1240 x 764; a body wanting at
        // least 800 x 900 gets a minimum of 800 x 764, and the rest scrolls.
        const QSize room = pScreen->availableGeometry().size() - QSize(kScreenMarginX, kScreenMarginY);
        // Expanding the room first keeps the result at least 120 x 60 even on a tiny screen,
        // unless the body itself wants less.
        return wanted.boundedTo(room.expandedTo(QSize(120, 60)));
    }
};

} // namespace

// nWidth is only a minimum: the Minimum horizontal policy lets a long caption widen the button,
// while the height stays fixed.
QToolButton* CreateTvkButton(QWidget* pParent, const QString& strObjectName, const QString& strText,
                             int nWidth)
{
    auto* pButton = new QToolButton(pParent);
    pButton->setObjectName(strObjectName);
    pButton->setText(strText);
    pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pButton->setIconSize(QSize(kTvkButtonIconWidth, kTvkButtonIconHeight));
    pButton->setAutoRaise(true);
    pButton->setFocusPolicy(Qt::StrongFocus);
    pButton->setMinimumSize(nWidth, kButtonHeight);
    pButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return pButton;
}

// Only builds widgets and wires buttons; captions, icons and the picture are left empty until
// OnInitDialog, because they depend on the sheet and the page's index.
CtvkFramePage::CtvkFramePage(const QString& strCaption, const QImage* pHeaderPicture,
                             unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : QWidget(pParent)
    , m_strCaption(strCaption)
    , m_pHeaderPicture(pHeaderPicture)
    , m_nTitleId(nTitleId)
    , m_strHelpTopic(strHelpTopic)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    // Header band: the title stretches with the width, the picture keeps to the right.
    auto* pHeaderLayout = new QHBoxLayout();
    pHeaderLayout->setContentsMargins(0, 0, 0, 0);
    pHeaderLayout->setSpacing(0);
    // The title stretches across the band; the picture label is fixed to the picture's size, so it
    // sits at the right end.
    m_pTitle = new CStaticColor(this);
    m_pTitle->setObjectName(QStringLiteral("titleLabel"));
    m_pTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTitle->setWordWrap(false);
    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("pictureLabel"));
    m_pPicture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pHeaderLayout->addWidget(m_pTitle, 1);
    pHeaderLayout->addWidget(m_pPicture, 0);
    pLayout->addLayout(pHeaderLayout);

    // The body goes inside CPageBodyArea with stretch 1, so when the screen is small only the body
    // shrinks and scrolls, and the header and the buttons keep their size.
    auto* pBodyArea = new CPageBodyArea(this);
    pBodyArea->setObjectName(QStringLiteral("pageBodyArea"));
    m_pBody = new QWidget(pBodyArea);
    m_pBody->setObjectName(QStringLiteral("pageBody"));
    pBodyArea->setWidget(m_pBody);
    pLayout->addWidget(pBodyArea, 1);

    auto* pButtons = new QHBoxLayout();
    pButtons->setContentsMargins(20, 6, 10, 10);
    pButtons->setSpacing(0);
    m_pHelp = CreateTvkButton(this, QStringLiteral("buttonHelp"), QString());
    m_pBack = CreateTvkButton(this, QStringLiteral("buttonBack"), QString());
    m_pNext = CreateTvkButton(this, QStringLiteral("buttonNext"), QString());
    m_pOk = CreateTvkButton(this, QStringLiteral("buttonOK"), QString());
    // Cancel gets a wider minimum (115) than the other buttons (90).
    m_pCancel = CreateTvkButton(this, QStringLiteral("buttonCancel"), QString(), 115);
    pButtons->addWidget(m_pHelp);
    // The stretch pushes Back, Next or OK, and Cancel to the right, away from Help.
    pButtons->addStretch(1);
    pButtons->addWidget(m_pBack);
    pButtons->addSpacing(15);
    pButtons->addWidget(m_pNext);
    pButtons->addWidget(m_pOk);
    pButtons->addSpacing(25);
    pButtons->addWidget(m_pCancel);
    pLayout->addLayout(pButtons);

    // Each click is forwarded to the virtual handler, so derived pages change behaviour by
    // overriding the handler without reconnecting.
    connect(m_pNext, &QToolButton::clicked, this, [this] { OnNext(); });
    connect(m_pBack, &QToolButton::clicked, this, [this] { OnBack(); });
    connect(m_pOk, &QToolButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QToolButton::clicked, this, [this] { OnCancel(); });
    connect(m_pHelp, &QToolButton::clicked, this, [this] { OnHelp(); });
}

// Keeps the base font's family and style but forces bold at a pixel size of 20.
QFont CtvkFramePage::TitleFont(const QFont& base)
{
    QFont font(base);
    font.setBold(true);
    font.setPixelSize(20);
    return font;
}

QColor CtvkFramePage::TitleTextColor(const QPalette& palette)
{
    return palette.color(QPalette::Base);
}

QColor CtvkFramePage::TitleBkColor(const QPalette& palette)
{
    return palette.color(QPalette::Dark);
}

// Runs once per page, the first time the sheet activates it; everything decided here (Back shown
// or not, Next caption and icon) stays as is even if the page is later reached at another index.
void CtvkFramePage::OnInitDialog()
{
    CtvkFrameSheet* pSheet = m_pSheet;
    const bool bWizard = pSheet && pSheet->IsWizardMode();
    // Without a sheet the page counts as index 0, neither last nor wizard, so it gets the tabbed
    // layout.
    m_nInitIndex = pSheet ? pSheet->GetActiveIndex() : 0;
    // Example: with 4 pages, the page initialised at index 3 is last and gets the finish caption
    // and the green arrow on Next.
    const bool bLast = pSheet && m_nInitIndex == pSheet->GetPageCount() - 1;

    m_pBack->setText(TvkString(4002));
    bool bFinish = false;
    if (!bWizard) {
        m_pNext->setText(TvkString(4006));
    } else if (bLast || m_bFinalStep) {
        m_pNext->setText(TvkString(4004));
        bFinish = true;
    } else {
        m_pNext->setText(TvkString(4001));
    }
    // In a wizard Cancel uses string 4003, in a tabbed sheet 4007.
    m_pCancel->setText(TvkString(bWizard ? 4003 : 4007));
    m_pOk->setText(TvkString(4006));
    m_pHelp->setText(TvkString(4008));

    if (bWizard) {
        m_pOk->hide();
        // Back is hidden only on a page initialised at index 0; other wizard pages always show it.
        m_pBack->setVisible(m_nInitIndex != 0);
        m_pNext->show();
    } else {
        m_pNext->hide();
        m_pBack->hide();
        m_pOk->show();
    }

    m_pBack->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageBack));
    m_pNext->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, bFinish ? kImageFinish : kImageNext));
    m_pCancel->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageCancel));
    m_pOk->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageFinish));
    m_pHelp->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageHelp));

    // The header height follows the picture when there is one, so the title strip lines up with
    // it.
    int nHeaderHeight = kHeaderHeightWithoutPicture;
    if (m_pHeaderPicture && !m_pHeaderPicture->isNull()) {
        m_pPicture->setPixmap(QPixmap::fromImage(*m_pHeaderPicture));
        m_pPicture->setFixedSize(m_pHeaderPicture->size());
        nHeaderHeight = m_pHeaderPicture->height();
    } else {
        m_pPicture->hide();
    }
    m_pTitle->setFixedHeight(nHeaderHeight);
    m_pTitle->setFont(TitleFont(font()));
    // The leading line break and spaces move the title down and in from the band's top-left
    // corner, since it is aligned to the top left.
    m_pTitle->setText(QStringLiteral("\n   ") + TvkString(m_nTitleId));
    m_pTitle->SetTextColor(TitleTextColor(palette()));
    m_pTitle->SetBkColor(TitleBkColor(palette()));

    (bWizard ? m_pNext : m_pOk)->setFocus();
}

void CtvkFramePage::OnSetActive()
{
    // isHidden reflects an explicit hide() even while the sheet is not yet shown, whereas
    // isVisible would be false for both buttons then.
    if (!m_pNext->isHidden())
        m_pNext->setFocus();
    else
        m_pOk->setFocus();
    // Records this page in the sheet's visit history so that Back can retrace it; an index already
    // recorded is not added again.
    if (m_pSheet)
        m_pSheet->pushVisited(m_pSheet->GetActiveIndex());
}

// The base page has nothing to transfer and always accepts; derived pages override it to move
// their values and validate them.
bool CtvkFramePage::UpdateData(bool)
{
    return true;
}

// The default refuses to leave a tab only when UpdateData reports an invalid value.
bool CtvkFramePage::OnKillActive()
{
    return UpdateData(true);
}

// Returns true when nValue lies within nMin..nMax, bounds included; otherwise warns with string
// 61715 filled with the two bounds.
bool CtvkFramePage::DDV_MinMaxInt(int nValue, int nMin, int nMax, QWidget* pControl)
{
    if (nValue >= nMin && nValue <= nMax)
        return true;
    TvkMessageBox(this, 61715, TvkString(61715).arg(nMin).arg(nMax), QMessageBox::Warning);
    if (pControl)
        pControl->setFocus();
    return false;
}

// Ignored when the page belongs to no sheet.
void CtvkFramePage::OnNext()
{
    if (!m_pSheet)
        return;
    if (!m_pSheet->IsWizardMode()) {
        // Enter in a tabbed sheet is OK: the active page's values are kept as OK keeps them.
        if (UpdateData(true))
            m_pSheet->EndSheet(QDialog::Accepted);
        return;
    }
    // In a wizard the UpdateData result is ignored, so an invalid value does not stop the move to
    // the next page.
    UpdateData(true);
    const int nActive = m_pSheet->GetActiveIndex();
    // On the last page Next ends the sheet as accepted; otherwise the page after the active one is
    // activated.
    if (nActive >= m_pSheet->GetPageCount() - 1)
        m_pSheet->EndSheet(QDialog::Accepted);
    else
        m_pSheet->SetActivePage(nActive + 1);
}

// Goes back to the previous entry in the visit history; when the history holds no earlier page
// (popVisited returns -1), it falls back to the page before the active one, if any.
void CtvkFramePage::OnBack()
{
    if (!m_pSheet)
        return;
    const int nTarget = m_pSheet->popVisited();
    if (m_pSheet->GetPage(nTarget))
        m_pSheet->SetActivePage(nTarget);
    else if (m_pSheet->GetActiveIndex() > 0)
        m_pSheet->SetActivePage(m_pSheet->GetActiveIndex() - 1);
}

// A false UpdateData keeps the sheet open; without a sheet, nothing else happens.
void CtvkFramePage::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_pSheet)
        m_pSheet->EndSheet(QDialog::Accepted);
}

// Cancel never runs UpdateData, so values typed on the page are not transferred.
void CtvkFramePage::OnCancel()
{
    if (m_pSheet)
        m_pSheet->EndSheet(QDialog::Rejected);
}

// Opens the help topic given to the constructor.
void CtvkFramePage::OnHelp()
{
    TvkShowHelp(this, m_strHelpTopic);
}
