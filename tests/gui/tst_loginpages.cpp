/*
 * Drives the start wizard's log-in and registration pages the way a user would, then checks which
 * page is shown, the state of the widgets, the message ids recorded by the folder's modal host and
 * the records saved to disk. Each test gets a fresh data folder from init(), so it starts with no
 * students, and cleanup() discards that folder again. Register() runs a whole registration and
 * saves the record the way the wizard's end does, so that later tests can set up students before
 * they open a new wizard. Lease lock files, conflict files and planted records are written
 * straight into the students folder to reach the refusal, merge and name-clash paths.
 */
#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonType.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"

#include "resources/tastino/TastinoStrings.h"
#include "common/HostName.h"
#include "data/ConflictMerge.h"
#include "data/UserLoginRules.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"

#include "../shared/ClassroomFixtures.h"

#include "PagesTestFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

// The login pages of the start wizard: registration, log-in with a password, changing and
// deleting a student, and the pages the start wizard goes on with.
class TestLoginPages : public QObject
{
    Q_OBJECT
private:
    // Test data folder with the configuration sets, the modal host that records messages, and the
    // program path; it is created anew for each test and destroyed after it.
    std::unique_ptr<CPagesTestFolder> m_pFolder;

    // Registers a student through the start wizard and saves the record as the wizard's end
    // does; returns the record.
    CDataUserInfo Register(const QString& strName, const QString& strPassword, const QString& strCity = QString())
    {
        // Stays empty unless the wizard is accepted; callers can check the file name to tell a
        // saved record from one that was never saved.
        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        // Loads the records saved so far, so the start page knows the students registered by
        // earlier calls.
        LoadArrayDataUserInfo(heads);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        // Selecting "new" before OnNext routes the login page to the user-data page instead of
        // checking an existing log-in.
        pWizard->m_pUserLogin->m_pRadioNew->click();
        pWizard->m_pUserLogin->OnNext();
        CPropPageUserLoginNew* pData = pWizard->m_pUserLoginNew;
        pData->m_pEditUserName->setText(strName);
        // An empty password turns on the no-password box, and both password edits get the same
        // text so the confirmation check passes.
        pData->m_pCheckNoPassword->setChecked(strPassword.isEmpty());
        pData->m_pEditPassword->setText(strPassword);
        pData->m_pEditConfirmation->setText(strPassword);
        pData->m_pEditCity->setText(strCity);
        // The OnNext calls go straight through user data, the new-series page and lesson
        // selection, taking each page's defaults.
        pData->OnNext();
        pWizard->m_pLessonTypeNew->OnNext();
        pWizard->m_pSelectLesson->OnNext();
        // If any page refuses, for example because the name is taken, the unsaved record is
        // returned as it is.
        if (pWizard->Sheet().result() != QDialog::Accepted)
            return record;
        // Appends the chosen series to the record before saving, as the wizard's end does.
        ApplyLessonChoice(record, pWizard->SelectedLesson());
        record.SaveData();
        return record;
    }

private slots:
    void init()
    {
        m_pFolder = std::make_unique<CPagesTestFolder>();
        QVERIFY(m_pFolder->Init());
    }
    void cleanup() { m_pFolder.reset(); }

    void registerNewStudentAndLogInAgain()
    {
        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        QCOMPARE(LoadArrayDataUserInfo(heads), 0);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CtvkFrameSheet& sheet = pWizard->Sheet();
        CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;

        // Without students the page starts in registration mode.
        QCOMPARE(sheet.GetActiveIndex(), 0);
        QCOMPARE(pLogin->m_nMode, 1);
        QVERIFY(!pLogin->m_pRadioExisting->isEnabled());
        QVERIFY(pLogin->m_pRadioNew->isChecked());
        QVERIFY(!pLogin->m_pComboName->isEnabled());
        QVERIFY(!pLogin->m_pButtonChange->isEnabled());
        SaveScreenshot(&sheet, QStringLiteral("login_registration"));

        // Next on the login page moves to page 1, the user-data page, and marks the record as a
        // new student.
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        QCOMPARE(sheet.GetActiveIndex(), 1);
        QCOMPARE(record.m_bNewStudent, 1);
        CPropPageUserLoginNew* pData = pWizard->m_pUserLoginNew;
        QVERIFY(!pData->m_pEditUserName->isReadOnly());
        QVERIFY(!pData->m_pButtonDelete->isEnabled());
        // A new student types the name at once.
        QCOMPARE(pData->focusWidget(), static_cast<QWidget*>(pData->m_pEditUserName));
        // The country list is expected to be long, with more than 100 entries, not just a handful
        // of countries.
        QVERIFY(pData->m_pComboCountry->count() > 100);
        // German names in German order; a record's English name finds its German entry.
        for (const char* pszName : {"Deutschland", "Österreich", "Schweiz", "Vereinigtes Königreich", "Niger", "Nigeria"})
            QVERIFY2(pData->m_pComboCountry->findText(QString::fromUtf8(pszName)) >= 0, pszName);
        // Only German names are listed, so the English name is not found as an entry.
        QCOMPARE(pData->m_pComboCountry->findText(QStringLiteral("Germany")), -1);
        // "Österreich" falls between "Oman" and "Pakistan", so the sort treats Ö like O instead of
        // placing it after Z.
        QVERIFY(pData->m_pComboCountry->findText(QStringLiteral("Oman")) <
                pData->m_pComboCountry->findText(QStringLiteral("Österreich")));
        QVERIFY(pData->m_pComboCountry->findText(QStringLiteral("Österreich")) <
                pData->m_pComboCountry->findText(QStringLiteral("Pakistan")));
        // A name that has no German entry comes back unchanged.
        QCOMPARE(CPropPageUserLoginNew::GermanCountryName(QStringLiteral("Germany")), QStringLiteral("Deutschland"));
        QCOMPARE(CPropPageUserLoginNew::GermanCountryName(QStringLiteral("Atlantis")), QStringLiteral("Atlantis"));

        // Forbidden characters are announced and removed while typing.
        pData->m_pEditUserName->setFocus();
        // The space typed after "an" triggers message 204 and is dropped from the text.
        QTest::keyClicks(pData->m_pEditUserName, QStringLiteral("an"));
        QTest::keyClick(pData->m_pEditUserName, Qt::Key_Space);
        QVERIFY(m_pFolder->m_host.HasMessage(204));
        // The colon is dropped as well, leaving "anna"; two forbidden characters give exactly two
        // recorded messages.
        QTest::keyClicks(pData->m_pEditUserName, QStringLiteral("n:a"));
        QCOMPARE(pData->m_pEditUserName->text(), QStringLiteral("anna"));
        QCOMPARE(m_pFolder->m_host.m_arrMessages.size(), 2);

        // No password: both password edits are disabled.
        QVERIFY(pData->m_pCheckNoPassword->isChecked());
        QVERIFY(!pData->m_pEditPassword->isEnabled());
        pData->m_pCheckNoPassword->click();
        QVERIFY(pData->m_pEditPassword->isEnabled());
        pData->m_pEditPassword->setText(QStringLiteral("geheim"));
        // The confirmation differs from the password only in the letter case of its last letter,
        // and this is rejected, so the comparison is case-sensitive.
        pData->m_pEditConfirmation->setText(QStringLiteral("geheiM"));
        pData->m_pEditFirstName->setText(QStringLiteral("Anna"));
        pData->m_pEditLastName->setText(QStringLiteral("Läng"));
        pData->m_pComboCountry->setCurrentIndex(pData->m_pComboCountry->findText(QStringLiteral("Deutschland")));
        SaveScreenshot(&sheet, QStringLiteral("login_userdata"));
        QTest::mouseClick(pData->NextButton(), Qt::LeftButton);
        // The mismatch produces message 206 and the sheet stays on page 1.
        QVERIFY(m_pFolder->m_host.HasMessage(206));
        QCOMPARE(sheet.GetActiveIndex(), 1);
        pData->m_pEditConfirmation->setText(QStringLiteral("geheim"));
        QTest::mouseClick(pData->NextButton(), Qt::LeftButton);

        // A new student goes straight to the new series.
        QCOMPARE(sheet.GetActiveIndex(), 3);
        QCOMPARE(record.m_bNewLessonSeries, 1);
        QCOMPARE(record.m_strCountry, std::string("Deutschland"));
        // The record keeps text in a single-byte code page, so "ä" is stored as the byte 0xE4.
        QCOMPARE(record.m_strLastName, std::string("L\xE4ng"));
        CPropPageSelectLessonTypeNew* pNew = pWizard->m_pLessonTypeNew;
        // The default keyboard set is the German one, level index 1 with description 304, and
        // frequency order is selected.
        const int nGerman = m_pFolder->SetIndexByName("Deutsch (Deutschland)");
        QVERIFY(nGerman >= 0);
        QCOMPARE(SelectedConfigSet(pNew->m_ctrlKeyboardType, m_pFolder->m_arrSets), nGerman);
        QCOMPARE(pNew->m_pComboLevel->currentIndex(), 1);
        QCOMPARE(pNew->m_pEditLevelDescription->toPlainText(), TvkString(304));
        QVERIFY(pNew->m_pRadioFrequency->isChecked());
        QCOMPARE(pNew->m_pEditSetDescription->toPlainText(),
                 QStringFromCp1250(m_pFolder->m_arrSets[nGerman].m_strDescription));
        // Changing the level rewrites the description at once: index 0 shows text 303, and index 1
        // is then restored for the rest of the test.
        pNew->m_pComboLevel->setCurrentIndex(0);
        QCOMPARE(pNew->m_pEditLevelDescription->toPlainText(), TvkString(303));
        pNew->m_pComboLevel->setCurrentIndex(1);
        SaveScreenshot(&sheet, QStringLiteral("lesson_new_series"));
        QTest::mouseClick(pNew->NextButton(), Qt::LeftButton);

        // The new series offers its first lesson.
        QCOMPARE(sheet.GetActiveIndex(), 4);
        // Moving on builds the series from the chosen set; at level 1 its name is the set name
        // followed by " - Standard".
        QVERIFY(record.m_dataLessons.m_arrDataLessonParameters.size() > 5);
        QCOMPARE(record.m_dataLessons.m_strLessonsName,
                 m_pFolder->m_arrSets[nGerman].m_strName + " - Standard");
        CPropPageSelectLesson* pLesson = pWizard->m_pSelectLesson;
        // A new series offers only its first lesson, and the button reads as going to the next
        // level rather than finishing.
        QCOMPARE(pLesson->m_pListLessons->rowCount(), 1);
        QCOMPARE(pLesson->NextButton()->text(), QStringLiteral("&Nächste Ebene"));
        SaveScreenshot(&sheet, QStringLiteral("lesson_list_new"));
        QTest::mouseClick(pLesson->NextButton(), Qt::LeftButton);
        // The last page accepts the sheet; a choice of 0 for both the series type and the lesson
        // means the new series and its first lesson.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(pWizard->LessonTypeChoice(), 0);
        QCOMPARE(pWizard->SelectedLesson(), 0);

        // The wizard's end appends the series and saves.
        QVERIFY(ApplyLessonChoice(record, pWizard->SelectedLesson()));
        QVERIFY(record.SaveData());
        // The first wizard is destroyed before the second one is built from the reloaded records.
        pWizard.reset();

        // Log in again.
        CDataUserInfo again;
        heads.clear();
        // Exactly one record is on disk now: the student saved above.
        QCOMPARE(LoadArrayDataUserInfo(heads), 1);
        pWizard = CLessonWizard::CreateWizardStart(again, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        pLogin = pWizard->m_pUserLogin;
        QCOMPARE(pLogin->m_nMode, 0);
        QVERIFY(pLogin->m_pRadioExisting->isChecked());
        // The single student is preselected, and the full name is made from the first and last
        // name.
        QCOMPARE(pLogin->m_pComboName->currentText(), QStringLiteral("anna"));
        QCOMPARE(pLogin->m_pEditFullName->text(), QStringLiteral("Anna Läng"));
        QVERIFY(pLogin->m_pEditLastLogin->text().startsWith(QStringLiteral("Letzte Anmeldung: ")));
        QVERIFY(!pLogin->m_pEditPassword->isReadOnly());
        QVERIFY(pLogin->m_pButtonChange->isEnabled());
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("login_existing"));

        // A wrong password produces message 211 and keeps the sheet on page 0.
        pLogin->m_pEditPassword->setText(QStringLiteral("falsch"));
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(211));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);
        pLogin->m_pEditPassword->setText(QStringLiteral("geheim"));
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        // A student who already has a series lands on page 2, the series choice, instead of page
        // 3.
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        // The loaded record holds the one saved series and the password that was typed.
        QCOMPARE(again.m_arrDataLessons.size(), size_t(1));
        QCOMPARE(again.m_strPassword, std::string("geheim"));

        // The series list preselects the series in use; its information.
        CPropPageSelectLessonType* pType = pWizard->m_pLessonType;
        QCOMPARE(pType->m_ctrlNameOfLessons->count(), 1);
        QCOMPARE(pType->m_ctrlNameOfLessons->currentIndex(), 0);
        // Carriage returns are stripped and the text trimmed, so the check depends only on the two
        // expected lines: text 138 and text 140 filled in with "0".
        QCOMPARE(pType->m_pEditInfo->toPlainText().remove(QLatin1Char('\r')).trimmed(),
                 TvkString(138) + QStringLiteral("\n") + TvkStringFormat(140, QStringLiteral("0")));
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("lesson_type"));

        // The same series again: message 144 and the page stays.
        pType->m_pRadioNew->click();
        QTest::mouseClick(pType->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 3);
        QTest::mouseClick(pWizard->m_pLessonTypeNew->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(144));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 3);
        // Another level is a new series.
        pWizard->m_pLessonTypeNew->m_pComboLevel->setCurrentIndex(2);
        QTest::mouseClick(pWizard->m_pLessonTypeNew->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 4);
        QCOMPARE(again.m_dataLessons.m_nLessonLevel, 2);

        // Back along the visited pages, then the existing series.
        QTest::mouseClick(pWizard->m_pSelectLesson->BackButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 3);
        QTest::mouseClick(pWizard->m_pLessonTypeNew->BackButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        // Picking the existing series skips page 3; the record then points at series 0 and its
        // stored level 1 replaces the level 2 chosen before.
        pType->m_pRadioExisting->click();
        QTest::mouseClick(pType->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 4);
        QCOMPARE(again.m_bNewLessonSeries, 0);
        QCOMPARE(again.m_nSelectedDataLessonsIndex, 0);
        QCOMPARE(again.m_dataLessons.m_nLessonLevel, 1);
    }

    void lastSavedStudentAndCaseInsensitiveName()
    {
        // Three students, one of them without a password, are registered in an order that differs
        // from both the alphabetical order and the preselection.
        Register(QStringLiteral("zora"), QStringLiteral("pw1"));
        QTest::qWait(1100); // a later modification time for the second student
        Register(QStringLiteral("bert"), QString());
        Register(QStringLiteral("anna"), QStringLiteral("pw2"));

        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        QCOMPARE(LoadArrayDataUserInfo(heads), 3);
        // Make bert the one saved last, whatever the order of the files.
        for (CDataUserInfo& head : heads)
            if (head.m_strUserName == "bert") {
                // The modification time decides which student is preselected, and the last log-in
                // time is shown; setting them apart proves which field each one uses.
                head.m_tmLastModification = CTvkDateTime(2030, 1, 1, 0, 0, 0);
                head.m_tmLastLogin = CTvkDateTime(2029, 12, 31, 8, 15, 0);
            }
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;
        // The name list is sorted, so the student registered last comes first.
        QCOMPARE(pLogin->m_pComboName->itemText(0), QStringLiteral("anna"));
        // The preselected student is the one with the latest modification time, not the first in
        // the list.
        QCOMPARE(pLogin->m_pComboName->currentText(), QStringLiteral("bert"));
        // The last log-in, not the last save.
        QCOMPARE(pLogin->m_pEditLastLogin->text(), QStringLiteral("Letzte Anmeldung: 31.12.2029 08:15:00"));
        QVERIFY(pLogin->m_pEditPassword->isReadOnly()); // bert has no password

        // Typing a name in other letter case selects the item as stored.
        pLogin->m_pComboName->lineEdit()->clear();
        pLogin->m_pComboName->lineEdit()->setFocus();
        // A partial name matches no student, so Change stays disabled and no full name is shown.
        QTest::keyClicks(pLogin->m_pComboName->lineEdit(), QStringLiteral("ZOR"));
        QVERIFY(!pLogin->m_pButtonChange->isEnabled());
        QVERIFY(pLogin->m_pEditFullName->text().isEmpty());
        // Once "ZORA" is complete it matches a stored name regardless of letter case, the stored
        // spelling replaces the typed one, and the password edit unlocks because that student has
        // a password.
        QTest::keyClicks(pLogin->m_pComboName->lineEdit(), QStringLiteral("A"));
        QCOMPARE(pLogin->m_pComboName->currentText(), QStringLiteral("zora"));
        QVERIFY(!pLogin->m_pEditPassword->isReadOnly());
        QVERIFY(pLogin->m_pButtonChange->isEnabled());

        // An unknown name: message 212.
        pLogin->m_pComboName->setEditText(QStringLiteral("niemand"));
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(212));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);
    }

    // A student logged in elsewhere: the refusal says from when the log-in can be taken over; on
    // this computer with its program ended, the question names that reason.
    void loginHeldElsewhereSaysWhenAndWhy()
    {
        // Registered without a password, so a log-in attempt needs nothing typed and can only be
        // stopped by the lease.
        const CDataUserInfo anna = Register(QStringLiteral("anna"), QString());
        QVERIFY(!anna.m_strFileName.empty());
        // The lock file sits beside the student file, and its path is derived from the record's
        // data file path.
        const std::string lock = CStudentLease::LockPathFor(GetDataFilePath("students", anna.m_strFileName));
        const std::time_t tNow = std::time(nullptr);
        // Overwrites the lock file with one holder whose lease began and was last refreshed a
        // minute ago; the token is simply the host joined with the pid.
        auto writeLease = [&](const std::string& strHost, int64_t nPid, const std::string& strStarted) {
            SStudentLeaseHolder h;
            h.m_strHost = strHost;
            h.m_nPid = nPid;
            h.m_tSince = h.m_tRefreshed = tNow - 60;
            h.m_strToken = strHost + std::to_string(nPid);
            h.m_strStarted = strStarted;
            std::ofstream(lock, std::ios::trunc) << CStudentLease::FormatLease(h);
        };
        // Each attempt builds a new wizard from the reloaded records and returns the page it ends
        // on; 0 means the log-in was refused.
        auto tryLogIn = [&] {
            CDataUserInfo record;
            std::vector<CDataUserInfo> heads;
            LoadArrayDataUserInfo(heads);
            auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
            ShowWizard(*pWizard);
            CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;
            pLogin->m_pComboName->setCurrentIndex(pLogin->m_pComboName->findText(QStringLiteral("anna")));
            // setCurrentIndex does not emit activated, so the signal is raised by hand to make the
            // page load the selected student as a user choice would.
            emit pLogin->m_pComboName->activated(pLogin->m_pComboName->currentIndex());
            QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
            return pWizard->Sheet().GetActiveIndex();
        };
        // Returns the text of the first recorded message with that id, or an empty string if none
        // was recorded.
        auto text = [&](unsigned nId) {
            for (const auto& m : m_pFolder->m_host.m_arrMessages)
                if (m.m_nId == nId)
                    return m.m_strText;
            return QString();
        };

        // A holder on another host with a different boot marker is treated as live, so the log-in
        // is refused.
        writeLease("PC-02", 4242, "another-boot:1");
        QCOMPARE(tryLogIn(), 0);
        // The expected take-over time is the refresh time plus five minutes plus one more minute:
        // (tNow - 60) + 300 + 60 = tNow + 300.
        const QString strFrom = QString::fromStdString(FormatLeaseSince(tNow - 60 + 5 * 60 + 60, tNow));
        QVERIFY2(text(kMessageLoggedInElsewhere).contains(QStringLiteral("an Rechner PC-02")), qPrintable(text(4210)));
        QVERIFY2(text(kMessageLoggedInElsewhere).contains(QStringLiteral("5 Minuten")), qPrintable(text(4210)));
        QVERIFY2(text(kMessageLoggedInElsewhere).contains(QStringLiteral("hier ab ") + strFrom), qPrintable(text(4210)));
        {
            // The refusal text is shown in a real message box only to save a screenshot of it; the
            // box closes at the end of the block.
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Tastino"), text(kMessageLoggedInElsewhere));
            box.show();
            SaveScreenshot(&box, QStringLiteral("login_elsewhere"));
        }

        // The start marker of this process supplies the boot part of the lease; without it an
        // "ended holder on this computer" cannot be built.
        const std::string started = CStudentLease::ProcessStart(::getpid());
        if (started.empty())
            QSKIP("this system does not tell when a process started");
        // The child exits at once and the parent reaps it, leaving a pid whose process has ended.
        const pid_t ended = fork();
        QVERIFY(ended >= 0);
        if (ended == 0)
            _exit(0);
        int status = 0;
        waitpid(ended, &status, 0);
        // Same host and same boot as this process but an ended pid: the page sees the holder as an
        // ended program here and asks whether to take over.
        writeLease(LocalHostName(), ended, CStudentLease::BootOf(started) + ":1");
        // Answering No keeps the lease, so the attempt still stays on page 0.
        m_pFolder->m_host.AnswerMessage(kMessageTakeOverEnded, QMessageBox::No);
        QCOMPARE(tryLogIn(), 0);
        // Only the ended-program question is asked, not the stale-lease one, and its text names
        // that reason.
        QVERIFY(!m_pFolder->m_host.HasMessage(kMessageTakeOverStale));
        QVERIFY2(text(kMessageTakeOverEnded).contains(QStringLiteral("das Programm, das die Anmeldung hatte, ist beendet")),
                 qPrintable(text(kMessageTakeOverEnded)));
    }

    // A record planted with Anna's log-in name and a password of its own: the page refuses both
    // names' records with the message that sends her to the teacher, and takes no lease.
    void nameTwoRecordsCarryIsRefused()
    {
        Register(QStringLiteral("anna"), QStringLiteral("geheim"));
        // A second file with its own file name but the same log-in name and another password gives
        // the name two records.
        CDataUserInfo decoy;
        decoy.m_strUserName = "anna";
        decoy.SetPassword("x");
        decoy.m_strFileName = "anna_Klassenkamerad.student_a";
        QVERIFY(decoy.SaveData().Ok());

        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        QCOMPARE(LoadArrayDataUserInfo(heads), 2);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;
        // Each record's password is tried in turn; both are refused, so matching either password
        // is not enough.
        for (const QString& strPassword : {QStringLiteral("x"), QStringLiteral("geheim")}) {
            // A fresh host clears the recorded messages, so the checks below see only this
            // attempt.
            m_pFolder->m_host = CRecordingModalHost();
            pLogin->m_pComboName->setEditText(QStringLiteral("anna"));
            // The password edit may be read-only for the selected entry; it is forced writable so
            // the password can be typed.
            pLogin->m_pEditPassword->setReadOnly(false);
            pLogin->m_pEditPassword->setText(strPassword);
            QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
            QVERIFY(m_pFolder->m_host.HasMessage(kMessageNameNotUnique));
            QVERIFY(m_pFolder->m_host.m_arrMessages.last().m_strText.contains(QStringLiteral("Lehrkraft")));
            QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);
            // The refused log-in leaves the wizard's record unfilled.
            QVERIFY(record.m_strUserName.empty());
        }
        // No lock file in the students folder shows that no lease was taken for either record.
        QCOMPARE(QDir(m_pFolder->Program() + QStringLiteral("/students"))
                     .entryList({QStringLiteral("*.lock")}, QDir::Files)
                     .size(),
                 0);
    }

    // Tries another computer kept beside the record: the log-in asks, "Ja" merges them.
    void loginOffersToMergeKeptTries()
    {
        const CDataUserInfo registered = Register(QStringLiteral("anna"), QStringLiteral("geheim"));
        CDataUserInfo kept;
        // Loads a second copy of the saved record to act as the copy kept on the other computer.
        QVERIFY(kept.LoadData(registered.m_strFileName));
        const int nBefore = CountTries(kept);
        // Makes sure the first series has a results slot before one numbered try is added, so the
        // kept copy holds exactly one try more than the stored record.
        if (kept.m_arrDataLessons[0].m_arrDataOneLessonResults.empty())
            kept.m_arrDataLessons[0].m_arrDataOneLessonResults.resize(1);
        kept.m_arrDataLessons[0].m_arrDataOneLessonResults[0].AddTry(classroom_fixtures::MakeNumberedTry(1), 0, false,
                                                                     true);
        std::vector<unsigned char> bytes;
        QVERIFY(WriteRecordBytes(kept, bytes));
        // The conflict file name joins the record file name with the host "PC-02" and a time
        // stamp; the merge question is expected to name that host.
        const std::string strConflict = registered.m_strFileName + ".PC-02.20261012_101500.conflict_a";
        CDataStore store;
        QVERIFY(store.WriteFile(GetDataFilePath("students", strConflict), bytes).Ok());

        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        QCOMPARE(LoadArrayDataUserInfo(heads), 1);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;
        m_pFolder->m_host = CRecordingModalHost();
        // Yes is queued as the answer to the merge question before Next is clicked, because the
        // question is asked during the log-in.
        m_pFolder->m_host.AnswerMessage(kMessageMergeKeptTries, QMessageBox::Yes);
        pLogin->m_pComboName->setEditText(QStringLiteral("anna"));
        pLogin->m_pEditPassword->setText(QStringLiteral("geheim"));
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(kMessageMergeKeptTries));
        QVERIFY(m_pFolder->m_host.m_arrMessages.first().m_strText.contains(QStringLiteral("PC-02")));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        // After the merge both the logged-in record and the file on disk hold the extra try.
        QCOMPARE(CountTries(record), nBefore + 1);
        CDataUserInfo stored;
        QVERIFY(stored.LoadData(registered.m_strFileName));
        QCOMPARE(CountTries(stored), nBefore + 1);
        // The merge removes the conflict file it took the tries from.
        QVERIFY(ConflictFilesOf(registered.m_strFileName).empty());
        // The successful log-in took a lease; releasing it keeps the lock from outliving the test.
        ReleaseStudentLeases();
    }

    void changeAndDeleteStudent()
    {
        const CDataUserInfo anna = Register(QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("Bern"));
        Register(QStringLiteral("bert"), QString());
        QVERIFY(!anna.m_strFileName.empty());

        CDataUserInfo record;
        std::vector<CDataUserInfo> heads;
        QCOMPARE(LoadArrayDataUserInfo(heads), 2);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CPropPageUserLogin* pLogin = pWizard->m_pUserLogin;
        pLogin->m_pComboName->setCurrentIndex(pLogin->m_pComboName->findText(QStringLiteral("anna")));
        // Selecting the student the way a user does and typing the password lets Change open that
        // student's user data.
        emit pLogin->m_pComboName->activated(pLogin->m_pComboName->currentIndex());
        pLogin->m_pEditPassword->setText(QStringLiteral("pw"));
        QTest::mouseClick(pLogin->m_pButtonChange, Qt::LeftButton);

        // The user data of an existing student: name read-only, delete allowed.
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
        CPropPageUserLoginNew* pData = pWizard->m_pUserLoginNew;
        QVERIFY(pData->m_pEditUserName->isReadOnly());
        QVERIFY(pData->m_pButtonDelete->isEnabled());
        QCOMPARE(pData->m_pEditCity->text(), QStringLiteral("Bern"));
        QCOMPARE(pData->m_pComboCountry->currentIndex(), -1); // no country given, none chosen
        // The confirmation is prefilled with the stored password, so saving without touching the
        // password edits passes the check.
        QCOMPARE(pData->m_pEditConfirmation->text(), QStringLiteral("pw"));
        QVERIFY(!pData->m_pCheckNoPassword->isChecked());
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("login_userdata_existing"));
        pData->m_pEditCity->setText(QStringLiteral("Zürich"));
        // Saving moves on to page 2 and keeps the new city in the single-byte code page ("ü" as
        // 0xFC); the country stays empty and the password still matches.
        QTest::mouseClick(pData->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        QCOMPARE(record.m_strCity, std::string("Z\xFCrich"));
        QVERIFY(record.m_strCountry.empty());
        QVERIFY(record.CheckPassword("pw"));

        // Delete, answered No and then Yes.
        QTest::mouseClick(pWizard->m_pLessonType->BackButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
        // Answering No to message 137 leaves the head list untouched.
        m_pFolder->m_host.AnswerMessage(137, QMessageBox::No);
        QTest::mouseClick(pData->m_pButtonDelete, Qt::LeftButton);
        QCOMPARE(heads.size(), size_t(2));
        // With Yes the student is removed from the same head list the wizard was given, and the
        // sheet returns to page 0.
        m_pFolder->m_host.AnswerMessage(137, QMessageBox::Yes);
        QTest::mouseClick(pData->m_pButtonDelete, Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);
        QCOMPARE(heads.size(), size_t(1));
        QCOMPARE(heads[0].m_strUserName, std::string("bert"));
        // Deleting removes the student file but leaves a copy ending in ".bck_a" beside it.
        const QString strFile = m_pFolder->Program() + QStringLiteral("/students/") + QString::fromStdString(anna.m_strFileName);
        QVERIFY(!QFile::exists(strFile));
        QVERIFY(QFile::exists(strFile + QStringLiteral(".bck_a")));
        QCOMPARE(pLogin->m_pComboName->count(), 1);

        // A new student may not take bert's name.
        pLogin->m_pRadioNew->click();
        QTest::mouseClick(pLogin->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
        QVERIFY(pData->m_pEditUserName->text().isEmpty());
        // The short name "ab" is refused with message 205.
        pData->m_pEditUserName->setText(QStringLiteral("ab"));
        QTest::mouseClick(pData->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(205));
        // A name that another student already has is refused with message 207, and the sheet stays
        // on page 1.
        pData->m_pEditUserName->setText(QStringLiteral("bert"));
        QTest::mouseClick(pData->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(207));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
    }
};

// Builds the test program's main function, which creates the application object and runs every
// private slot as a test, calling init and cleanup around each one.
QTEST_MAIN(TestLoginPages)
#include "tst_loginpages.moc"
