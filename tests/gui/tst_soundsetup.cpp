// Loading the student's sounds: without an output device the player reports its start error,
// message 246 is shown once and the program goes on silently.

#include "../shared/ViewTestFolder.h"
#include "common/ui/RecordingModalHost.h"
#include "platform/sound/DataPlaySounds.h"
#include "views/ui/SoundSetup.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>

#include <atomic>

#include <fstream>
#include <sstream>

namespace {

// A layer that only counts its starts (on whichever thread they run).
class CCountingLayer : public ISoundLayer
{
public:
    explicit CCountingLayer(std::atomic<int>& nInits) : m_nInits(nInits) {}
    bool Init(int32_t, int32_t) override
    {
        ++m_nInits;
        return true;
    }
    int32_t GetError() const override { return 0; }
    int32_t LoadSample(const std::string&) override { return 0; }
    int32_t PlaySample(int32_t) override { return -1; }
    void SetVolume(int32_t, int32_t) override {}
    void FreeSample(int32_t) override {}
    void Close() override {}

private:
    std::atomic<int>& m_nInits;
};

} // namespace

class TestSoundSetup : public QObject
{
    Q_OBJECT

private slots:
    void noDeviceShowsMessage246AndGoesOn()
    {
        viewtest::CTempProgramFolder folder;
        CRecordingModalHost host;
        SetModalHost(&host);
        qputenv("TASTINO_SOUND_DEVICE", "no_such_device");
        {
            CDataPlaySounds player;
            QVERIFY(!player.m_strInitError.empty());
            QCOMPARE(LoadStudentSounds(nullptr, player, 0, "standard", "standard", 60, 60), 0);
            QCOMPARE(host.m_arrMessages.size(), 1);
            QCOMPARE(host.m_arrMessages[0].m_nId, 246u);
            QCOMPARE(host.m_arrMessages[0].m_icon, QMessageBox::Critical);
            QVERIFY(host.m_arrMessages[0].m_strText.startsWith(QString::fromUtf8("Die Geräusche")));
            player.PlayStroke(); // nothing to play, nothing breaks
            player.PlayMetronome();
        }
        std::ifstream in(folder.File("log/application.log"));
        std::stringstream log;
        log << in.rdbuf();
        QVERIFY(log.str().find("FSOUND_Init Error!") != std::string::npos);
        qputenv("TASTINO_SOUND_DEVICE", "null");
        {
            CDataPlaySounds player;
            QCOMPARE(LoadStudentSounds(nullptr, player, 0, "standard", "standard", 60, 60), 1);
            QCOMPARE(host.m_arrMessages.size(), 1);
        }
        SetModalHost(nullptr);
    }
    // A school computer without sound: message 246 once per installation, the reason in the log
    // at every start, and a note in the main window's status bar every time; a computer whose
    // device works shows no note.
    void noDeviceIsToldOncePerInstallation()
    {
        viewtest::CTempProgramFolder folder;
        CRecordingModalHost host;
        SetModalHost(&host);
        QMainWindow window;
        window.statusBar();
        qputenv("TASTINO_SOUND_DEVICE", "no_such_device");
        for (int nStart = 0; nStart < 3; ++nStart) {
            CDataPlaySounds player;
            QCOMPARE(LoadStudentSounds(&window, player, 0, "standard", "standard", 60, 60), 0);
            auto* pNote = window.statusBar()->findChild<QLabel*>(QString::fromLatin1(kNoSoundDeviceNoteName));
            QVERIFY(pNote);
            QVERIFY(!pNote->isHidden());
            QVERIFY(pNote->text().contains(QString::fromUtf8("Geräusche")));
        }
        QCOMPARE(host.m_arrMessages.size(), 1);
        QCOMPARE(host.m_arrMessages[0].m_nId, 246u);
        std::ifstream in(folder.File("log/application.log"));
        std::stringstream log;
        log << in.rdbuf();
        size_t nLines = 0;
        for (size_t at = log.str().find("FSOUND_Init Error!"); at != std::string::npos;
             at = log.str().find("FSOUND_Init Error!", at + 1))
            ++nLines;
        QCOMPARE(nLines, size_t(3));
        // A set that fails to load on a working device is still told every time.
        qputenv("TASTINO_SOUND_DEVICE", "null");
        {
            CDataPlaySounds player;
            QCOMPARE(LoadStudentSounds(&window, player, 0, "standard", "standard", 60, 60), 1);
            QVERIFY(window.statusBar()->findChild<QLabel*>(QString::fromLatin1(kNoSoundDeviceNoteName))->isHidden());
            QCOMPARE(LoadStudentSounds(&window, player, 0, "no_such_set", "standard", 60, 60), 0);
            QVERIFY(window.statusBar()->findChild<QLabel*>(QString::fromLatin1(kNoSoundDeviceNoteName))->isHidden());
            QCOMPARE(LoadStudentSounds(&window, player, 0, "no_such_set", "standard", 60, 60), 0);
        }
        QCOMPARE(host.m_arrMessages.size(), 3);
        SetModalHost(nullptr);
    }
    // The device is not probed while the program builds its first window, only once the first
    // dialog (the log-in wizard) has been painted.
    void theSoundStartsOnceTheFirstDialogIsPainted()
    {
        std::atomic<int> nInits{0};
        CDataPlaySounds player(std::make_unique<CCountingLayer>(nInits), CDataPlaySounds::EStart::kLater);
        QObject context;
        StartSoundsAfterFirstDialog(player, &context);
        QWidget window;
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(nInits.load(), 0);
        QDialog dialog;
        dialog.show();
        QTRY_COMPARE(nInits.load(), 1);
        dialog.hide();
        QDialog second;
        second.show();
        QCoreApplication::processEvents();
        QCOMPARE(nInits.load(), 1);
    }
};

QTEST_MAIN(TestSoundSetup)
#include "tst_soundsetup.moc"
