// Loading the student's sounds: without an output device the player reports its start error,
// message 246 is shown once and the program goes on silently.

#include "../shared/ViewTestFolder.h"
#include "common/ui/RecordingModalHost.h"
#include "platform/sound/DataPlaySounds.h"
#include "views/ui/SoundSetup.h"

#include <QDialog>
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
