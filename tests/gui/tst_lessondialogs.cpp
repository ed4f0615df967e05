/*
 * Drives the dialogs shown around a typing session: the two start pages for a lesson or a text
 * file, the end page and the pause dialog. LessonInfo and TextFileInfo build the SLessonStartInfo
 * records the start pages read. Their strings hold Windows-1250 bytes, and the tests check that
 * the pages show them as Unicode text with a comma as the decimal mark. initTestCase sends
 * QSettings and the program folder into a temporary directory and clears header pictures before
 * any page asks for one. Modal runs go through a CRecordingModalHost wherever a dialog must finish
 * without a user.
 */
#include "app/LessonStartInfo.h"
#include "app/ui/DlgInfo.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/PropPageLessonStart.h"
#include "app/ui/TypingKeyCatcher.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/StaticColor.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

SLessonStartInfo LessonInfo()
{
    SLessonStartInfo info;
    // m_bLesson set to 1 selects the lesson form: the start page shows the lesson number and hides
    // the time limit, as startPagesOfALesson checks.
    info.m_bLesson = 1;
    info.m_nLessonNumber = 7;
    info.m_fErrorRateLimit = 2.5;
    info.m_nSpeedLimit = 120;
    info.m_nTotalStrokes = 812;
    info.m_nAllowedErrorStrokes = 20;
    info.m_strLessonsName = "Deutsch - Standard";
    info.m_strLessonDescription = "Neue Tasten: \xE4 \xF6 \xFC"; // Windows-1250 umlauts
    info.m_strStudentName = "Anna M\xFCller [anna]";
    // The newline-separated words show on the details page joined by spaces, with a trailing one:
    // "Haus Mäuse falsch ".
    info.m_strErrorWords = "Haus\nM\xE4use\nfalsch\n";
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the details page shows as 01:02:05.
    info.m_nSecondsSpent = 3725;
    return info;
}

SLessonStartInfo TextFileInfo()
{
    SLessonStartInfo info;
    // m_bLesson 0 selects the text-file form. The description holds the file path, the lesson
    // number is hidden, and the 30-minute limit shows as 00:30:00.
    info.m_bLesson = 0;
    info.m_strLessonDescription = "/home/anna/texte/brief.txt";
    info.m_fErrorRateLimit = 0.1;
    info.m_nSpeedLimit = 90;
    info.m_nMinuteLimit = 30;
    return info;
}

} // namespace

class TestLessonDialogs : public QObject
{
    Q_OBJECT
private:
    // This directory lives as long as the test object, so the settings and the copied program
    // files outlive every test slot.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Settings written by the pages go into the temporary folder instead of the user's own
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        CopyProgramImages(m_dir.filePath(QStringLiteral("program")));
        // The program folder points at the copied images, so TvkHeaderPicture finds Results.jpg
        // and Break.jpg there.
        SetProgramFolder(m_dir.filePath(QStringLiteral("program")).toStdString());
        // Runs after the folder change and before any page asks TvkHeaderPicture for an image.
        TvkClearHeaderPictures();
    }
    void cleanupTestCase() { SetProgramFolder(std::string()); }

    void startPagesOfALesson()
    {
        SLessonStartInfo info = LessonInfo();
        CtvkFrameSheet sheet(QStringLiteral("ttwizStartTyping"), 128);
        // The pages are created with new and handed to the sheet by AddPage; the test never
        // deletes them itself.
        auto* pStart = new CPropPageLessonStart(&info, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        auto* pDetails = new CPropPageLessonStart1(&info, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pStart);
        sheet.AddPage(pDetails);
        sheet.show();

        QCOMPARE(pStart->TitleLabel()->text(), QStringLiteral("\n   Grundinformationen über die Limits"));
        QCOMPARE(pStart->m_pLessonNumber->text(), QStringLiteral("7"));
        QCOMPARE(pStart->m_pSpeedLimit->text(), QStringLiteral("120"));
        // An error limit of 2.5 shows with a comma as the decimal mark.
        QCOMPARE(pStart->m_pErrorLimit->text(), QStringLiteral("2,5"));
        // The Windows-1250 bytes of LessonInfo come out as the Unicode umlauts.
        QCOMPARE(pStart->m_pDescription->toPlainText(), QStringLiteral("Neue Tasten: ä ö ü"));
        QVERIFY(!pStart->m_pLessonNumber->isHidden());
        QVERIFY(pStart->m_pTimeLimit->isHidden());
        QVERIFY(pStart->m_pTimeLimitLabel->isHidden());
        QVERIFY(pStart->m_pDescription->font().bold());
        // The spy is connected before the click, so the single SettingsRequested emission is
        // counted.
        QSignalSpy settings(pStart, &CPropPageLessonStart::SettingsRequested);
        QTest::mouseClick(pStart->m_pSettings, Qt::LeftButton);
        QCOMPARE(settings.count(), 1);
        SaveScreenshot(&sheet, QStringLiteral("lesson_start"));

        // The second page is shown through the sheet, as a user would reach it, before its fields
        // are read.
        sheet.SetActivePage(1);
        QCOMPARE(pDetails->TitleLabel()->text(), QStringLiteral("\n   Ausführliche Angaben zur Lektion"));
        QCOMPARE(pDetails->m_pTotalStrokes->text(), QStringLiteral("812"));
        QCOMPARE(pDetails->m_pAllowedErrors->text(), QStringLiteral("20"));
        QCOMPARE(pDetails->m_pLessonsName->text(), QStringLiteral("Deutsch - Standard"));
        QCOMPARE(pDetails->m_pTimeSpent->text(), QStringLiteral("01:02:05"));
        QCOMPARE(pDetails->m_pErrorWords->toPlainText(), QStringLiteral("Haus Mäuse falsch "));
        QCOMPARE(pDetails->m_pStudentName->text(), QStringLiteral("Anna Müller [anna]"));
        SaveScreenshot(&sheet, QStringLiteral("lesson_start1"));

        // Tabbed sheet: Enter starts the typing.
        QTest::keyClick(pDetails->m_pErrorWords, Qt::Key_Return);
        // The Return key in the multi-line error-word box does not insert a line; it accepts the
        // sheet.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void startPageOfATextFile()
    {
        SLessonStartInfo info = TextFileInfo();
        CtvkFrameSheet sheet(QStringLiteral("ttwizStartTyping"), 128);
        auto* pStart = new CPropPageLessonStart(&info, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pStart);
        sheet.show();
        QCOMPARE(pStart->m_pTimeLimit->text(), QStringLiteral("00:30:00"));
        QVERIFY(!pStart->m_pTimeLimit->isHidden());
        QVERIFY(pStart->m_pLessonNumber->isHidden());
        QVERIFY(pStart->m_pLessonNumberLabel->isHidden());
        QCOMPARE(pStart->m_pErrorLimit->text(), QStringLiteral("0,1"));
        QCOMPARE(pStart->m_pDescription->toPlainText(), QStringLiteral("/home/anna/texte/brief.txt"));
        SaveScreenshot(&sheet, QStringLiteral("textfile_start"));
        // Escape pressed in the description field reaches the sheet and rejects it.
        QTest::keyClick(pStart->m_pDescription, Qt::Key_Escape);
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
    }

    void errorLimitForms()
    {
        // A whole value gets no decimal part. 0.1 + 0.2 is not exactly 0.3 as a double, yet it
        // must still print as 0,3.
        QCOMPARE(FormatLessonErrorLimit(3), QStringLiteral("3"));
        QCOMPARE(FormatLessonErrorLimit(2.5), QStringLiteral("2,5"));
        QCOMPARE(FormatLessonErrorLimit(0.1 + 0.2), QStringLiteral("0,3"));
    }

    void endPage_data()
    {
        QTest::addColumn<bool>("met");
        QTest::addColumn<uint>("message");
        QTest::addColumn<int>("preselected");
        // Met limits show message 223 and preselect the next lesson (choice 0). Missed limits show
        // 224, disable the next-lesson button and preselect the same lesson (choice 1).
        QTest::newRow("limits met") << true << 223u << 0;
        QTest::newRow("limits missed") << false << 224u << 1;
    }
    void endPage()
    {
        QFETCH(bool, met);
        QFETCH(uint, message);
        QFETCH(int, preselected);
        CtvkFrameSheet sheet(QStringLiteral("ttwizEnd"), 128);
        auto* pEnd = new CPropPageLessonEnd(met, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pEnd);
        // Wizard mode is set before showing; the label of the Next button is checked below.
        sheet.SetWizardMode(true);
        sheet.show();
        QCOMPARE(pEnd->TitleLabel()->text(), QStringLiteral("\n   Wie möchten Sie fortfahren?"));
        QCOMPARE(pEnd->m_pMessage->text(), TvkString(message));
        QCOMPARE(pEnd->m_pNextLesson->isEnabled(), met);
        QCOMPARE(pEnd->m_nChoice, preselected);
        // The array is indexed like m_nChoice: 0 is the next lesson, 1 the same and 2 another,
        // which the final check of 2 bears out.
        QRadioButton* radios[] = {pEnd->m_pNextLesson, pEnd->m_pSameLesson, pEnd->m_pOtherLesson};
        QVERIFY(radios[preselected]->isChecked());
        QCOMPARE(pEnd->NextButton()->text(), QStringLiteral("&Nächste Ebene"));
        SaveScreenshot(&sheet, met ? QStringLiteral("lesson_end_met") : QStringLiteral("lesson_end_missed"));

        QSignalSpy results(pEnd, &CPropPageLessonEnd::ResultsRequested);
        QTest::mouseClick(pEnd->m_pResults, Qt::LeftButton);
        QCOMPARE(results.count(), 1);
        QTest::keyClick(pEnd->m_pSameLesson, Qt::Key_F10); // F10 works after the typing too
        QCOMPARE(results.count(), 2);

        // Checking the third button and pressing Next accepts the sheet and stores choice 2.
        pEnd->m_pOtherLesson->setChecked(true);
        QTest::mouseClick(pEnd->NextButton(), Qt::LeftButton);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(pEnd->m_nChoice, 2);
    }

    void pauseDialog_data()
    {
        QTest::addColumn<int>("how"); // 0 Fortfahren, 1 Abschrift beenden, 2 Escape, 3 close
        QTest::addColumn<int>("result");
        QTest::newRow("continue") << 0 << int(QDialog::Accepted);
        QTest::newRow("end") << 1 << int(QDialog::Rejected);
        QTest::newRow("escape") << 2 << int(QDialog::Rejected);
        QTest::newRow("close box") << 3 << int(QDialog::Rejected);
    }
    void pauseDialog()
    {
        QFETCH(int, how);
        QFETCH(int, result);
        // true means there are results to offer, so the Results button must be visible.
        CDlgInfo dlg(true, TvkHeaderPicture(QStringLiteral("Break.jpg")));
        // Set before show, so the check box starts checked. Unchecking it below must write 0 back,
        // whichever way the dialog closes.
        dlg.m_bStopAfter5 = 1;
        dlg.show();
        QVERIFY(dlg.m_pStopAfter5->isChecked());
        // The string resource uses CRLF line ends while the text box holds LF only, so the ends
        // are converted before comparing.
        QCOMPARE(dlg.m_pText->toPlainText(), TvkString(159).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(dlg.m_pTitle->text(), QStringLiteral(" \n   Pause"));
        QVERIFY(!dlg.m_pResults->isHidden());
        if (how == 0)
            SaveScreenshot(&dlg, QStringLiteral("pause_dialog"));
        dlg.m_pStopAfter5->setChecked(false);
        switch (how) {
        case 0:
            QTest::mouseClick(dlg.m_pContinue, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(dlg.m_pEnd, Qt::LeftButton);
            break;
        case 2:
            QTest::keyClick(&dlg, Qt::Key_Escape);
            break;
        default:
            dlg.close();
            break;
        }
        // Every way out hides the dialog. Only Continue accepts it, and the check box value is
        // written back in all four cases.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), result);
        QCOMPARE(dlg.m_bStopAfter5, 0);
    }

    // F10, F8 and F3 work in the pause as in the main window: the results, the settings and the
    // question to end.
    void pauseDialogFunctionKeys()
    {
        // Runs both with and without results. F10 emits ResultsRequested only when results exist,
        // while F8 and F3 emit in both cases.
        for (bool bHasResults : {true, false}) {
            CDlgInfo dlg(bHasResults, TvkHeaderPicture(QStringLiteral("Break.jpg")));
            dlg.show();
            QSignalSpy results(&dlg, &CDlgInfo::ResultsRequested);
            QSignalSpy end(&dlg, &CDlgInfo::EndRequested);
            QSignalSpy settings(&dlg, &CDlgInfo::SettingsRequested);
            QTest::keyClick(dlg.m_pContinue, Qt::Key_F10);
            QTest::keyClick(dlg.m_pContinue, Qt::Key_F8);
            QTest::keyClick(dlg.m_pContinue, Qt::Key_F3);
            QCOMPARE(results.count(), bHasResults ? 1 : 0);
            QCOMPARE(settings.count(), 1);
            QCOMPARE(end.count(), 1);
            QVERIFY(dlg.isVisible()); // the caller decides
        }
    }

    // Keys typed into the pause are meant for the text: the catcher keeps them and closes the
    // dialog with "Fortfahren"; keys that type nothing go on to the dialog.
    void keysTypedIntoThePause_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        // Each row holds the key, the text the event carries, the modifiers, what the catcher must
        // keep, and the dialog result, where -1 means the dialog stayed open.
        QTest::newRow("a letter") << int(Qt::Key_G) << "g" << 0 << "g" << int(QDialog::Accepted);
        QTest::newRow("Space, not the button") << int(Qt::Key_Space) << " " << 0 << " " << int(QDialog::Accepted);
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 0 << "\r" << int(QDialog::Accepted);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << 0 << "\b" << int(QDialog::Accepted);
        QTest::newRow("Tab, not the next button") << int(Qt::Key_Tab) << "\t" << 0 << "\t" << int(QDialog::Accepted);
        QTest::newRow("an umlaut") << int(Qt::Key_unknown) << QStringLiteral("ü") << 0 << QStringLiteral("ü")
                                   << int(QDialog::Accepted);
        // Escape types nothing and ends the pause by rejecting it, not through Continue.
        QTest::newRow("Escape ends") << int(Qt::Key_Escape) << "\x1b" << 0 << QString() << int(QDialog::Rejected);
        // Ctrl+G carries a control character yet types nothing, so the key goes on to the dialog
        // and the result stays -1.
        QTest::newRow("Ctrl+G: nothing") << int(Qt::Key_G) << "\x07" << int(Qt::ControlModifier) << QString() << -1;
        QTest::newRow("F5: nothing") << int(Qt::Key_F5) << QString() << 0 << QString() << -1;
    }
    void keysTypedIntoThePause()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(int, result);
        CDlgInfo dlg(true, TvkHeaderPicture(QStringLiteral("Break.jpg")));
        dlg.m_bStopAfter5 = 1;
        dlg.show();
        dlg.m_pStopAfter5->setChecked(false);
        // -1 marks the dialog as not yet closed, so rows whose key passes to the dialog without
        // effect can expect -1.
        dlg.setResult(-1);
        // The first function picks the windows the catcher watches, here only this dialog. The
        // second runs when a typed key is kept, and continues the dialog.
        CTypingKeyCatcher catcher([&dlg](QWidget* pWindow) { return pWindow == &dlg; },
                                  [&dlg](QWidget*) { dlg.Continue(); });
        // The key goes to the focused child when there is one, as a real key press would.
        QWidget* pTarget = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
        QTest::sendKeyEvent(QTest::Click, pTarget, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(catcher.Typed(), typed);
        QCOMPARE(dlg.result(), result);
        if (result == int(QDialog::Accepted))
            QCOMPARE(dlg.m_bStopAfter5, 0); // "Fortfahren" took the box along
        // What an input method composes there (a dead key and its letter) is kept as well.
        QInputMethodEvent compose(QString(), {});
        compose.setCommitString(QStringLiteral("ê"));
        QCoreApplication::sendEvent(pTarget, &compose);
        // The committed "ê" is added after whatever the key row kept.
        QCOMPARE(catcher.Typed(), typed + QStringLiteral("ê"));
        // Another window's keys are not its business.
        QWidget other;
        QTest::sendKeyEvent(QTest::Click, &other, Qt::Key_unknown, QStringLiteral("q"), Qt::NoModifier);
        QCOMPARE(catcher.Typed(), typed + QStringLiteral("ê"));
    }

    void pauseDialogWithoutResultsThroughTheHost()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        // The host calls this in place of a modal loop for any CDlgInfo. It rejects unless the
        // check box mirrors m_bStopAfter5 and the Results button is hidden for a dialog built
        // without results.
        host.OnDialog(QStringLiteral("CDlgInfo"), [](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgInfo*>(pDialog);
            if (!pDlg->m_pStopAfter5->isChecked() || !pDlg->m_pResults->isHidden())
                return int(QDialog::Rejected);
            pDlg->m_pContinue->click();
            // Clicking Continue sets the result that the handler hands back to DoModal.
            return pDlg->result();
        });
        CDlgInfo dlg(false, TvkHeaderPicture(QStringLiteral("Break.jpg")));
        dlg.m_bStopAfter5 = 1;
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        SetModalHost(nullptr);
        // Unlike in pauseDialog, the box stays checked, so 1 is written back.
        QCOMPARE(dlg.m_bStopAfter5, 1);
        // The host records each dialog it ran by class name; exactly one CDlgInfo ran.
        QCOMPARE(host.m_arrDialogs, QStringList{QStringLiteral("CDlgInfo")});
    }
};

QTEST_MAIN(TestLessonDialogs)
#include "tst_lessondialogs.moc"
