/*
 * Checks the German string table and what is built from it. Lookup by id gives the expected text,
 * or an empty string for an unknown id. The core keeps strings as Windows-1250 bytes while helpers
 * convert to and from QString. Message helpers go through whichever modal host is installed. The
 * menu bar carries the expected actions, shortcuts and checkable flags. The message test installs
 * a recording host before its calls and removes it afterwards, so no real box opens.
 */
#include "common/ui/RecordingModalHost.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"

#include <QAction>
#include <QMenuBar>
#include <QMainWindow>
#include <QtTest>

class TestTastinoStrings : public QObject
{
    Q_OBJECT
private slots:
    // Ids 128 and 57344 both map to the program name; id 9999 has no entry, so its expected text
    // is an empty QString.
    void strings_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("128") << 128u << QStringLiteral("Tastino");
        QTest::newRow("57344") << 57344u << QStringLiteral("Tastino");
        QTest::newRow("142") << 142u
                             << QStringLiteral("Das Programm wird beendet, weil Sie die Textauswahl nicht beendet haben.");
        QTest::newRow("222") << 222u
                             << QStringLiteral("Die Abschrift wurde beendet. Wählen Sie eine neue Lektion aus dem Menü "
                                               "\"Abschreiben\".");
        QTest::newRow("4003") << 4003u << QStringLiteral("&Assistent beenden");
        QTest::newRow("4004") << 4004u << QStringLiteral("&Nächste Ebene");
        QTest::newRow("244") << 244u << QStringLiteral("Rechter kleiner Finger");
        QTest::newRow("169") << 169u << QStringLiteral("Fehlerzeichen");
        QTest::newRow("260") << 260u << QStringLiteral("Zeitmessung:");
        QTest::newRow("missing") << 9999u << QString();
    }
    void strings()
    {
        QFETCH(uint, id);
        QFETCH(QString, text);
        QCOMPARE(TvkString(id), text);
    }

    void everyEntryHasItsText()
    {
        // An entry whose UTF-8 source has a character outside Windows-1250 would be empty.
        const SStringModule* pModule = TastinoStringModule();
        // A floor of 140 entries makes a nearly empty table fail too, not only one with empty
        // entries.
        QVERIFY(pModule->m_mapStrings.size() >= 140);
        for (const auto& entry : pModule->m_mapStrings)
            QVERIFY2(!entry.second.empty(), qPrintable(QString::number(entry.first)));
    }

    void stringsAreWindows1250InTheCore()
    {
        // The module is registered before the core lookup of 174 reads it as raw bytes.
        RegisterTastinoStrings();
        // "Geschwindigkeit und Fehlerrate der Finger" has no umlaut; 174 has one.
        QCOMPARE(QByteArray::fromStdString(LoadStringResource(174)),
                 QByteArray("Fehler\xFC" "bersicht der abgeschriebenen Zeichen"));
        QCOMPARE(QStringFromCp1250("\x80 \x8A"), QStringLiteral("€ Š"));
        // A character Windows-1250 lacks comes out as '?', here the à, while ü and ß each become
        // one byte.
        QCOMPARE(QByteArray::fromStdString(Cp1250FromQString(QStringLiteral("Grüße à"))),
                 QByteArray("Gr\xFC\xDF" "e ?"));
    }

    void messagesGoThroughTheModalHost()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        // The answer to 160 is queued before asking, so TvkMessage returns No from the recording
        // host.
        host.AnswerMessage(160, QMessageBox::No);
        QCOMPARE(TvkMessage(nullptr, 160, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
                 int(QMessageBox::No));
        // The format's %s is replaced by the path; the second recorded text is checked to end with
        // it and to hold no %s.
        TvkMessageFormat(nullptr, 4010, QStringLiteral("/x/help/users.html#UserLogin"), QMessageBox::Critical);
        // Recorded under id 198, its text is strings 198 and 199 followed by 200, with the first
        // two each followed by a blank line.
        TvkSeriousError(nullptr, 198);
        SetModalHost(nullptr);

        // Three calls give three records, kept in call order.
        QCOMPARE(host.m_arrMessages.size(), 3);
        QCOMPARE(host.m_arrMessages[0].m_strText, QStringLiteral("Wollen Sie die Abschrift wirklich beenden?"));
        QCOMPARE(host.m_arrMessages[0].m_icon, QMessageBox::Question);
        QVERIFY(host.m_arrMessages[1].m_strText.endsWith(QStringLiteral("aufgetreten:\n/x/help/users.html#UserLogin")));
        QVERIFY(!host.m_arrMessages[1].m_strText.contains(QLatin1String("%s")));
        const QString serious = host.m_arrMessages[2].m_strText;
        QCOMPARE(host.m_arrMessages[2].m_nId, 198u);
        QVERIFY(serious.startsWith(TvkString(198) + QStringLiteral("\n\n") + TvkString(199) + QStringLiteral("\n\n")));
        QVERIFY(serious.endsWith(TvkString(200)));
        QCOMPARE(host.m_arrMessages[2].m_icon, QMessageBox::Critical);
    }

    void menu128()
    {
        QMainWindow frame;
        QMenuBar* pBar = CreateTastinoMenuBar(&frame, &frame);
        frame.setMenuBar(pBar);
        struct Row
        {
            int id;
            const char* text;
            QKeySequence key;
            bool checkable;
        };
        // The text after a tab names the shortcut that the action must carry; only the four view
        // toggles in this table are checkable.
        const Row rows[] = {
            {ID_WIZARD_START, "&Neuen Benutzer anmelden...", {}, false},
            {ID_APP_EXIT, "&Ende", {}, false},
            {ID_WIZARD_LESSON, "&Lektion auswählen...", {}, false},
            {ID_WIZARD_LESSON_CHANGE, "An&dere Lektionsreihe wählen...", {}, false},
            {ID_FILE_OPEN_TEXT, "&Textdatei öffnen...", {}, false},
            {ID_SETTINGS_SETTINGS, "&Einstellungen...\tF8", QKeySequence(Qt::Key_F8), false},
            {ID_VIEW_STATISTICS, "Obere Statistiken", {}, true},
            {ID_VIEW_HELPING_HANDS, "Hilfshände", {}, true},
            {ID_VIEW_HELPING_KEYBOARD, "Hilfstastatur", {}, true},
            {ID_VIEW_STATUS_BAR, "Statusleiste", {}, true},
            {ID_APP_ABOUT, "Über das Pr&ogramm Tastino...", {}, false},
            {ID_TYPING_PAUSE, "&Pause\tF5", QKeySequence(Qt::Key_F5), false},
            {ID_TYPING_END, "&Abschrift beenden\tF3", QKeySequence(Qt::Key_F3), false},
            {ID_RESULTS, "&Auswertung...\tF10", QKeySequence(Qt::Key_F10), false},
            {ID_HELP_FINDER, "&Hilfe\tF1", QKeySequence(Qt::Key_F1), false},
        };
        for (const Row& r : rows) {
            QAction* pAction = FindTastinoAction(&frame, r.id);
            QVERIFY2(pAction, r.text);
            QCOMPARE(pAction->text(), QString::fromUtf8(r.text));
            QCOMPARE(pAction->shortcut(), r.key);
            QCOMPARE(pAction->isCheckable(), r.checkable);
            // Each action needs an object name, so it can also be found by name as the pause
            // action is below.
            QVERIFY(!pAction->objectName().isEmpty());
        }
        // The F2 action is not among the menu rows but must still be found with its F2 shortcut.
        QAction* pF2 = FindTastinoAction(&frame, ID_ACCEL_F2);
        QVERIFY(pF2);
        QCOMPARE(pF2->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(frame.findChild<QAction*>(QStringLiteral("actionTypingPause")));
    }
};

QTEST_MAIN(TestTastinoStrings)
#include "tst_tastinostrings.moc"
