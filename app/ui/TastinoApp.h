#pragma once

#include "app/RecordKeeper.h"
#include "store/DataStore.h"
#include "app/TypingClock.h"
#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"

#include <QObject>

#include <memory>
#include <vector>

class CDataLessonParameters;
class CDataLessonResults;
class CDataMainFrame;
class CDataPlaySounds;
class CDataStore;
class CFrameTT;
class CLessonWizard;

// The tutor's application object: the configuration sets, the record of the student who is
// logged in, the sound player and the main frame. It leads the student through the log-in
// wizard at start-up and handles the menu commands that open wizards: log in as another
// student, another series, another lesson, a text file; the view toggles and the about box.
// The record goes into the data folder through one store (the program's, or the one a test
// hands in); a save that fails keeps everything in memory until a later save stores it, and
// no other student logs in before it is stored.
class Ctest_formApp : public QObject
{
    Q_OBJECT
public:
    // device: what the store of the data folder writes and reads through (a test hands in one
    // that fails).
    explicit Ctest_formApp(const ITypingClock* pClock = &CSteadyTypingClock::Instance(),
                           IStoreDevice& device = IStoreDevice::System());
    // pStore: the data folder's store to write through, handed in by a test (must outlive the
    // application).
    Ctest_formApp(const ITypingClock* pClock, CDataStore* pStore);
    ~Ctest_formApp() override;

    // Loads the header pictures and the configuration sets, opens the sound player, creates and
    // shows the frame and runs the log-in wizard. False when the program is to end (no
    // configuration set: message 198; the first log-in wizard cancelled: message 142).
    bool InitInstance();

    void OnWizardStart();
    void OnWizardLessonChange();
    void OnWizardLesson();
    void OnFileOpenText();
    void OnSettingsSettings();
    void OnAppAbout();
    // Every minute: refreshes the leases; a student taken over by another computer is told.
    void OnLeaseTimer();
    // The three view toggles (ID_VIEW_STATISTICS, ID_VIEW_HELPING_HANDS, ID_VIEW_HELPING_KEYBOARD).
    void OnToggleView(int nCommandId);

    // The text file a wizard chose, with its keyboard and limits.
    void StartTextFile(const CLessonWizard& wizard);
    void StartTextFile(const QString& strPath, const std::string& strConfigSetName, int nMinuteLimit,
                       int nSpeedLimit, const QString& strErrorLimit);
    // The result sheet of the current typing.
    void ShowResults(const CDataMainFrame& data, const CDataLessonParameters& params,
                     const CDataLessonResults& results);

    CFrameTT* Frame() const { return m_pFrame.get(); }
    // The data folder's store of this run: every read and write of the data folder goes through it.
    CDataStore& Store() { return *m_pStore; }
    CRecordKeeper& Keeper() { return m_cKeeper; }
    bool IsFirstRun() const { return m_bFirstRun; }

    std::vector<CDataConfigSet> m_arrConfigSets;
    CDataUserInfo m_cUserInfo;
    std::unique_ptr<CDataPlaySounds> m_pPlaySounds;

private:
    void LoadSounds(const CDataUserInfo& user);
    // After the log-in wizard: the lease of the student in use is held, every other released;
    // the lease is refreshed every minute.
    void HoldOnlyCurrentStudent();
    // The end of a lesson wizard that chose a series (not a text file): append a new series,
    // save (a failure is told and the record kept in memory). False when the record cannot be
    // used: the student was taken over by another computer meanwhile.
    bool FinishLessonWizard(CDataUserInfo& record, const CLessonWizard& wizard, const char* pszOperation);

    const ITypingClock* m_pClock;
    std::unique_ptr<CDataStore> m_pOwnStore; // when no store was handed in
    CDataStore* m_pStore;
    CRecordKeeper m_cKeeper;
    std::unique_ptr<CFrameTT> m_pFrame;
    bool m_bFirstRun = true;
    class QTimer* m_pLeaseTimer = nullptr;
};

// Decides and opens the data folder of this run and logs which one it is. When it cannot be
// created or written, shows message 4020 naming the folder that failed and the reason and returns
// false; nothing is written then.
// Once open, what unfinished writes left there (temporaries of dead processes of this computer,
// any computer's older than a day) is removed through the store.
bool OpenTutorDataFolder(CDataStore& store);
bool OpenTutorDataFolder();

// Starts the tutor's application object and runs its event loop (ends at once, with exit status
// 1, when the data folder cannot be used).
int RunTastino(int argc, char** argv);
