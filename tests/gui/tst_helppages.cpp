/*
 * Checks the help pages shipped in the built program folder. topics_data lists each topic string
 * the program opens, in the form file::/page#anchor. For each topic, topics resolves it with
 * ResolveHelpTopic, opens the page file and looks for the anchor as a name attribute. It then
 * shows the topic with TvkShowHelp while a recording modal host collects message boxes, and
 * expects none. A further case asks for a page that does not exist and expects exactly one
 * message, id 4010, naming the topic.
 */
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "wizard/TvkHelp.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"

#include <QFile>
#include <QTextBrowser>
#include <QtTest>

// The shipped help pages of the built program folder: every topic the tutor opens exists,
// with its anchor, and shows without an error message.
class TestHelpPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetProgramFolder(TASTINO_PROGRAM_DIR); }
    // The program folder is reset to an empty path here, so code run after the tests does not keep
    // using the build folder.
    void cleanupTestCase() { SetProgramFolder(std::string()); }

    void topics_data()
    {
        QTest::addColumn<QString>("topic");
        const char* topics[] = {
            "help_main.chm::/mainframe.html",
            "help_main.chm::/users.html#UserLogin",
            "help_main.chm::/users.html#UserLoginNew",
            "help_main.chm::/lessons.html#LessonType",
            "help_main.chm::/lessons.html#LessonTypeNew",
            "help_main.chm::/lessons.html#SelectLesson",
            "help_main.chm::/textfile.html#SelectTextFile",
            "help_main.chm::/textfile.html#SelectKeyboard",
            "help_main.chm::/textfile.html#SetLessonLimits",
            "help_main.chm::/beforestart.html#LessonStart",
            "help_main.chm::/beforestart.html#LessonStart1",
            "help_main.chm::/typingcompleted.html#LessonEnd",
            "help_main.chm::/typingtheory.html",
            "help_main.chm::/dlgpauseinfo.html",
            "help_main.chm::/keyboardtypes.html",
            "help_main.chm::/results.html#results",
            "help_main.chm::/results.html#listspeed",
            "help_main.chm::/results.html#listerror",
            "help_main.chm::/results.html#listfingers",
            "help_main.chm::/results.html#graphspeed",
            "help_main.chm::/results.html#progress",
            "help_main.chm::/settings.html#EditorWindows",
            "help_main.chm::/settings.html#EditorFontColor",
            "help_main.chm::/settings.html#EditorSound",
            "help_main.chm::/settings.html#EditorMetronom",
            "help_main.chm::/settings.html#EditorErrorMode",
        };
        for (const char* t : topics)
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void topics()
    {
        QFETCH(QString, topic);
        const SHelpTopic resolved = ResolveHelpTopic(topic);
        QFile page(resolved.m_strFile);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(resolved.m_strFile));
        const QString html = QString::fromUtf8(page.readAll());
        // A topic without a # part has an empty anchor, so for it only the page file's presence
        // and readability are checked.
        if (!resolved.m_strAnchor.isEmpty())
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(resolved.m_strAnchor)), qPrintable(topic));

        // The host is installed only around the show call, so any message box is recorded instead
        // of waiting for a user. It is removed before the local host object is destroyed.
        CRecordingModalHost host;
        SetModalHost(&host);
        QVERIFY(TvkShowHelp(nullptr, topic));
        SetModalHost(nullptr);
        QVERIFY(host.m_arrMessages.isEmpty());
        // The help window is looked up after showing. Its text browser must hold rendered text,
        // which an empty or failed load would not give.
        auto* pBrowser = TvkHelpWindow()->findChild<QTextBrowser*>();
        QVERIFY(!pBrowser->toPlainText().isEmpty());
        // Only the lesson-selection topic produces a screenshot. A screenshot for every data row
        // would repeat the same window.
        if (topic.endsWith(QLatin1String("#SelectLesson")))
            SaveScreenshot(TvkHelpWindow(), QStringLiteral("help_lessons"));
    }

    void missingPageGivesMessage4010()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        // TvkShowHelp returns false when the page is missing, and still reports the failure
        // through the host.
        QVERIFY(!TvkShowHelp(nullptr, QStringLiteral("help_main.chm::/nosuchpage.html#x")));
        SetModalHost(nullptr);
        QCOMPARE(host.m_arrMessages.size(), 1);
        QCOMPARE(host.m_arrMessages[0].m_nId, 4010u);
        // The message text must carry the page and anchor as asked, so the user can see which
        // topic failed.
        QVERIFY(host.m_arrMessages[0].m_strText.contains(QStringLiteral("nosuchpage.html#x")));
    }
};

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
