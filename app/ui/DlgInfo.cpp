/*
 * Builds the pause dialog and routes its buttons and function keys. The layout is a header band
 * with a coloured title and an optional picture, then a read-only text, the automatic-pause check
 * box and a row of tool buttons. The check box mirrors m_bStopAfter5: DoModal and showEvent load
 * it from the field, and both ways out (OnContinue for Accepted, reject for Rejected) write it
 * back before closing. The caller therefore reads the student's choice whichever way the dialog
 * ends. Help is shown in place, while settings, results and F3 only emit signals and leave the
 * dialog open for the caller to act.
 */
#include "app/ui/DlgInfo.h"

#include "common/ui/ModalHost.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/StaticColor.h"
#include "wizard/TvkHelp.h"
#include "wizard/tvkFramePage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Images of bitmap 4009 and 138.
constexpr int kImageContinue = 3;
constexpr int kImageEnd = 2;
constexpr int kImageHelp = 8;
constexpr int kImageSettings = 1;
constexpr int kImageResults = 5;
} // namespace

CDlgInfo::CDlgInfo(bool bHasResults, const QImage* pHeaderPicture, QWidget* pParent)
    : QDialog(pParent)
    , m_bHasResults(bHasResults)
{
    setObjectName(QStringLiteral("CDlgInfo"));
    setWindowTitle(QStringLiteral("Tastino"));

    // Header band: title label from the left edge to the picture at the top-right corner.
    m_pTitle = new CStaticColor(this);
    m_pTitle->setObjectName(QStringLiteral("titleLabel"));
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("pictureLabel"));
    // Without a picture the band is 60 pixels high; with one, the title takes the picture's
    // height, so a 400×72 picture gives a 72-pixel title beside it.
    int nHeaderHeight = 60;
    if (pHeaderPicture && !pHeaderPicture->isNull()) {
        m_pPicture->setPixmap(QPixmap::fromImage(*pHeaderPicture));
        m_pPicture->setFixedSize(pHeaderPicture->size());
        nHeaderHeight = pHeaderPicture->height();
    } else {
        // A hidden widget takes no room in the layout, so the title then spans the whole width of
        // the band.
        m_pPicture->hide();
    }
    m_pTitle->setFixedHeight(nHeaderHeight);
    m_pTitle->setFont(CtvkFramePage::TitleFont(font()));
    // The leading newline and spaces move the title text down and to the right inside the band.
    m_pTitle->setText(QStringLiteral(" \n   ") + TvkString(219));
    m_pTitle->SetTextColor(CtvkFramePage::TitleTextColor(palette()));
    m_pTitle->SetBkColor(CtvkFramePage::TitleBkColor(palette()));
    auto* pHeader = new QHBoxLayout();
    pHeader->setContentsMargins(0, 0, 0, 0);
    pHeader->setSpacing(1);
    pHeader->addWidget(m_pTitle, 1);
    pHeader->addWidget(m_pPicture, 0);

    m_pText = new QPlainTextEdit(TvkString(159), this);
    m_pText->setObjectName(QStringLiteral("editPauseText"));
    m_pText->setReadOnly(true);
    m_pText->setMinimumHeight(90);
    m_pText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pStopAfter5 = new QCheckBox(
        QStringLiteral("Pause aktivieren, wenn der Benutzer bei der Abschrift 5 Sekunden lang keine Taste betätigt"),
        this);
    m_pStopAfter5->setObjectName(QStringLiteral("checkStopAfter5"));

    m_pContinue = CreateTvkButton(this, QStringLiteral("buttonContinue"), QStringLiteral("Fortfahren"));
    m_pEnd = CreateTvkButton(this, QStringLiteral("buttonEndTyping"), QStringLiteral("Abschrift &beenden"), 130);
    m_pHelp = CreateTvkButton(this, QStringLiteral("buttonHelp"), QStringLiteral("&Hilfe"));
    m_pSettings = CreateTvkButton(this, QStringLiteral("buttonSettings"), QStringLiteral("&Einstellungen"), 100);
    m_pResults = CreateTvkButton(this, QStringLiteral("buttonResults"), QStringLiteral("&Auswertung"));
    m_pContinue->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageContinue));
    m_pEnd->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageEnd));
    m_pHelp->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageHelp));
    m_pSettings->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageSettings));
    m_pResults->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageResults));
    // The button is hidden rather than disabled when there are no results; keyPressEvent checks
    // the same flag for F10.
    m_pResults->setVisible(m_bHasResults);

    auto* pButtons = new QHBoxLayout();
    pButtons->setSpacing(6);
    pButtons->addWidget(m_pHelp);
    pButtons->addWidget(m_pSettings);
    pButtons->addWidget(m_pResults);
    // The stretch pushes Help, Settings and Results to the left and Continue and End to the right
    // edge.
    pButtons->addStretch(1);
    pButtons->addWidget(m_pContinue);
    pButtons->addSpacing(12);
    pButtons->addWidget(m_pEnd);

    auto* pContent = new QVBoxLayout();
    pContent->setContentsMargins(16, 12, 16, 10);
    pContent->setSpacing(10);
    pContent->addWidget(m_pText, 1);
    pContent->addWidget(m_pStopAfter5);
    pContent->addLayout(pButtons);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addLayout(pHeader);
    pLayout->addLayout(pContent, 1);
    resize(560, 340);

    connect(m_pContinue, &QToolButton::clicked, this, [this] { OnContinue(); });
    // Ending goes through the overridden reject, so the check box is stored before the dialog
    // closes.
    connect(m_pEnd, &QToolButton::clicked, this, [this] { reject(); });
    connect(m_pHelp, &QToolButton::clicked, this, [this] { TvkShowHelp(this, QString::fromLatin1(kHelpPauseInfo)); });
    // Settings and Results only forward the click as a signal; the dialog stays open while the
    // caller handles it.
    connect(m_pSettings, &QToolButton::clicked, this, &CDlgInfo::SettingsRequested);
    connect(m_pResults, &QToolButton::clicked, this, &CDlgInfo::ResultsRequested);
}

int CDlgInfo::DoModal()
{
    // Loads the box from the value the caller preset after construction.
    m_pStopAfter5->setChecked(m_bStopAfter5 != 0);
    return TvkExecDialog(this, QStringLiteral("CDlgInfo"));
}

void CDlgInfo::showEvent(QShowEvent* pEvent)
{
    // Repeated on every show so the box follows the field, and the focus goes to Continue so that
    // Enter resumes the typing.
    m_pStopAfter5->setChecked(m_bStopAfter5 != 0);
    m_pContinue->setFocus();
    QDialog::showEvent(pEvent);
}

// Public entry for code outside the dialog, such as a key catcher, to resume exactly as the
// Continue button does.
void CDlgInfo::Continue()
{
    OnContinue();
}

void CDlgInfo::OnContinue()
{
    // Stored before accept, because the caller reads the field only after DoModal has returned.
    m_bStopAfter5 = m_pStopAfter5->isChecked() ? 1 : 0;
    accept();
}

void CDlgInfo::reject()
{
    // Reached from the End button, from Escape and the close box through QDialog, and from a
    // caller's EndRequested handler, so the box is kept on every ending path too.
    m_bStopAfter5 = m_pStopAfter5->isChecked() ? 1 : 0;
    QDialog::reject();
}

void CDlgInfo::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only plain Enter or keypad Enter is taken here; with Shift, Ctrl or Alt the key falls
        // through to QDialog's own handling.
        if (pEvent->modifiers() == Qt::NoModifier || pEvent->modifiers() == Qt::KeypadModifier) {
            // When another tool button has the focus, Enter presses that button. With the focus on
            // Continue, the text or the check box, Enter resumes the typing.
            if (auto* pButton = qobject_cast<QToolButton*>(focusWidget()); pButton && pButton != m_pContinue)
                pButton->click();
            else
                OnContinue();
            return;
        }
        break;
    case Qt::Key_F1:
        TvkShowHelp(this, QString::fromLatin1(kHelpPauseInfo));
        return;
    // The frame's commands for the typing work here as well: F10 the results, F8 the settings,
    // F3 the end.
    case Qt::Key_F8:
        emit SettingsRequested();
        return;
    case Qt::Key_F10:
        // Does nothing without results, matching the hidden button.
        if (m_bHasResults)
            emit ResultsRequested();
        return;
    case Qt::Key_F3:
        // Only asks the caller; the dialog closes only if the handler calls reject.
        emit EndRequested();
        return;
    default:
        break;
    }
    // Keys not handled above go to QDialog, which rejects on Escape.
    QDialog::keyPressEvent(pEvent);
}
