/*
 * Hosts CtvkFramePage pages in a modal dialog, either in a QStackedWidget (wizard) or a QTabWidget
 * (tabs), chosen once in Prepare. AddPage collects pages and SetWizardMode sets the mode; Prepare,
 * run by DoModal or the first show, then builds the container and activates the selected page.
 * SetActivePage initialises a page on first use and calls its OnSetActive, which feeds the visit
 * history that popVisited unwinds for Back. While shown, an application-wide event filter maps
 * Enter, Escape and F1 to the active page's handlers, and the window geometry is stored under the
 * sheet's name when it closes.
 */
#include "wizard/tvkFrameSheet.h"

#include "common/ui/ModalHost.h"
#include "common/ui/ScreenFit.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFramePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// The caller owns the returned settings object; both callers hold it in a unique_ptr.
QSettings* OpenPositionStore()
{
    auto* pSettings = new QSettings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
    pSettings->beginGroup(QStringLiteral("Settings"));
    return pSettings;
}
} // namespace

// nSelectPage is only the page to open with; Prepare clamps it to the range of pages added by
// then.
CtvkFrameSheet::CtvkFrameSheet(const QString& strName, unsigned nCaptionId, QWidget* pParent,
                               int nSelectPage)
    : QDialog(pParent)
    , m_strName(strName)
    , m_nSelectPage(nSelectPage)
{
    setObjectName(strName);
    setWindowTitle(TvkString(nCaptionId));
    setSizeGripEnabled(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
}

// The application-wide filter is removed so that no key event reaches a destroyed sheet; the
// geometry is saved only if the sheet is still open.
CtvkFrameSheet::~CtvkFrameSheet()
{
    qApp->removeEventFilter(this);
    if (isVisible())
        SaveWindowPosition();
}

// Null and already added pages are ignored. The page is hidden until its container shows it, and a
// page added after Prepare goes straight into the existing stack or tab widget.
void CtvkFrameSheet::AddPage(CtvkFramePage* pPage)
{
    if (!pPage || m_arrPages.contains(pPage))
        return;
    m_arrPages.append(pPage);
    pPage->m_pSheet = this;
    pPage->setParent(this);
    pPage->hide();
    if (m_bPrepared) {
        if (m_pStack)
            m_pStack->addWidget(pPage);
        else if (m_pTabs)
            m_pTabs->addTab(pPage, pPage->Caption());
    }
}

// The mode is frozen once Prepare has built the container; later calls do nothing.
void CtvkFrameSheet::SetWizardMode(bool bWizard)
{
    if (!m_bPrepared)
        m_bWizard = bWizard;
}

CtvkFramePage* CtvkFrameSheet::GetPage(int nIndex) const
{
    // Out-of-range indices, including -1 before any page is active, give null.
    return nIndex >= 0 && nIndex < m_arrPages.size() ? m_arrPages[nIndex] : nullptr;
}

int CtvkFrameSheet::GetPageIndex(const CtvkFramePage* pPage) const
{
    for (int i = 0; i < m_arrPages.size(); ++i)
        if (m_arrPages[i] == pPage)
            return i;
    return -1;
}

// Builds the container only once, so the mode and layout chosen here hold for the sheet's
// lifetime.
void CtvkFrameSheet::Prepare()
{
    if (m_bPrepared)
        return;
    m_bPrepared = true;
    auto* pLayout = static_cast<QVBoxLayout*>(layout());
    if (m_bWizard) {
        m_pStack = new QStackedWidget(this);
        for (CtvkFramePage* pPage : m_arrPages)
            m_pStack->addWidget(pPage);
        pLayout->addWidget(m_pStack);
        m_pStack->show();
    } else {
        // Only the tabbed sheet gets margins around its tab widget; the wizard pages fill the
        // dialog edge to edge.
        pLayout->setContentsMargins(10, 10, 10, 10);
        m_pTabs = new QTabWidget(this);
        for (CtvkFramePage* pPage : m_arrPages)
            m_pTabs->addTab(pPage, pPage->Caption());
        pLayout->addWidget(m_pTabs);
        m_pTabs->show();
        // SetActivePage updates m_nActive before it changes the current tab, so this check skips
        // the signal caused by the sheet's own tab changes and reacts only to the student's
        // clicks.
        connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int nIndex) {
            if (nIndex != m_nActive)
                SwitchTab(nIndex);
        });
    }
    // Example: nSelectPage 5 with three pages activates page 2; a negative value activates page 0.
    if (!m_arrPages.isEmpty())
        SetActivePage(qBound(0, m_nSelectPage, static_cast<int>(m_arrPages.size()) - 1));
}

bool CtvkFrameSheet::SetActivePage(int nIndex)
{
    CtvkFramePage* pPage = GetPage(nIndex);
    if (!pPage)
        return false;
    // Before Prepare there is no container yet, so the index is only remembered as the page to
    // open with.
    if (!m_bPrepared) {
        m_nSelectPage = nIndex;
        return true;
    }
    m_nActive = nIndex;
    if (m_pStack)
        m_pStack->setCurrentIndex(nIndex);
    else if (m_pTabs && m_pTabs->currentIndex() != nIndex)
        m_pTabs->setCurrentIndex(nIndex);
    // The flag is set before OnInitDialog, so a call back into SetActivePage from inside it does
    // not initialise the page a second time.
    if (!pPage->m_bInitialized) {
        pPage->m_bInitialized = true;
        pPage->OnInitDialog();
        // Lay the frame out at once: the page may be looked at before the event loop runs.
        if (QLayout* pLayout = pPage->layout())
            pLayout->activate();
    }
    pPage->OnSetActive();
    return true;
}

// A page that was never initialised is left without asking it, since it has no values to transfer.
bool CtvkFrameSheet::SwitchTab(int nIndex)
{
    // The page that is left may refuse (a value out of range): the tab goes back to it.
    CtvkFramePage* pLeft = GetActivePage();
    if (pLeft && pLeft->IsInitialized() && !pLeft->OnKillActive()) {
        if (m_pTabs && m_pTabs->currentIndex() != m_nActive) {
            // The blocker keeps currentChanged from firing while the tab is set back to the page
            // that refused.
            const QSignalBlocker block(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
        }
        return false;
    }
    return SetActivePage(nIndex);
}

// Indices stay unique, so returning to an already visited page does not grow the history.
void CtvkFrameSheet::pushVisited(int nIndex)
{
    if (!m_arrVisited.contains(nIndex))
        m_arrVisited.append(nIndex);
}

int CtvkFrameSheet::popVisited()
{
    const auto n = m_arrVisited.size();
    // Example: history 0, 2, 3 while on page 3 removes 3 and returns 2; on the next activation
    // page 2 is already listed, so the history stays 0, 2.
    const int nTarget = n >= 2 ? m_arrVisited[n - 2] : -1;
    if (n >= 1)
        m_arrVisited.removeLast();
    return nTarget;
}

// Prepare runs before the modal host executes the dialog, so pages exist and one is active even
// before the first show.
int CtvkFrameSheet::DoModal()
{
    Prepare();
    return TvkExecDialog(this, m_strName);
}

void CtvkFrameSheet::SaveWindowPosition() const
{
    // A sheet without a name stores and restores no placement.
    if (m_strName.isEmpty())
        return;
    std::unique_ptr<QSettings> pStore(OpenPositionStore());
    pStore->setValue(m_strName, saveGeometry());
}

bool CtvkFrameSheet::RestoreWindowPosition()
{
    if (m_strName.isEmpty())
        return false;
    std::unique_ptr<QSettings> pStore(OpenPositionStore());
    const QByteArray geometry = pStore->value(m_strName).toByteArray();
    // False when nothing is stored under the name or Qt cannot apply the stored geometry.
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

// Every way of ending the sheet passes here, so the key filter goes and the placement is saved
// before the dialog closes.
void CtvkFrameSheet::done(int nResult)
{
    qApp->removeEventFilter(this);
    SaveWindowPosition();
    QDialog::done(nResult);
}

// Prepare here covers a sheet shown without DoModal; it does nothing if already done.
void CtvkFrameSheet::showEvent(QShowEvent* pEvent)
{
    Prepare();
    if (!m_bPositionRestored) {
        m_bPositionRestored = true;
        layout()->activate();
        // The first size comes from the laid-out contents, at least 560 x 420; a stored placement,
        // restored next, then overrides it.
        resize(sizeHint().expandedTo(QSize(560, 420)));
        // The stored placement gives the size the student chose; the sheet itself opens centred
        // on the main window, wherever it stood last time.
        RestoreWindowPosition();
        CentreOverMainWindow(this);
    }
    // Installed on every show and removed in done and the destructor, so keys are caught only
    // while the sheet is open.
    qApp->installEventFilter(this);
    QDialog::showEvent(pEvent);
}

// Only widgets inside this sheet's own window count, so keys typed in a message box or another
// window opened from a page are left alone.
bool CtvkFrameSheet::IsOwnKeyTarget(QObject* pObject) const
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (!pWidget || pWidget->window() != this)
        return false;
    return pWidget == this || isAncestorOf(pWidget);
}

// Returning true consumes the key, so QDialog's own Enter and Escape handling does not also run;
// other keys pass on unchanged.
bool CtvkFrameSheet::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && IsOwnKeyTarget(pObject)) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        CtvkFramePage* pPage = GetActivePage();
        if (pPage && (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)) {
            pPage->OnNext();
            return true;
        }
        if (pPage && nKey == Qt::Key_Escape) {
            pPage->OnCancel();
            return true;
        }
        if (pPage && nKey == Qt::Key_F1) {
            pPage->OnHelp();
            return true;
        }
    }
    return QDialog::eventFilter(pObject, pEvent);
}
