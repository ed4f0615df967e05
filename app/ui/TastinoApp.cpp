#include "app/ui/TastinoApp.h"

#include "app/LessonFlow.h"
#include "app/LessonStartInfo.h"
#include "app/ui/EndOnSignal.h"
#include "app/ui/FrameTT.h"
#include "app/ui/RecordSaving.h"
#include "app/ui/results/ResultsSheet.h"
#include "store/DataFolder.h"
#include "common/Log.h"
#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/QtTranslations.h"
#include "lessons/LessonSelectionRules.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"
#include "app/ui/pages/LessonWizards.h"
#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/SettingsSheet.h"
#include "views/ui/SoundSetup.h"
#include "views/ui/ViewKeyboardHands.h"
#include "wizard/tvkAboutDlg.h"
#include "wizard/tvkFrameSheet.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {
void Log(const std::string& strMessage)
{
    WriteToAppLog(1, kLogTypingTutorial, "Ctest_formApp::" + strMessage);
}

const char* const kHeaderPictures[] = {"Results.jpg", "Pupil.jpg", "IO.jpg",       "Break.jpg",
                                       "File.jpg",    "Personal.jpg", "Graph.jpg", "Selection.jpg"};
} // namespace

Ctest_formApp::Ctest_formApp(const ITypingClock* pClock, IStoreDevice& device)
    : m_pClock(pClock)
    , m_pOwnStore(std::make_unique<CDataStore>(device))
    , m_pStore(m_pOwnStore.get())
    , m_cKeeper(*m_pStore)
{
}

Ctest_formApp::Ctest_formApp(const ITypingClock* pClock, CDataStore* pStore)
    : m_pClock(pClock)
    , m_pOwnStore(pStore ? nullptr : std::make_unique<CDataStore>())
    , m_pStore(pStore ? pStore : m_pOwnStore.get())
    , m_cKeeper(*m_pStore)
{
}

Ctest_formApp::~Ctest_formApp()
{
    m_pFrame.reset();
    ReleaseStudentLeases();
}

bool Ctest_formApp::InitInstance()
{
    RegisterTastinoStrings();
    SetMessageBoxCaption(TvkString(128));
    for (const char* pszPicture : kHeaderPictures)
        TvkHeaderPicture(QString::fromLatin1(pszPicture));
    // The icon of resource 128: every window of the tutor shows it.
    QApplication::setWindowIcon(TvkProgramIcon(QFile::decodeName(QByteArray::fromStdString(GetProgramFolder()))));

    m_arrConfigSets.clear();
    if (LoadArrayDataConfigSet(m_arrConfigSets) <= 0) {
        Log("InitInstance LoadArrayDataConfigSet failed");
        TvkSeriousError(nullptr, 198);
        return false;
    }
    // The sound device is opened on a worker thread once the wizard is up (below); loading the
    // student's sounds after the wizard waits for it.
    if (!m_pPlaySounds)
        m_pPlaySounds = std::make_unique<CDataPlaySounds>(nullptr, CDataPlaySounds::EStart::kLater);

    m_pFrame = std::make_unique<CFrameTT>(this, m_cKeeper, m_pClock);
    CFrameTT* pFrame = m_pFrame.get();
    const std::pair<int, void (Ctest_formApp::*)()> commands[] = {
        {ID_WIZARD_START, &Ctest_formApp::OnWizardStart},
        {ID_WIZARD_LESSON, &Ctest_formApp::OnWizardLesson},
        {ID_WIZARD_LESSON_CHANGE, &Ctest_formApp::OnWizardLessonChange},
        {ID_FILE_OPEN_TEXT, &Ctest_formApp::OnFileOpenText},
        {ID_SETTINGS_SETTINGS, &Ctest_formApp::OnSettingsSettings},
        {ID_APP_ABOUT, &Ctest_formApp::OnAppAbout},
    };
    for (const auto& command : commands)
        if (QAction* pAction = FindTastinoAction(pFrame, command.first))
            connect(pAction, &QAction::triggered, this, command.second);
    for (int nId : {int(ID_VIEW_STATISTICS), int(ID_VIEW_HELPING_HANDS), int(ID_VIEW_HELPING_KEYBOARD)})
        if (QAction* pAction = FindTastinoAction(pFrame, nId))
            connect(pAction, &QAction::triggered, this, [this, nId] { OnToggleView(nId); });
    if (QAction* pAction = FindTastinoAction(pFrame, ID_APP_EXIT))
        connect(pAction, &QAction::triggered, pFrame, &QWidget::close);
    pFrame->show();
    StartSoundsAfterFirstDialog(*m_pPlaySounds, this);

    OnWizardStart();
    return pFrame->isVisible();
}

void Ctest_formApp::LoadSounds(const CDataUserInfo& user)
{
    if (!m_pPlaySounds)
        return;
    const CDataSettings& s = user.m_dataSettings;
    LoadStudentSounds(m_pFrame.get(), *m_pPlaySounds, s.m_bSilent, s.m_strSoundType, s.m_strMetronomeType,
                      s.m_nSoundVolume, s.m_nMetronomeVolume);
}

bool Ctest_formApp::FinishLessonWizard(CDataUserInfo& record, const CLessonWizard& wizard, const char* pszOperation)
{
    wizard.ApplyLessonChoiceTo(record);
    const unsigned nChanges =
        kUnstoredLessonChoice | (record.m_bPasswordChanged && !record.m_bNewStudent ? kUnstoredPassword : 0u);
    // Not stored: the record goes on in memory all the same, and the next save stores it.
    return SaveRecordTellingWhy(m_pFrame.get(), m_cKeeper, record, std::string("Ctest_formApp::") + pszOperation,
                                nChanges) ||
           m_cKeeper.HasUnstored();
}

void Ctest_formApp::OnWizardStart()
{
    if (!m_pFrame || !m_pFrame->ConfirmEndOfTyping())
        return;
    // The student in use logs out: what a failed save left waits is stored first, or the
    // student stays logged in (another student's record would take its place in memory).
    if (StoreWaitingChanges(m_pFrame.get(), m_cKeeper, m_cUserInfo, "Ctest_formApp::OnWizardStart", false) !=
        EWaitingChanges::kStored)
        return;
    CDataUserInfo record;
    std::vector<CDataUserInfo> arrHeads;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadArrayDataUserInfo(*m_pStore, arrHeads);
    QApplication::restoreOverrideCursor();
    std::unique_ptr<CLessonWizard> pWizard =
        CLessonWizard::CreateWizardStart(record, arrHeads, m_arrConfigSets, m_pStore);
    const bool bAccepted = pWizard->DoModal() == QDialog::Accepted;
    if (pWizard->DeletedStudent(m_cUserInfo.m_strFileName)) {
        m_cUserInfo.m_bDeleted = true;
        m_cKeeper.Forget();
    }
    if (bAccepted) {
        LoadSounds(record);
        record.m_tmLastLogin = CTvkDateTime::GetCurrentTime();
        if (pWizard->IsTextFile()) {
            DropNewLessonSeries(record);
            // A text file stores no try: a new password of a student who has a record is
            // stored here (a new student is stored with its first series). Otherwise the
            // log-in time is stored; a failure to store only that is logged, never asked about.
            if (!record.m_bNewStudent && record.m_bPasswordChanged)
                SaveRecordTellingWhy(m_pFrame.get(), m_cKeeper, record, "Ctest_formApp::OnWizardStart",
                                     kUnstoredPassword);
            else if (!record.m_bNewStudent)
                m_cKeeper.Save(record, "Ctest_formApp::OnWizardStart", 0);
            m_cUserInfo = record;
            StartTextFile(*pWizard);
        } else if (FinishLessonWizard(record, *pWizard, "OnWizardStart")) {
            m_cUserInfo = record;
            m_pFrame->StartNewLesson(&m_cUserInfo);
        }
    }
    HoldOnlyCurrentStudent();
    if (!bAccepted && (m_bFirstRun || m_cUserInfo.m_bDeleted)) {
        // Without a student (none yet, or the one in use deleted itself) the tutor cannot go on.
        TvkMessage(m_pFrame.get(), 142, QMessageBox::Critical);
        m_bFirstRun = false;
        m_pFrame->close();
        return;
    }
    m_bFirstRun = false;
}

void Ctest_formApp::HoldOnlyCurrentStudent()
{
    // The log-in took the lease of the student chosen; a new student gets one with the first
    // save. Every other lease taken during the wizard (a student chosen, then another) goes.
    const bool bStudent = !m_cUserInfo.m_strFileName.empty() && !m_cUserInfo.m_bDeleted;
    if (bStudent) {
        SStudentLeaseHolder holder;
        if (HoldStudentLease(m_cUserInfo.m_strFileName, false, holder) != ELeaseResult::kAcquired)
            Log("HoldOnlyCurrentStudent the student's lease is held by " + holder.m_strHost);
    }
    KeepOnlyStudentLease(bStudent ? m_cUserInfo.m_strFileName : std::string());
    if (!m_pLeaseTimer) {
        m_pLeaseTimer = new QTimer(this);
        connect(m_pLeaseTimer, &QTimer::timeout, this, &Ctest_formApp::OnLeaseTimer);
        m_pLeaseTimer->start(CStudentLease::kRefreshSeconds * 1000);
    }
}

void Ctest_formApp::OnLeaseTimer()
{
    if (!RefreshStudentLeases().empty() && m_pFrame)
        m_pFrame->OnStudentTakenOver();
}

void Ctest_formApp::OnWizardLessonChange()
{
    if (!m_pFrame->ConfirmEndOfTyping())
        return;
    CDataUserInfo record = m_cUserInfo;
    std::unique_ptr<CLessonWizard> pWizard = CLessonWizard::CreateWizardLessonChange(record, m_arrConfigSets);
    if (pWizard->DoModal() != QDialog::Accepted)
        return;
    if (pWizard->IsTextFile()) {
        StartTextFile(*pWizard);
    } else if (FinishLessonWizard(record, *pWizard, "OnWizardLessonChange")) {
        m_cUserInfo = record;
        m_pFrame->StartNewLesson(&m_cUserInfo);
    }
}

void Ctest_formApp::OnWizardLesson()
{
    if (!m_pFrame->ConfirmEndOfTyping())
        return;
    CDataUserInfo record = m_cUserInfo;
    std::unique_ptr<CLessonWizard> pWizard = CLessonWizard::CreateWizardLesson(record);
    if (pWizard->DoModal() != QDialog::Accepted)
        return;
    if (FinishLessonWizard(record, *pWizard, "OnWizardLesson")) {
        m_cUserInfo = record;
        m_pFrame->StartNewLesson(&m_cUserInfo);
    }
}

void Ctest_formApp::OnFileOpenText()
{
    if (!m_pFrame->ConfirmEndOfTyping())
        return;
    std::unique_ptr<CLessonWizard> pWizard = CLessonWizard::CreateFileOpenText(m_arrConfigSets, &m_cUserInfo);
    if (pWizard->DoModal() != QDialog::Accepted)
        return; // a cancelled wizard leaves the student as it was
    m_cUserInfo.m_bTextFileLesson = 0;
    StartTextFile(*pWizard);
}

void Ctest_formApp::StartTextFile(const CLessonWizard& wizard)
{
    StartTextFile(wizard.TextFilePath(), wizard.KeyboardSetName(), wizard.MinuteLimit(), wizard.SpeedLimit(),
                  wizard.ErrorLimitText());
}

void Ctest_formApp::StartTextFile(const QString& strPath, const std::string& strConfigSetName, int nMinuteLimit,
                                  int nSpeedLimit, const QString& strErrorLimit)
{
    std::string strText;
    std::string strError;
    SLessonStartInfo info;
    if (!ReadTextFileForTyping(QFile::encodeName(strPath).toStdString(), strText, strError, &info.m_leftOut)) {
        TvkMessageBox(m_pFrame.get(), 203, TvkString(203) + QString::fromLocal8Bit(strError.c_str()),
                      QMessageBox::Critical);
        return;
    }
    // The next text-file wizard starts with this file and set.
    RememberTextFile(m_cUserInfo, strPath, strConfigSetName);
    const double fError = ParseErrorLimitPercent(strErrorLimit.toStdString());
    m_cUserInfo.m_nTextErrorRateLimit = ErrorLimitTenths(fError);
    m_cUserInfo.m_nTextSpeedLimit = nSpeedLimit;
    m_cUserInfo.m_nTextMinuteLength = nMinuteLimit;
    m_cUserInfo.m_bTextFileLesson = 1;

    info.m_bLesson = 0;
    info.m_strLessonDescription = Cp1250FromQString(strPath);
    info.m_fErrorRateLimit = fError;
    info.m_nSpeedLimit = nSpeedLimit;
    info.m_nMinuteLimit = nMinuteLimit;
    // "Zurück" on the start page before the first key: the text-file wizard again, with this
    // file and its set.
    m_pFrame->SetBackAction([this] { OnFileOpenText(); });
    m_pFrame->StartWithText(&m_cUserInfo, strText, strConfigSetName, nMinuteLimit, nSpeedLimit, fError, info, false);
}

void Ctest_formApp::ShowResults(const CDataMainFrame& data, const CDataLessonParameters& params,
                                const CDataLessonResults& results)
{
    // Only a text file has a time limit; lessons of a series run without one.
    SResultsSheetInput input;
    input.m_pData = &data;
    input.m_pParams = &params;
    input.m_pResults = &results;
    input.m_pUser = &m_cUserInfo;
    input.m_bTextFile = m_cUserInfo.m_bTextFileLesson != 0;
    input.m_bTimeLimit = input.m_bTextFile;
    if (m_pFrame && m_pFrame->m_pViewKeyboard) {
        input.m_pKeyboard = &m_pFrame->m_pViewKeyboard->Keyboard();
        input.m_bNumeric = m_pFrame->IsNumericTyping();
    }
    if (m_pFrame && m_pFrame->m_pViewEditor)
        input.m_pTypingKeyboard = &m_pFrame->m_pViewEditor->Engine().GetKeyboard();
    ShowResultsSheet(m_pFrame.get(), input);
}

void Ctest_formApp::OnSettingsSettings()
{
    if (!m_pFrame)
        return;
    // The settings may change during a typing: no ConfirmEndOfTyping.
    CDataSettings scratch = m_cUserInfo.m_dataSettings;
    std::unique_ptr<CSettingsPlayer> pPlayer;
    if (m_pPlaySounds)
        pPlayer = std::make_unique<CSettingsPlayer>(*m_pPlaySounds);
    std::unique_ptr<CtvkFrameSheet> pSheet = CreateSettingsSheet(&scratch, pPlayer.get());
    const int nResult = pSheet->DoModal();
    pSheet.reset();
    if (nResult != QDialog::Accepted) {
        // A test loaded a set into the player: the student's own sets come back.
        if (pPlayer && pPlayer->m_bSetLoaded)
            LoadSounds(m_cUserInfo);
        return;
    }
    m_cUserInfo.m_dataSettings = scratch;
    LoadSounds(m_cUserInfo);
    // Not stored: the settings apply all the same, and the next save stores them.
    SaveRecordTellingWhy(m_pFrame.get(), m_cKeeper, m_cUserInfo, "Ctest_formApp::OnSettingsSettings",
                         kUnstoredSettings);
    m_pFrame->RefreshViews(&m_cUserInfo);
}

void Ctest_formApp::OnAppAbout()
{
    CtvkAboutDlg dlg(TvkString(165), TvkString(166), m_pFrame.get());
    dlg.DoModal();
}

void Ctest_formApp::OnToggleView(int nCommandId)
{
    CDataSettings& s = m_cUserInfo.m_dataSettings;
    int32_t* pSetting = nCommandId == ID_VIEW_STATISTICS      ? &s.m_bShowStatistics
                        : nCommandId == ID_VIEW_HELPING_HANDS ? &s.m_bShowHelpingHands
                                                              : &s.m_bShowHelpingKeyboard;
    *pSetting = *pSetting ? 0 : 1;
    m_pFrame->RefreshViews(&m_cUserInfo);
}

bool OpenTutorDataFolder()
{
    CDataStore store;
    return OpenTutorDataFolder(store);
}

bool OpenTutorDataFolder(CDataStore& store)
{
    SDataFolderChoice choice;
    SDataFolderProblem problem;
    if (!OpenDataFolder(choice, problem)) {
        // Nothing is written anywhere else: no log, no record in a second place. The message
        // names the folder that failed and the system's reason.
        RegisterTastinoStrings();
        SetMessageBoxCaption(TvkString(128));
        const std::string strFolder = problem.m_strFolder.empty() ? DataFolderForMessage(choice) : problem.m_strFolder;
        TvkMessageFormat(nullptr, 4020,
                         QFile::decodeName(QByteArray::fromStdString(strFolder)) + QStringLiteral("\n(") +
                             QString::fromLocal8Bit(problem.m_strReason.c_str()) + QStringLiteral(")"),
                         QMessageBox::Critical);
        return false;
    }
    WriteToAppLog(0, kLogTypingTutorial, DataFolderLogLine(choice));
    RemoveStaleDataFolderTemporaries(store);
    return true;
}

int RunTastino(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    app.setOrganizationName(QStringLiteral("tvk SOFTWARE"));
    app.setApplicationName(QStringLiteral("Tastino5"));
    Ctest_formApp tastino;
    if (!OpenTutorDataFolder(tastino.Store()))
        return 1;
    // SIGTERM, SIGINT, SIGHUP: close the frame (a running typing ends silently and is stored) and
    // leave every event loop, a dialog's too; dialogs opened while unwinding return at once.
    CEndOnSignal ending([&tastino] {
        if (tastino.Frame())
            tastino.Frame()->CloseWithoutQuestions();
        QCoreApplication::exit(0);
    });
    if (!tastino.InitInstance() || ending.Requested()) {
        ReleaseStudentLeases();
        return 0;
    }
    const int nResult = app.exec();
    ReleaseStudentLeases(); // log-out: the student may log in on another computer at once
    return nResult;
}
