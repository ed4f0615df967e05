// Loading the student's sounds: without an output device the player reports its start error,
// message 246 is shown once and the program goes on silently.

#include "../shared/ViewTestFolder.h"
#include "common/ui/RecordingModalHost.h"
#include "platform/sound/DataPlaySounds.h"
#include "views/ui/SoundSetup.h"

#include <QtTest>

#include <fstream>
#include <sstream>

class TestSoundSetup : public QObject
{
    Q_OBJECT

private slots:
    void noDeviceShowsMessage246AndGoesOn()
    {
        viewtest::CTempProgramFolder folder;
        CRecordingModalHost host;
        SetModalHost(&host);
        qputenv("SDL_AUDIODRIVER", "no_such_driver");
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
        qputenv("SDL_AUDIODRIVER", "dummy");
        {
            CDataPlaySounds player;
            QCOMPARE(LoadStudentSounds(nullptr, player, 0, "standard", "standard", 60, 60), 1);
            QCOMPARE(host.m_arrMessages.size(), 1);
        }
        SetModalHost(nullptr);
    }
};

QTEST_MAIN(TestSoundSetup)
#include "tst_soundsetup.moc"
