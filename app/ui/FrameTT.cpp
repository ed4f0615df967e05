/*
 * Main typing window: builds nested splitters holding the editor, the live-value indicators, the
 * metronome, the speed graph and the keyboard-and-hands pane, and drives each typing from start to
 * end. A lesson, a practice lesson or a text file enters through StartNewLesson,
 * StartPracticeLesson or StartWithText. These set up the views and the shared m_cDataMainFrame,
 * show the start sheet and then hand the focus to the editor, which calls back into the frame
 * (progress, idle time, focus, sounds) while the student types. EndOfTyping marks the data ended
 * once, books and saves the try through the record keeper and shows the end sheet, whose choice
 * starts the next typing. m_fnBack holds where the start pages' "Zurück" leads, and m_bPauseOpen
 * keeps the graph still while the pause dialog is up.
 */
#include "app/ui/FrameTT.h"

#include "app/FrameLayout.h"
#include "app/LessonFlow.h"
#include "app/PracticeLesson.h"
#include "app/RecordKeeper.h"
#include "app/ui/DlgInfo.h"
#include "app/ui/EditorSettings.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/PropPageLessonStart.h"
#include "app/ui/RecordSaving.h"
#include "app/ui/SplitterWndTT.h"
#include "app/ui/TastinoApp.h"
#include "app/ui/TypingKeyCatcher.h"
#include "common/Log.h"
#include "common/ui/ModalHost.h"
#include "common/ui/ScreenFit.h"
#include "data/DataLessonResults.h"
#include "data/DataUserInfo.h"
#include "data/MetronomePattern.h"
#include "data/UserLoginRules.h"
#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "store/StudentLease.h"
#include "views/KeyboardLayout.h"
#include "views/ui/ViewGraphMonitoring.h"
#include "views/ui/ViewKeyboardHands.h"
#include "views/ui/ViewMetronom.h"
#include "views/ui/ViewValuesIndicator.h"
#include "wizard/TvkHelp.h"
#include "wizard/tvkFrameSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QMenu>
#include <QPixmapCache>
#include <QLabel>
#include <QSettings>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {
constexpr unsigned kCaptionProgramName = 57344;
constexpr int kIndicatorHeight = 54;
constexpr int kMetronomeWidth = 80;
constexpr int kGraphTimerMs = 400;
constexpr int kMinimumWidth = 630;
constexpr int kMinimumHeight = 430;
constexpr double kKeyboardMaxScale = 2.0;
constexpr int kKeyboardMaxShare = 55;

void Log(const std::string& strMessage)
{
    WriteToAppLog(1, kLogTypingTutorial, "CFrameTT::" + strMessage);
}

// Marks the pause dialog as open for the rest of a scope.
class CPauseOpen
{
public:
    // Set on construction and cleared by the destructor, so every return out of the scope clears
    // the flag.
    explicit CPauseOpen(bool& bOpen) : m_bOpen(bOpen) { m_bOpen = true; }
    ~CPauseOpen() { m_bOpen = false; }

private:
    bool& m_bOpen;
};

// The wait cursor for the rest of a scope.
class CWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so nested waits restore the cursor that was shown
    // before them.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Saving and restoring the geometry must use the same organisation and application names, or they
// would not find each other's values.
QSettings WindowSettings()
{
    return QSettings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
}
} // namespace

CFrameTT::CFrameTT(Ctest_formApp* pApp, CRecordKeeper& keeper, const ITypingClock* pClock, QWidget* pParent)
    : QMainWindow(pParent)
    , m_pApp(pApp)
    , m_rKeeper(keeper)
{
    setObjectName(QStringLiteral("CFrameTT"));
    setWindowTitle(TvkString(128));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(900, 680);
    setMenuBar(CreateTastinoMenuBar(this, this));

    // Splitters and panes.
    m_pSplitterA = new CSplitterWndTT(Qt::Vertical, true, 380, 180, this);
    // Nesting: A stacks B above the keyboard pane, B stacks the fixed-height indicators above C, C
    // puts the editor beside D, and D holds the metronome and the graph.
    m_pSplitterB = new QSplitter(Qt::Vertical, m_pSplitterA);
    m_pSplitterB->setChildrenCollapsible(false);
    m_pSplitterB->setHandleWidth(1);
    m_pViewIndicator = new CViewValuesIndicator(m_pSplitterB);
    // Equal minimum and maximum heights fix the indicator strip at kIndicatorHeight.
    m_pViewIndicator->setMinimumHeight(kIndicatorHeight);
    m_pViewIndicator->setMaximumHeight(kIndicatorHeight);
    m_pSplitterC = new CSplitterWndTT(Qt::Horizontal, true, 220, 560, m_pSplitterB);
    m_pViewEditor = new CViewEditorTT(m_pSplitterC, pClock);
    // The editor reports keystrokes, focus and sounds to this frame; the destructor detaches it
    // again.
    m_pViewEditor->SetHost(this);
    m_pSplitterD = new QSplitter(Qt::Horizontal, m_pSplitterC);
    m_pSplitterD->setChildrenCollapsible(false);
    m_pSplitterD->setHandleWidth(1);
    m_pViewMetronom = new CViewMetronom(m_pSplitterD);
    m_pViewMetronom->setMaximumWidth(kMetronomeWidth);
    m_pViewGraph = new CViewGraphMonitoring(m_pSplitterD);
    m_pViewKeyboard = new CViewKeyboardHands(m_pSplitterA);
    m_pViewKeyboard->SetScaleToFit(true);
    if (m_pApp) {
        // The lambda reads the application's configuration sets on every call, so it always sees
        // the current list.
        Ctest_formApp* pAppForLookup = m_pApp;
        m_pViewKeyboard->SetKeyboardLookup([pAppForLookup](const std::string& strName, SKeyboardInfo& out) {
            return FindKeyboardInfo(pAppForLookup->m_arrConfigSets, strName, out);
        });
    }
    m_pSplitterB->setStretchFactor(0, 0);
    m_pSplitterB->setStretchFactor(1, 1);
    m_pSplitterD->setStretchFactor(0, 0);
    m_pSplitterD->setStretchFactor(1, 1);
    // handle(1) lies between a splitter's first and second widget; disabling it keeps the student
    // from dragging the fixed-size indicator and metronome panes.
    for (QSplitter* pSplitter : {m_pSplitterB, m_pSplitterD})
        if (QSplitterHandle* pHandle = pSplitter->handle(1))
            pHandle->setEnabled(false);
    m_pSplitterA->setMinimumSize(10, 10);
    setCentralWidget(m_pSplitterA);

    // Until a student asks for them: only the editor.
    m_pViewKeyboard->hide();
    m_pSplitterD->hide();
    m_pViewIndicator->hide();

    // Status bar with the separator and the lock indicators.
    QStatusBar* pStatus = statusBar();
    pStatus->setObjectName(QStringLiteral("statusBar59393"));
    pStatus->showMessage(QStringLiteral("Bereit"));
    for (const char* pszIndicator : {"CAP", "NUM"}) {
        auto* pLabel = new QLabel(QString::fromLatin1(pszIndicator), pStatus);
        pLabel->setEnabled(false); // the lock state is not known on every platform
        pStatus->addPermanentWidget(pLabel);
    }

    // Commands of the frame.
    if (QAction* pAction = FindTastinoAction(this, ID_TYPING_PAUSE))
        connect(pAction, &QAction::triggered, this, [this] { OnTypingPause(); });
    if (QAction* pAction = FindTastinoAction(this, ID_TYPING_END))
        connect(pAction, &QAction::triggered, this, [this] { OnTypingEnd(); });
    if (QAction* pAction = FindTastinoAction(this, ID_RESULTS))
        connect(pAction, &QAction::triggered, this, [this] { PrepareAndShowResults(); });
    if (QAction* pAction = FindTastinoAction(this, ID_HELP_FINDER))
        connect(pAction, &QAction::triggered, this, [this] { OnHelp(); });
    if (QAction* pAction = FindTastinoAction(this, ID_PRACTICE_WEAKNESS)) {
        connect(pAction, &QAction::triggered, this, [this] { OnPracticeWeakness(); });
        // The figures change with every try: the entry is brought up to date when its menu opens.
        for (QObject* pObject : pAction->associatedObjects())
            if (auto* pMenu = qobject_cast<QMenu*>(pObject))
                connect(pMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    }
    if (QAction* pAction = FindTastinoAction(this, ID_VIEW_STATUS_BAR)) {
        // The status bar starts visible, so its menu check starts on and toggling it shows or
        // hides the bar.
        pAction->setChecked(true);
        connect(pAction, &QAction::toggled, pStatus, &QWidget::setVisible);
    }
    // No typing runs yet, so pause and end start disabled.
    UpdateCommands();
    // A stored geometry is restored first; FitIntoScreen then corrects it for the current screens.
    RestoreWindowPosition();
    FitIntoScreen(this);
}

CFrameTT::~CFrameTT()
{
    // Children are destroyed only after this body has run, so the editor must stop calling into a
    // frame that is being torn down.
    m_pViewEditor->SetHost(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Window

void CFrameTT::SaveWindowPosition() const
{
    // The geometry lives under the "Settings" group with kWindowName as its key.
    QSettings settings = WindowSettings();
    settings.beginGroup(QStringLiteral("Settings"));
    settings.setValue(QString::fromLatin1(kWindowName), saveGeometry());
}

bool CFrameTT::RestoreWindowPosition()
{
    QSettings settings = WindowSettings();
    settings.beginGroup(QStringLiteral("Settings"));
    const QByteArray geometry = settings.value(QString::fromLatin1(kWindowName)).toByteArray();
    // False when nothing is stored or Qt rejects the data; the window then keeps the size the
    // constructor gave it.
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

void CFrameTT::closeEvent(QCloseEvent* pEvent)
{
    // Set before EndOfTyping so that a running try is saved without the telling dialog and no end
    // sheet opens.
    m_bClosing = true;
    EndOfTyping(false, true);
    // What a failed save left in memory is tried once more; the student is warned before it
    // is lost and may stay.
    CDataUserInfo* pRecord = m_pApp ? &m_pApp->m_cUserInfo : m_pcUserInfo;
    // The application's record comes before m_pcUserInfo. After CloseWithoutQuestions the last
    // argument is false.
    if (pRecord && StoreWaitingChanges(this, m_rKeeper, *pRecord, "CFrameTT::closeEvent", true, !m_bNoQuestions) ==
                       EWaitingChanges::kStay) {
        // Staying resets the flag so later endings behave normally. The typing, however, has
        // already ended above.
        m_bClosing = false;
        pEvent->ignore();
        return;
    }
    SaveWindowPosition();
    QMainWindow::closeEvent(pEvent);
}

void CFrameTT::CloseWithoutQuestions()
{
    // The flag is read by closeEvent, which close triggers.
    m_bNoQuestions = true;
    close();
}

void CFrameTT::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    // Once shown, the window knows its frame: the last correction uses it.
    QTimer::singleShot(0, this, [this] { FitIntoScreen(this); });
}

void CFrameTT::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    // Maximising, minimising and restoring are saved at once, but only while the window is
    // visible.
    if (pEvent->type() == QEvent::WindowStateChange && isVisible())
        SaveWindowPosition();
    // An activation only hands the keyboard to the editor (its focus restarts the typing
    // clock); the live values are updated when the frame itself gets the focus.
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
        m_pViewEditor->setFocus();
}

void CFrameTT::focusInEvent(QFocusEvent* pEvent)
{
    QMainWindow::focusInEvent(pEvent);
    // The frame never keeps the focus; it passes it to the editor and repaints the live values.
    m_pViewEditor->setFocus();
    OnTypingProgress();
}

void CFrameTT::UpdateCommands()
{
    // Pause and end make sense only while a typing runs.
    const bool bTyping = IsTyping();
    if (QAction* pAction = FindTastinoAction(this, ID_TYPING_PAUSE))
        pAction->setEnabled(bTyping);
    if (QAction* pAction = FindTastinoAction(this, ID_TYPING_END))
        pAction->setEnabled(bTyping);
    if (QAction* pAction = FindTastinoAction(this, ID_PRACTICE_WEAKNESS)) {
        const QString strNote = PracticeNote();
        // Practice is enabled only when PracticeNote finds nothing in the way; otherwise the note
        // is the tip that says why.
        pAction->setEnabled(strNote.isEmpty());
        pAction->setStatusTip(strNote.isEmpty() ? QStringLiteral("Übt die Zeichen, die Ihnen am schwersten fallen.")
                                                : strNote);
        pAction->setToolTip(pAction->statusTip());
    }
    if (m_pcUserInfo) {
        const CDataSettings& s = m_pcUserInfo->m_dataSettings;
        // The View menu checks mirror the settings, where any non-zero value means on.
        const std::pair<int, int32_t> checks[] = {{ID_VIEW_STATISTICS, s.m_bShowStatistics},
                                                  {ID_VIEW_HELPING_HANDS, s.m_bShowHelpingHands},
                                                  {ID_VIEW_HELPING_KEYBOARD, s.m_bShowHelpingKeyboard}};
        for (const auto& check : checks)
            if (QAction* pAction = FindTastinoAction(this, check.first))
                pAction->setChecked(check.second != 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Panes

void CFrameTT::ShowPanes()
{
    // ShowPanes first shows every pane and then hides those the settings turn off, so a pane
    // switched back on reappears.
    if (!m_pcUserInfo)
        return;
    const CDataSettings& s = m_pcUserInfo->m_dataSettings;
    m_pViewKeyboard->show();
    m_pSplitterD->show();
    m_pViewMetronom->show();
    m_pViewGraph->show();
    m_pViewIndicator->show();
    // The indicators get their fixed height and C takes the rest, never less than zero.
    m_pSplitterB->setSizes({kIndicatorHeight, qMax(0, m_pSplitterB->height() - kIndicatorHeight)});

    // Without the display metronome, D is hidden entirely when the graph is off too; otherwise
    // only the metronome is hidden.
    if (!s.m_bUseDisplayMetronome) {
        if (!s.m_bShowSpeedGraph)
            m_pSplitterD->hide();
        else
            m_pViewMetronom->hide();
    }
    // Example: display metronome on and speed graph off leaves D showing just the metronome.
    if (!m_pSplitterD->isHidden() && !s.m_bShowSpeedGraph)
        m_pViewGraph->hide();
    if (!s.m_bShowHelpingHands && !s.m_bShowHelpingKeyboard)
        m_pViewKeyboard->hide();
    if (!s.m_bShowStatistics)
        m_pViewIndicator->hide();
    // The metronome gets its fixed width only when it is actually visible inside a visible D.
    if (!m_pSplitterD->isHidden() && !m_pViewMetronom->isHidden())
        m_pSplitterD->setSizes({kMetronomeWidth, qMax(0, m_pSplitterD->width() - kMetronomeWidth)});
}

void CFrameTT::LayoutPanes()
{
    // Needs m_pcUserInfo set; StartWithText and RefreshViews check it before calling.
    const CDataSettings& s = m_pcUserInfo->m_dataSettings;
    // The indicators need their width (the counters beside the gauges), within the screen.
    const int nIndicators = s.m_bShowStatistics ? m_pViewIndicator->PreferredWidth() : 0;
    // Caps the minimum width to the screen. Example: indicators wanting 900 on a screen 800 wide
    // give min(900, 784) = 784, then max(630, 784) = 784. Without a screen the indicators' width
    // is used uncapped.
    const int nAvailable = screen() ? screen()->availableGeometry().width() - 16 : nIndicators;
    setMinimumWidth(std::max(kMinimumWidth, std::min(nIndicators, nAvailable)));
    // The editor's preferred height, plus 56 when the statistics are shown, is the least the upper
    // part may shrink to.
    m_pSplitterA->SetMinimumFirst(m_pViewEditor->GetPreferredHeight() + (s.m_bShowStatistics ? 56 : 0));
    UpdateKeyboardPane();
    m_pSplitterC->RecalcLayout();
}

void CFrameTT::SetUpViews(bool bStart, const std::string& strConfigSetName, bool bNumeric)
{
    // With bStart the views start afresh on the configuration set; without it only their look
    // changes and their typing state stays. Needs m_pcUserInfo set.
    const CDataSettings& s = m_pcUserInfo->m_dataSettings;
    // The student's font is that of the text to copy; the panes keep their own label font.
    const STvkLogFont labelFont = ViewLabelFont();
    m_pViewIndicator->StartView(m_nCurrentMinuteLimit, m_nCurrentSpeedLimit, m_fCurrentErrorLimit, s.m_strGraphicType,
                                labelFont);
    m_pViewIndicator->update();
    if (bStart)
        m_pViewKeyboard->StartView(s.m_strGraphicType, s.m_bShowHelpingKeyboard != 0, s.m_bShowHelpingHands != 0,
                                   labelFont, strConfigSetName, s.m_bShowColorKeyboard != 0, bNumeric, !bNumeric);
    else
        m_pViewKeyboard->SetViewParameters(s.m_strGraphicType, s.m_bShowHelpingKeyboard != 0,
                                           s.m_bShowHelpingHands != 0, labelFont, s.m_bShowColorKeyboard != 0);
    m_pViewKeyboard->update();
    if (bStart)
        m_pViewGraph->StartView(s.m_strGraphicType);
    else
        m_pViewGraph->SetViewParameters(s.m_strGraphicType);
    // The graph's limit line follows the current speed limit in both cases.
    m_pViewGraph->SetSpeedLimit(m_nCurrentSpeedLimit);
    m_pViewGraph->update();
    UpdateKeyboardPane();
}

// The keyboard pane's reserved height comes from its preferred size and the splitter's size,
// bounded by kKeyboardMaxScale and kKeyboardMaxShare.
void CFrameTT::UpdateKeyboardPane()
{
    // The keyboard and the hands grow with a large window; the view scales its pictures to the
    // pane it gets.
    m_pSplitterA->SetReserved(GrownPaneHeight(m_pViewKeyboard->GetPreferredHeight(),
                                              m_pViewKeyboard->GetPreferredWidth(), m_pSplitterA->width(),
                                              m_pSplitterA->height(), kKeyboardMaxScale, kKeyboardMaxShare));
}

void CFrameTT::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    // Only recomputed while a student is set and the keyboard pane is visible.
    if (m_pcUserInfo && !m_pViewKeyboard->isHidden())
        UpdateKeyboardPane();
}

// A zero from the engine leaves the current highlight unchanged.
void CFrameTT::ShowNextCharacter()
{
    // The character at the position, or Backspace while a wrong keystroke waits for its
    // correction (error mode 1).
    if (const char ch = m_pViewEditor->Engine().NextKeyToShow())
        m_pViewKeyboard->SetNextSelection(ch);
}

void CFrameTT::OnNextKeyChanged()
{
    // After the end, editor notifications no longer move the highlight.
    if (!m_cDataMainFrame.m_bEnded)
        ShowNextCharacter();
}

void CFrameTT::OnKeyRefused()
{
    // Flashes only during a typing and only where the keyboard pane can be seen.
    if (!m_cDataMainFrame.m_bEnded && !m_pViewKeyboard->isHidden())
        m_pViewKeyboard->FlashRefusal();
}

// A selection of 0 clears the highlighted key.
void CFrameTT::ShowEnded()
{
    // No key to press any more, no cursor: an ended typing must not look as if it went on.
    m_pViewKeyboard->SetNextSelection(0);
    m_pViewEditor->update();
}

void CFrameTT::ShowLiveValues()
{
    // The values of the moment, with no idle time added.
    const SLiveValues v = m_cDataMainFrame.GetLiveValues(m_nCurrentSpeedLimit, m_fCurrentErrorLimit, 0);
    m_pViewIndicator->PaintIndicatorChange(v.m_nSpeedValue, v.m_nErrorValue, v.m_nElapsedSeconds,
                                           m_cDataMainFrame.m_nAllowedErrorStrokes, v.m_nErrorStrokes,
                                           m_cDataMainFrame.m_nTotalStrokes, v.m_nStrokes);
}

void CFrameTT::RestartTypingClock()
{
    // The time the student spent in a sheet or a dialog does not count; gaining the focus
    // restarts the clock of the last keystroke (also when the focus never left the editor).
    m_pViewEditor->Engine().OnFocusGained();
    // The stopped state follows the ended flag, so after an end the engine stays stopped.
    m_pViewEditor->Engine().SetStopped(m_cDataMainFrame.m_bEnded != 0);
}

// ---------------------------------------------------------------------------------------------
// Starting

bool CFrameTT::StartNewLesson(CDataUserInfo* pcUserInfo)
{
    // Every path returns true; problems are only logged or shown to the student.
    m_pcUserInfo = pcUserInfo;
    if (!m_pcUserInfo) {
        Log("StartNewLesson m_pcUserInfo is NULL");
        return true;
    }
    SLessonPreparation prep;
    // Held in a unique_ptr so it can be dropped before a message box; the early returns drop it
    // through the destructor.
    std::unique_ptr<CWaitCursor> pWait = std::make_unique<CWaitCursor>();
    switch (PrepareLessonStart(*m_pcUserInfo, prep)) {
    case ELessonPrepareResult::BadSeriesIndex:
        Log("StartNewLesson wrong m_nSelectedDataLessonsIndex");
        return true;
    case ELessonPrepareResult::BadLessonIndex:
        Log("StartNewLesson wrong m_nSelectedLessonIndex");
        return true;
    case ELessonPrepareResult::GenerationFailed:
        pWait.reset();
        // Without a text the standard warning 199 is shown; otherwise the returned text itself is
        // the message.
        if (prep.m_strText.empty())
            TvkMessage(this, 199, QMessageBox::Warning);
        else
            TvkMessageBox(this, 0, QStringFromCp1250(prep.m_strText), QMessageBox::Warning);
        return true;
    case ELessonPrepareResult::Ok:
        break;
    }
    pWait.reset();
    m_pcUserInfo->m_bTextFileLesson = 0; // a lesson of a series from here on
    m_bPracticeTyping = false;
    StartWithText(m_pcUserInfo, prep.m_strText, prep.m_strConfigSetName, -1, prep.m_nSpeedLimit, prep.m_fErrorLimit,
                  prep.m_info, prep.m_bNumeric != 0);
    return true;
}

void CFrameTT::StartWithText(CDataUserInfo* pcUserInfo, const std::string& strText,
                             const std::string& strConfigSetName, int nMinuteLimit, int nSpeedLimit,
                             double fErrorLimit, SLessonStartInfo info, bool bNumeric)
{
    m_pcUserInfo = pcUserInfo;
    if (!m_pcUserInfo) {
        Log("StartWithText pcUserInfo is NULL");
        return;
    }
    if (!info.m_bLesson)
        m_bPracticeTyping = false; // a text file is never a practice lesson
    // The back action is taken over for this start only. It is nulled explicitly because a
    // moved-from std::function is valid but unspecified.
    std::function<void()> fnBack = std::move(m_fnBack);
    m_fnBack = nullptr;
    {
        CWaitCursor wait;
        m_nCurrentMinuteLimit = nMinuteLimit;
        m_nCurrentSpeedLimit = nSpeedLimit;
        m_fCurrentErrorLimit = fErrorLimit;
        m_bNumeric = bNumeric;
        const CDataSettings& s = m_pcUserInfo->m_dataSettings;
        // The metronome period depends on the settings and on this typing's speed limit.
        const int nMetronomeMs = MetronomePeriodOf(s, nSpeedLimit);

        // Panes are shown and set up before the editor is initialised; LayoutPanes comes after,
        // because it uses the editor's preferred height.
        ShowPanes();
        SetUpViews(true, strConfigSetName, bNumeric);

        // A new typing drops the results kept from the previous end.
        m_cDataMainFrame.m_bNumericText = bNumeric ? 1 : 0;
        m_bHaveEndResults = false;
        m_pViewEditor->Initialization(&m_cDataMainFrame, strText, strConfigSetName,
                                      DisplayParametersFromSettings(s, nMetronomeMs));
        if (!info.m_bLesson) // a text file: the start page names what the keyboard cannot type
            info.m_leftOut.Add(m_pViewEditor->Engine().GetLeftOut());
        m_pViewEditor->update();
        LayoutPanes();
        ShowNextCharacter();
        // The ended flag is cleared only once everything is set up, and UpdateCommands then
        // enables pause and end.
        m_cDataMainFrame.m_bEnded = 0;
        UpdateCommands();
    }

    // Without the application no start sheet opens and the typing begins directly.
    if (!m_pApp) {
        Log("StartWithText pWinApp is NULL");
    } else {
        CtvkFrameSheet sheet(QStringLiteral("ttwizStartTyping"), kCaptionProgramName, this);
        // A text file counts its strokes and allowed errors as a lesson does (the indicators
        // show them); only a lesson's start page names them.
        m_cDataMainFrame.SetTotals(fErrorLimit, info.m_nTotalStrokes, info.m_nAllowedErrorStrokes);
        // The pages get info by pointer; the sheet, a local below, and its pages end before info
        // does.
        auto* pStart = new CPropPageLessonStart(&info, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        connect(pStart, &CPropPageLessonStart::SettingsRequested, this, [this] { m_pApp->OnSettingsSettings(); });
        // Cleared before the sheet so only a click during this sheet counts.
        m_bPracticeRequested = false;
        // Practice is offered only for a lesson and only when info.m_strPractised is empty.
        if (info.m_bLesson && info.m_strPractised.empty()) {
            pStart->SetPracticeOffer(PracticeNote());
            // sheet is captured by reference, which holds because the page signals only while the
            // sheet is open. The flag tells this Rejected apart from a cancel.
            connect(pStart, &CPropPageLessonStart::PracticeRequested, this, [this, &sheet] {
                m_bPracticeRequested = true;
                sheet.EndSheet(QDialog::Rejected);
            });
        }
        sheet.AddPage(pStart);
        if (info.m_bLesson) {
            auto* pStart1 = new CPropPageLessonStart1(&info, TvkHeaderPicture(QStringLiteral("Results.jpg")));
            connect(pStart1, &CPropPageLessonStart1::SettingsRequested, this,
                    [this] { m_pApp->OnSettingsSettings(); });
            sheet.AddPage(pStart1);
        }
        // Not accepted has three outcomes: practice requested, a text file or practice left
        // unstarted, or a lesson left at its start pages.
        if (sheet.DoModal() != QDialog::Accepted) {
            if (m_bPracticeRequested) {
                // Nothing was typed: no try is booked, the practice lesson takes over; its own
                // "Zurück" leads back to this lesson's start pages.
                m_bPracticeRequested = false;
                // Stops the unstarted typing without booking anything.
                LeaveUnstartedTyping();
                // Set before StartPracticeLesson, whose StartWithText takes it over. It is cleared
                // again if the practice never gets that far.
                m_fnBack = [this] { StartNewLesson(m_pcUserInfo); };
                if (!StartPracticeLesson(m_pcUserInfo))
                    m_fnBack = nullptr;
                return;
            }
            // Without an end page the back action, if any, returns the student to the sheet they
            // came from.
            if (!info.m_bLesson || m_bPracticeTyping) {
                // A text file or a practice lesson left before its first key: no results of
                // nothing, no end page; back to where the student came from.
                LeaveUnstartedTyping();
                if (fnBack)
                    fnBack();
                return;
            }
            // Not silent: with no keystrokes nothing is booked, but the end page still opens.
            EndOfTyping(false, false);
            return;
        }
    }
    // The typing may have ended while the sheet was open; the editor is then not started.
    if (m_cDataMainFrame.m_bEnded)
        return;
    // The pictures the style keeps of the sheets' controls (list headers, buttons, combo boxes)
    // are not drawn while the student types; a sheet that opens again makes them anew.
    QPixmapCache::clear();
    // The focus goes to the editor first; the clock restart then discards the time spent in the
    // sheet.
    m_pViewEditor->setFocus();
    RestartTypingClock();
    m_pViewGraph->StartTimer(kGraphTimerMs);
}

SWeaknessFigures CFrameTT::CurrentWeakness() const
{
    if (!m_pcUserInfo)
        return SWeaknessFigures();
    // Uniform strokes unless the selected series is in range and its configuration set can be
    // looked up.
    StrokeTable strokes = UniformStrokeTable();
    const int32_t nSeries = m_pcUserInfo->m_nSelectedDataLessonsIndex;
    if (m_pApp && nSeries >= 0 && nSeries < static_cast<int32_t>(m_pcUserInfo->m_arrDataLessons.size()))
        strokes = StrokeTableForSet(m_pApp->m_arrConfigSets,
                                    m_pcUserInfo->m_arrDataLessons[static_cast<size_t>(nSeries)].m_strDataConfigSetName);
    return CurrentSeriesWeakness(*m_pcUserInfo, strokes);
}

QString CFrameTT::PracticeNote() const
{
    // Without a student the note itself is non-empty, which disables practice.
    if (!m_pcUserInfo)
        return QStringLiteral("Melden Sie sich zuerst an.");
    return QStringFromCp1250(PracticeUnavailableNote(*m_pcUserInfo, CurrentWeakness()));
}

void CFrameTT::OnPracticeWeakness()
{
    // Asks before ending a running typing; "No" keeps it.
    if (!m_pcUserInfo || !ConfirmEndOfTyping())
        return;
    StartPracticeLesson(m_pcUserInfo);
}

bool CFrameTT::StartPracticeLesson(CDataUserInfo* pcUserInfo)
{
    m_pcUserInfo = pcUserInfo;
    if (!m_pcUserInfo) {
        Log("StartPracticeLesson m_pcUserInfo is NULL");
        return false;
    }
    const SWeaknessFigures figures = CurrentWeakness();
    const QString strNote = QStringFromCp1250(PracticeUnavailableNote(*m_pcUserInfo, figures));
    if (!strNote.isEmpty()) {
        TvkMessageBox(this, 0, strNote, QMessageBox::Information);
        return false;
    }
    SLessonPreparation prep;
    std::string strPractised;
    // Another text at every start; the seed only has to differ.
    const uint64_t nSeed = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()) * 31u + ++m_nPracticeCount;
    ELessonPrepareResult eResult;
    {
        CWaitCursor wait;
        // The wait cursor shows only while the text is generated.
        eResult = PreparePracticeStart(*m_pcUserInfo, figures, nSeed, prep, strPractised);
    }
    if (eResult != ELessonPrepareResult::Ok) {
        Log("StartPracticeLesson no practice text");
        TvkMessage(this, 199, QMessageBox::Warning);
        return false;
    }
    m_pcUserInfo->m_bTextFileLesson = 0;
    m_bPracticeTyping = true;
    StartWithText(m_pcUserInfo, prep.m_strText, prep.m_strConfigSetName, -1, prep.m_nSpeedLimit, prep.m_fErrorLimit,
                  prep.m_info, prep.m_bNumeric != 0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Ending

bool CFrameTT::LessonLimits(CDataLessonParameters& params, const char* pszOperation)
{
    // Needs m_pcUserInfo set; every caller checks it first.
    const CDataUserInfo& user = *m_pcUserInfo;
    if (user.m_bTextFileLesson) {
        params = CDataLessonParameters();
        params.m_nLessonNumber = -100;
        params.m_nErrorRateLimit = user.m_nTextErrorRateLimit;
        params.m_nSpeedLimit = user.m_nTextSpeedLimit;
        params.m_nLessonMinuteLength = user.m_nTextMinuteLength;
        return true;
    }
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    // Both indices are range-checked; on false params is left as it was and the log names the
    // calling operation.
    if (nSeries < 0 || nSeries >= static_cast<int32_t>(user.m_arrDataLessons.size())) {
        Log(std::string(pszOperation) + " wrong m_nSelectedDataLessonsIndex");
        return false;
    }
    const CDataLessons& series = user.m_arrDataLessons[static_cast<size_t>(nSeries)];
    const int32_t nLesson = series.m_nSelectedLessonIndex;
    if (nLesson < 0 || nLesson >= static_cast<int32_t>(series.m_arrDataLessonParameters.size())) {
        Log(std::string(pszOperation) + " m_nSelectedLessonIndex is not correct");
        return false;
    }
    params = series.m_arrDataLessonParameters[static_cast<size_t>(nLesson)];
    return true;
}

// Stops as EndOfTyping does, but books, saves and shows nothing.
void CFrameTT::LeaveUnstartedTyping()
{
    m_cDataMainFrame.m_bEnded = 1;
    m_pViewEditor->Engine().SetStopped(true);
    m_pViewGraph->StopTimer();
    ShowEnded();
    UpdateCommands();
}

void CFrameTT::EndOfTyping(bool bCompleted, bool bSilent)
{
    // Repeated calls, such as closing after an end, do nothing.
    if (m_cDataMainFrame.m_bEnded)
        return;
    m_cDataMainFrame.m_bEnded = 1;
    // Stopped first so no keystroke counts after this point.
    m_pViewEditor->Engine().SetStopped(true);
    m_pViewGraph->StopTimer();
    ShowEnded();
    UpdateCommands();
    if (!m_pcUserInfo) {
        Log("EndOfTyping m_pcUserInfo is NULL");
        return;
    }
    // A text file books no try and saves nothing. Its results are kept only for the results
    // command.
    if (m_pcUserInfo->m_bTextFileLesson) {
        m_cEndResults = CDataLessonResults();
        m_cDataMainFrame.GetLessonResults(m_cEndResults);
        m_bHaveEndResults = true;
        if (!bSilent)
            PrepareAndShowResults();
        return;
    }

    CDataLessonResults results;
    bool bLimitsMet = false;
    bool bTry = false;
    CDataLessonParameters lesson;
    {
        CWaitCursor wait;
        // With keystrokes the try is booked as practice or as a lesson; only the lesson reports
        // whether the limits were met.
        if (HasKeystrokes(m_cDataMainFrame)) {
            std::string strLog;
            const bool bRecorded = m_bPracticeTyping
                                       ? RecordPracticeTry(*m_pcUserInfo, m_cDataMainFrame, results, strLog)
                                       : RecordLessonTry(*m_pcUserInfo, m_cDataMainFrame, bCompleted, results,
                                                         bLimitsMet, strLog);
            if (!bRecorded) {
                Log("EndOfTyping " + strLog);
                return;
            }
            bTry = true;
            // The result is ignored here; with bad indices lesson keeps its defaults.
            LessonLimits(lesson, "EndOfTyping");
        } else {
            // Left before the first key: no try to store (the end page still offers the lessons).
            if (!LessonLimits(lesson, "EndOfTyping"))
                return;
            // Without keystrokes the results describe an empty try and are not booked.
            m_cDataMainFrame.GetLessonResults(results);
            if (m_bPracticeTyping)
                results.m_nLessonType = kLessonTypePractice; // the results name the typing as what it was
        }
        m_cEndResults = results;
        m_bHaveEndResults = true;
    }
    // The try is in the record now and stays there whatever the save does: a failed save is
    // told (with "Erneut versuchen"), and the next save, the log-out or the closing stores it.
    // A student another computer took over is told so by OnStudentTakenOver, not by the save.
    if (bTry) {
        SStudentLeaseHolder holder;
        const bool bTakenOver = StudentLeaseTakenOver(m_pcUserInfo->m_strFileName, holder);
        // Quiet save while closing or when another computer holds the student; otherwise a failure
        // is shown to the student.
        if (m_bClosing || bTakenOver)
            m_rKeeper.Save(*m_pcUserInfo, "CFrameTT::EndOfTyping", kUnstoredTry);
        else
            SaveRecordTellingWhy(this, m_rKeeper, *m_pcUserInfo, "CFrameTT::EndOfTyping", kUnstoredTry);
        // A lost lease ends here: the taken-over message, unless closing, and no end sheet.
        if (m_rKeeper.LastResult().m_eFailure == EStoreFailure::kLeaseLost) {
            if (!m_bClosing)
                OnStudentTakenOver();
            return;
        }
    }
    // Silent or closing: the try is booked, but no sheet opens.
    if (bSilent || m_bClosing)
        return;
    // A copy of the frame data feeds the results button and the back action. It keeps the values
    // of this end even after a new typing reuses m_cDataMainFrame.
    ShowEndSheet(std::make_shared<const CDataMainFrame>(m_cDataMainFrame), bLimitsMet, lesson, results,
                 m_bPracticeTyping);
}

void CFrameTT::ShowEndSheet(std::shared_ptr<const CDataMainFrame> pData, bool bLimitsMet,
                            const CDataLessonParameters& lesson, const CDataLessonResults& results, bool bPractice)
{
    CtvkFrameSheet sheet(QStringLiteral("ttwizEnd"), 128, this);
    sheet.SetWizardMode(true);
    auto* pPage = new CPropPageLessonEnd(bLimitsMet, TvkHeaderPicture(QStringLiteral("Results.jpg")));
    // Captures copies, so the results button stays valid whatever the frame does afterwards.
    connect(pPage, &CPropPageLessonEnd::ResultsRequested, this, [this, pData, lesson, results] {
        if (m_pApp)
            m_pApp->ShowResults(*pData, lesson, results);
    });
    pPage->SetPractice(bPractice, PracticeNote());
    sheet.AddPage(pPage);
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    // The practice choice returns to this sheet through m_fnBack with the same data.
    if (pPage->m_nChoice == CPropPageLessonEnd::kChoicePractice) {
        // "Zurück" on the practice's start pages comes back to this end page.
        m_fnBack = [this, pData, bLimitsMet, lesson, results, bPractice] {
            // Restored because StartPracticeLesson sets m_bPracticeTyping to true.
            m_bPracticeTyping = bPractice;
            ShowEndSheet(pData, bLimitsMet, lesson, results, bPractice);
        };
        // Cleared when the practice does not start, so no stale back action is left.
        if (!StartPracticeLesson(m_pcUserInfo))
            m_fnBack = nullptr;
        return;
    }
    // A practice lesson never moves the series on: "next" goes back to the lesson itself.
    const int nChoice = bPractice && pPage->m_nChoice == 0 ? 1 : pPage->m_nChoice;
    // Same and next both start through StartNewLesson, which reads the student's selected series
    // and lesson.
    switch (ApplyLessonEndChoice(*m_pcUserInfo, nChoice)) {
    case ELessonEndAction::SameLesson:
    case ELessonEndAction::NextLesson:
        StartNewLesson(m_pcUserInfo);
        break;
    case ELessonEndAction::OtherLesson:
        if (m_pApp)
            m_pApp->OnWizardLesson();
        break;
    case ELessonEndAction::SeriesFinished:
        TvkMessage(this, 284, QMessageBox::Information, QMessageBox::Ok);
        break;
    }
}

bool CFrameTT::ConfirmEndOfTyping()
{
    // Nothing runs, so nothing needs confirming.
    if (m_cDataMainFrame.m_bEnded)
        return true;
    if (TvkMessage(this, 221, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Silent, because the caller starts something else instead of the end sheet.
    EndOfTyping(false, true);
    return true;
}

void CFrameTT::OnTypingEnd()
{
    if (m_cDataMainFrame.m_bEnded)
        return;
    // "No" lets the typing go on.
    if (TvkMessage(this, 160, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        EndOfTyping(false, false);
}

void CFrameTT::OnStudentTakenOver()
{
    SStudentLeaseHolder holder;
    // Acts only when the lease really is held elsewhere.
    if (!m_pcUserInfo || !StudentLeaseTakenOver(m_pcUserInfo->m_strFileName, holder))
        return;
    // File name plus holder token: each takeover is told once, while a new token is told again.
    const std::string strTakeOver = m_pcUserInfo->m_strFileName + "\n" + holder.m_strToken;
    if (strTakeOver == m_strTakenOverTold)
        return;
    // Retries every second until no modal window is open.
    if (QApplication::activeModalWidget()) {
        // The pause or a sheet is open: ending the typing under it would confuse it.
        QTimer::singleShot(1000, this, &CFrameTT::OnStudentTakenOver);
        return;
    }
    m_strTakenOverTold = strTakeOver;
    // "?" stands in the message and the log when the holder gives no host.
    const std::string strHost = holder.m_strHost.empty() ? std::string("?") : holder.m_strHost;
    Log("OnStudentTakenOver the student is logged in on " + strHost + "; the typing ends");
    // A silent end books the try, and the warning takes the end sheet's place.
    if (IsTyping())
        EndOfTyping(false, true);
    const QString strText = TvkString(kMessageTakenOver)
                                .arg(QStringFromCp1250(m_pcUserInfo->m_strUserName),
                                     QString::fromStdString(FormatLeaseSince(holder.m_tSince, std::time(nullptr))),
                                     QString::fromStdString(strHost));
    TvkMessageBox(this, kMessageTakenOver, strText, QMessageBox::Warning);
}

// ---------------------------------------------------------------------------------------------
// While typing

void CFrameTT::OnTypingProgress()
{
    // Needs a running typing and a student.
    if (m_cDataMainFrame.m_bEnded || !m_pcUserInfo)
        return;
    const SLiveValues v = m_cDataMainFrame.GetLiveValues(m_nCurrentSpeedLimit, m_fCurrentErrorLimit, 0);
    bool bEnd = false;
    const int32_t nPos = m_cDataMainFrame.m_nPosition;
    const int32_t nSize = static_cast<int32_t>(m_cDataMainFrame.m_arrTextChars.size());
    // A text file ends when its time is up, even before the text is finished.
    if (m_pcUserInfo->m_bTextFileLesson && TextFileTimeUp(v.m_nElapsedSeconds, m_pcUserInfo->m_nTextMinuteLength)) {
        bEnd = true;
    } else if (nPos >= nSize) {
        m_pViewGraph->StopTimer();
        bEnd = nSize > 0;
    } else {
        ShowNextCharacter();
        m_pViewGraph->SetCurrentValue(v.m_nRecentSpeed);
    }
    // Painted in every case and before the end, so the final values are shown.
    m_pViewIndicator->PaintIndicatorChange(v.m_nSpeedValue, v.m_nErrorValue, v.m_nElapsedSeconds,
                                           m_cDataMainFrame.m_nAllowedErrorStrokes, v.m_nErrorStrokes,
                                           m_cDataMainFrame.m_nTotalStrokes, v.m_nStrokes);
    // Ends as completed, with the end sheet.
    if (bEnd)
        EndOfTyping(true, false);
}

void CFrameTT::OnTypingIdle(int64_t nIdleMs)
{
    if (!m_pcUserInfo || m_cDataMainFrame.m_bEnded)
        return;
    // Up to 5000 ms idle, or with the automatic pause off, the indicators are repainted with the
    // idle time. Example: 6200 ms with m_bStopAfter5 set opens the pause, unless one is already
    // marked paused.
    if (nIdleMs <= 5000 || !m_pcUserInfo->m_dataSettings.m_bStopAfter5) {
        const SLiveValues v = IdleLiveValues(m_cDataMainFrame, m_nCurrentSpeedLimit, m_fCurrentErrorLimit, nIdleMs);
        // Repainted only while text remains.
        if (m_cDataMainFrame.m_nPosition < static_cast<int32_t>(m_cDataMainFrame.m_arrTextChars.size()))
            m_pViewIndicator->PaintIndicatorChange(v.m_nSpeedValue, v.m_nErrorValue, v.m_nElapsedSeconds,
                                                   m_cDataMainFrame.m_nAllowedErrorStrokes, v.m_nErrorStrokes,
                                                   m_cDataMainFrame.m_nTotalStrokes, v.m_nStrokes);
    } else if (!m_cDataMainFrame.m_bPaused) {
        OnTypingPause();
    }
}

void CFrameTT::OnTypingPause()
{
    if (!m_pcUserInfo) {
        Log("OnTypingPause m_pcUserInfo is NULL");
        return;
    }
    if (m_cDataMainFrame.m_bEnded)
        return;
    // The results are fixed at the moment of pausing and feed the dialog's results button.
    CDataLessonResults results;
    m_cDataMainFrame.GetLessonResults(results);
    if (m_bPracticeTyping)
        results.m_nLessonType = kLessonTypePractice;
    CDataLessonParameters params;
    // No valid limits, no pause.
    if (!LessonLimits(params, "OnTypingPause"))
        return;
    if (!m_pApp) {
        Log(m_pcUserInfo->m_bTextFileLesson ? "OnTypingPause pWinApp is NULL (1)" : "OnTypingPause pWinApp is NULL (2)");
        return;
    }
    // The graph stands still for the whole pause.
    m_cDataMainFrame.m_bPaused = 1;
    m_pViewGraph->StopTimer();
    // While the dialog is open the graph stands still, also when the settings opened from it
    // refresh the views.
    const CPauseOpen pauseOpen(m_bPauseOpen);
    CDlgInfo dlg(true, TvkHeaderPicture(QStringLiteral("Break.jpg")), this); // parameters and results exist
    // dlg is captured by reference; the dialog is a local and signals only while DoModal runs.
    connect(&dlg, &CDlgInfo::SettingsRequested, this, [this, &dlg] {
        // The settings may switch the automatic pause: the dialog's box then follows them, or
        // closing the dialog would take the change back.
        const int32_t bBefore = m_pcUserInfo ? m_pcUserInfo->m_dataSettings.m_bStopAfter5 : 0;
        m_pApp->OnSettingsSettings();
        if (m_pcUserInfo && m_pcUserInfo->m_dataSettings.m_bStopAfter5 != bBefore) {
            dlg.m_bStopAfter5 = m_pcUserInfo->m_dataSettings.m_bStopAfter5 ? 1 : 0;
            dlg.m_pStopAfter5->setChecked(dlg.m_bStopAfter5 != 0);
        }
    });
    // The results are copied at pausing, while the frame data is read live when the button is
    // used.
    connect(&dlg, &CDlgInfo::ResultsRequested, this,
            [this, params, results] { m_pApp->ShowResults(m_cDataMainFrame, params, results); });
    // F3 in the dialog asks first; "Yes" rejects the dialog, which ends the typing below.
    connect(&dlg, &CDlgInfo::EndRequested, this, [&dlg] {
        if (TvkMessage(&dlg, 160, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            dlg.reject();
    });
    m_cDataMainFrame.m_bPaused = 0;
    // The box starts from the student's setting.
    dlg.m_bStopAfter5 = m_pcUserInfo->m_dataSettings.m_bStopAfter5 ? 1 : 0;
    // The box is written back to the record the pause was opened for, even if m_pcUserInfo is
    // reassigned while the dialog runs.
    CDataUserInfo* pUser = m_pcUserInfo;
    // A student who types on into the pause goes on with the typing: the key resumes it and is
    // typed as the next keystroke.
    CTypingKeyCatcher catcher([&dlg](QWidget* pWindow) { return pWindow == &dlg; },
                              [&dlg](QWidget*) { dlg.Continue(); });
    // While the dialog runs, the catcher resumes it on a keystroke and keeps that key for the
    // editor.
    const bool bResume = dlg.DoModal() == QDialog::Accepted;
    // Stored whether the typing resumes or ends.
    pUser->m_dataSettings.m_bStopAfter5 = dlg.m_bStopAfter5;
    if (bResume) {
        m_pViewGraph->StartTimer(kGraphTimerMs);
        activateWindow(); // the keyboard back to the frame, also where no window manager hands it back
        m_pViewEditor->setFocus();
        // The clock restarts before the caught key is typed, so the pause's duration is not
        // counted in that keystroke.
        RestartTypingClock();
        // The next automatic pause counts from the first keystroke after this one.
        m_pViewEditor->Engine().WaitForNextKeystroke();
        m_pViewEditor->TypeFromDialog(catcher.Typed());
    } else {
        // End, Escape, the close box or F3 with "Yes": the typing ends with the end sheet.
        EndOfTyping(false, false);
    }
}

void CFrameTT::OnEditorFocus(bool bGained, bool& bStopped)
{
    // Tells the editor whether the typing is stopped.
    bStopped = m_cDataMainFrame.m_bEnded != 0;
    // The graph runs only with the focus, during a typing and while no pause dialog is open.
    if (bGained && !m_cDataMainFrame.m_bEnded && !m_bPauseOpen)
        m_pViewGraph->StartTimer(kGraphTimerMs);
    else
        m_pViewGraph->StopTimer();
}

void CFrameTT::OnMetronomeTick()
{
    // Sounds only with the setting on and a player present.
    if (m_pcUserInfo && m_pcUserInfo->m_dataSettings.m_bUseSoundMetronome && m_pApp && m_pApp->m_pPlaySounds)
        m_pApp->m_pPlaySounds->PlayMetronome();
}

void CFrameTT::PlayStroke()
{
    if (m_pApp && m_pApp->m_pPlaySounds)
        m_pApp->m_pPlaySounds->PlayStroke();
}

void CFrameTT::PlayError()
{
    if (m_pApp && m_pApp->m_pPlaySounds)
        m_pApp->m_pPlaySounds->PlayError();
}

void CFrameTT::PlayCorrection()
{
    if (m_pApp && m_pApp->m_pPlaySounds)
        m_pApp->m_pPlaySounds->PlayCorrection();
}

bool CFrameTT::FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard)
{
    // False without the application.
    return m_pApp && FindEditorKeyboard(m_pApp->m_arrConfigSets, strName, keyboard);
}

// ---------------------------------------------------------------------------------------------
// Refresh, results, help

void CFrameTT::RefreshViews(CDataUserInfo* pcUserInfo)
{
    // Called after settings changes; it re-applies the look without restarting the typing.
    m_pcUserInfo = pcUserInfo;
    if (!m_pcUserInfo) {
        Log("RefreshViews pcUserInfo is NULL");
        return;
    }
    CWaitCursor wait;
    const CDataSettings& s = m_pcUserInfo->m_dataSettings;
    // The running typing's speed limit sets the metronome again.
    const int nMetronomeMs = MetronomePeriodOf(s, m_nCurrentSpeedLimit);
    ShowPanes();
    // Without bStart the configuration name is not used and the views keep their typing state.
    SetUpViews(false, std::string(), m_bNumeric);
    m_pViewEditor->SetDisplayParameters(DisplayParametersFromSettings(s, nMetronomeMs));
    LayoutPanes();
    // The indicators were set up afresh: they show the typing's values again, not zero.
    if (m_pViewEditor->Engine().IsPrepared())
        ShowLiveValues();
    // An ended typing keeps no highlighted key.
    if (m_cDataMainFrame.m_bEnded)
        ShowEnded();
    else
        ShowNextCharacter();
    UpdateCommands();
    m_pViewEditor->setFocus();
    // The graph does not restart after an end or under an open pause.
    if (!m_cDataMainFrame.m_bEnded && !m_bPauseOpen)
        m_pViewGraph->StartTimer(kGraphTimerMs);
}

void CFrameTT::PrepareAndShowResults()
{
    // Without a student the application shows default parameters and empty results.
    if (!m_pcUserInfo) {
        Log("PrepareAndShowResults m_pcUserInfo is NULL");
        if (m_pApp)
            m_pApp->ShowResults(m_cDataMainFrame, CDataLessonParameters(), CDataLessonResults());
        return;
    }
    // After the end the results of the try as it ended; during a typing those of the moment.
    CDataLessonResults results;
    // The kept end results are used only when EndOfTyping stored them; otherwise, as after an
    // unstarted leave, the current results are used.
    if (m_cDataMainFrame.m_bEnded && m_bHaveEndResults)
        results = m_cEndResults;
    else {
        m_cDataMainFrame.GetLessonResults(results);
        if (m_bPracticeTyping)
            results.m_nLessonType = kLessonTypePractice;
    }
    CDataLessonParameters params;
    if (!LessonLimits(params, "PrepareAndShowResults"))
        return;
    if (m_pApp)
        m_pApp->ShowResults(m_cDataMainFrame, params, results);
    // A running typing gets the focus back, and the clock restart discards the time spent in the
    // sheet.
    if (!m_cDataMainFrame.m_bEnded) {
        // The typing goes on; the time spent in the sheet does not count.
        m_pViewEditor->setFocus();
        RestartTypingClock();
    }
}

void CFrameTT::OnHelp()
{
    TvkShowHelp(this, QString::fromLatin1(kHelpMainFrame));
}
