/*
 * Walks the lesson selection pages of the start, lesson-change, lesson and text-file wizards built
 * by CLessonWizard. Each test gets a fresh CPagesTestFolder from init. Its keyboard sets feed the
 * wizards, and its recording host answers and records the numbered messages the pages raise.
 * MakeSeries builds a series from the German set with CreateLessonSeries and Tried fills one
 * result summary, so each test can shape a user record before building its wizard. The tests then
 * press Next, Back and page buttons and check the active page, what the record or wizard reports,
 * and which messages appeared.
 */
#include "lessons/LessonGenerator.h"
#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PropPageSelectKeyboard.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonType.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageSelectTextFile.h"
#include "app/ui/pages/PropPageSetLessonLimits.h"
#include "resources/tastino/TastinoStrings.h"

#include "PagesTestFixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

// The lesson selection pages in the lesson-change, lesson and text-file wizards.
class TestLessonPages : public QObject
{
    Q_OBJECT
private:
    // Recreated for every test slot by init and dropped by cleanup, so messages, log lines and
    // files from one test do not reach the next.
    std::unique_ptr<CPagesTestFolder> m_pFolder;

    // A series of the German set, from the middle of the keyboard.
    CDataLessons MakeSeries(int nLevel, int nOrder)
    {
        CDataLessons series;
        const int nSet = m_pFolder->SetIndexByName("Deutsch (Deutschland)");
        // QVERIFY returns from the function it sits in. Inside a lambda it can fail the test while
        // MakeSeries still returns a value.
        [&] { QVERIFY(nSet >= 0); }();
        CreateLessonSeries({}, m_pFolder->m_arrSets[nSet], nLevel, nOrder, series);
        return series;
    }
    static CDataOneLessonResults Tried(int nLesson, int nTries, bool bCompleted, double fBestSpeed)
    {
        CDataOneLessonResults summary;
        summary.m_nLesson = nLesson;
        summary.m_nTry = nTries;
        summary.m_bCompleted = bCompleted;
        summary.m_fBestTypingSpeed = fBestSpeed;
        // Fixed values make the list text known. 0.012 shows as 1,2, 754 seconds show as 00:12:34,
        // and the date shows as 09:05:07 02.03.2006.
        summary.m_fBestErrorRate = 0.012;
        summary.m_tmspanDuration = 754;
        summary.m_tmLastTry = CTvkDateTime(2006, 3, 2, 9, 5, 7);
        return summary;
    }

private slots:
    void init()
    {
        m_pFolder = std::make_unique<CPagesTestFolder>();
        // Init must succeed before any wizard is built from its sets.
        QVERIFY(m_pFolder->Init());
    }
    void cleanup() { m_pFolder.reset(); }

    void lessonChangeWizardJumps()
    {
        CDataUserInfo record;
        // The six pages include the type page 0, the new-series page 1, the lesson list 2 and the
        // text-file page 3, as the jumps below show.
        auto pWizard = CLessonWizard::CreateWizardLessonChange(record, m_pFolder->m_arrSets);
        ShowWizard(*pWizard);
        CPropPageSelectLessonType* pType = pWizard->m_pLessonType;
        QCOMPARE(pWizard->Sheet().GetPageCount(), 6);

        // No series: the first choice gives message 141 and the log line.
        QVERIFY(pType->m_pRadioExisting->isChecked());
        // The record holds no series, so the name list is empty while the existing-series choice
        // is still checked.
        QCOMPARE(pType->m_ctrlNameOfLessons->count(), 0);
        QTest::mouseClick(pType->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(141));
        QCOMPARE(m_pFolder->m_host.m_arrMessages.last().m_icon, QMessageBox::Critical);
        QVERIFY(m_pFolder->Log().contains(
            QStringLiteral("CPropPageSelectLessonType::OnBnClickedNextStep there is not lesson for selection!")));
        // The message keeps the wizard on the type page.
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);

        // Two series, listed by name; the one in use is preselected.
        record.m_arrDataLessons = {MakeSeries(1, 1), MakeSeries(0, 0)};
        record.m_arrDataLessons[0].m_arrDataOneLessonResults = {Tried(0, 3, true, 120), Tried(1, 2, false, 0)};
        record.m_nSelectedDataLessonsIndex = 0;
        pWizard->Sheet().SetActivePage(0);
        QCOMPARE(pType->m_ctrlNameOfLessons->count(), 2);
        // Names are listed sorted, and each item carries its series index as data, so the text
        // order and currentData are checked separately.
        QVERIFY(pType->m_ctrlNameOfLessons->itemText(0) < pType->m_ctrlNameOfLessons->itemText(1));
        QCOMPARE(pType->m_ctrlNameOfLessons->currentData().toInt(), 0);
        // For the series in use, which has results, the info box shows string 139 followed by
        // string 140 filled with 5. Carriage returns are removed before comparing.
        QCOMPARE(pType->m_pEditInfo->toPlainText().remove(QLatin1Char('\r')).trimmed(),
                 TvkString(139) + QStringLiteral("\n") + TvkStringFormat(140, QStringLiteral("5")));
        pType->m_ctrlNameOfLessons->setCurrentIndex(pType->m_ctrlNameOfLessons->findData(1));
        // Series 1 has no results recorded, and its info starts with string 138 instead.
        QVERIFY(pType->m_pEditInfo->toPlainText().startsWith(TvkString(138)));
        QTest::mouseClick(pType->NextButton(), Qt::LeftButton);
        // Next on an existing series goes to the lesson list (page 2). It stores the chosen index
        // and copies that series, whose level is 0, into m_dataLessons.
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        QCOMPARE(record.m_nSelectedDataLessonsIndex, 1);
        QCOMPARE(record.m_dataLessons.m_nLessonLevel, 0);
        // Reset, so the loop below starts from series 0 and can show that it is left alone.
        record.m_nSelectedDataLessonsIndex = 0;

        // Each radio button with the page that Next must reach from it.
        struct { QRadioButton* pRadio; int nPage; } cases[] = {
            {pType->m_pRadioExisting, 2}, {pType->m_pRadioNew, 1}, {pType->m_pRadioTextFile, 3}};
        for (const auto& c : cases) {
            pWizard->Sheet().SetActivePage(0);
            c.pRadio->click();
            QTest::mouseClick(pType->NextButton(), Qt::LeftButton);
            QCOMPARE(pWizard->Sheet().GetActiveIndex(), c.nPage);
        }
        // LessonTypeChoice follows the radio button used last, the text file, as 2.
        QCOMPARE(pWizard->LessonTypeChoice(), 2);
        QCOMPARE(record.m_nSelectedDataLessonsIndex, 0);
        QCOMPARE(record.m_bNewLessonSeries, 1);
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("textfile_page"));
    }

    void lessonListAndSkipping()
    {
        CDataUserInfo record;
        record.m_arrDataLessons = {MakeSeries(1, 0)};
        CDataLessons& series = record.m_arrDataLessons[0];
        const int nLessons = static_cast<int>(series.m_arrDataLessonParameters.size());
        // At least ten lessons are needed to mark eight and still have some left to skip.
        QVERIFY(nLessons >= 10);
        // Lessons 1 to 5 completed, 6 and 7 never tried, 8 tried once without success.
        for (int i = 0; i < 5; ++i)
            series.m_arrDataOneLessonResults.push_back(Tried(i, 2, true, 150.26));
        // Default-constructed entries are lessons never tried. They show 0 tries and "-" for the
        // rates.
        series.m_arrDataOneLessonResults.push_back(CDataOneLessonResults());
        series.m_arrDataOneLessonResults.push_back(CDataOneLessonResults());
        series.m_arrDataOneLessonResults.push_back(Tried(7, 1, false, 0));
        record.m_nSelectedDataLessonsIndex = 0;

        auto pWizard = CLessonWizard::CreateWizardLesson(record);
        QCOMPARE(pWizard->Sheet().windowTitle(), QStringLiteral("Tastino"));
        ShowWizard(*pWizard);
        CPropPageSelectLesson* pPage = pWizard->m_pSelectLesson;
        QTableWidget* pList = pPage->m_pListLessons;
        // Only the eight lessons with a result entry are listed, and the current row is the last
        // of them.
        QCOMPARE(pList->rowCount(), 8);
        QCOMPARE(pList->currentRow(), 7);
        QCOMPARE(pList->horizontalHeaderItem(2)->text(), TvkString(133));
        // The stored error-rate limit is scaled by 0.1 and shown with one decimal and a comma, so
        // a stored 8 would show as 0,8.
        QCOMPARE(pList->item(0, 3)->text(),
                 QString::number(series.m_arrDataLessonParameters[0].m_nErrorRateLimit * 0.1, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
        QCOMPARE(pList->item(0, 4)->text(), QStringLiteral("2"));
        QCOMPARE(pList->item(0, 5)->text(), QStringLiteral("00:12:34"));
        QCOMPARE(pList->item(0, 6)->text(), QStringLiteral("09:05:07 02.03.2006"));
        // 150.26 rounds to one decimal and shows as 150,3.
        QCOMPARE(pList->item(0, 7)->text(), QStringLiteral("150,3"));
        QCOMPARE(pList->item(0, 8)->text(), QStringLiteral("1,2"));
        QCOMPARE(pList->item(5, 4)->text(), QStringLiteral("0"));
        QCOMPARE(pList->item(5, 8)->text(), QStringLiteral("-"));
        QCOMPARE(pList->item(7, 7)->text(), QStringLiteral("-"));
        QVERIFY(!pList->item(0, 1)->text().contains(QLatin1Char('\n')));
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("lesson_list_results"));
        // The headers are not cut: each word fits its column, the wrapped lines fit the height.
        QCoreApplication::processEvents();
        const QFontMetrics fm(pList->horizontalHeader()->font());
        for (int i = 0; i < pList->columnCount(); ++i) {
            const QString header = pList->horizontalHeaderItem(i)->text();
            // Each word must fit its column alone, since the header wraps only at blanks.
            for (const QString& word : header.split(QLatin1Char(' ')))
                QVERIFY2(fm.horizontalAdvance(word) < pList->columnWidth(i), qPrintable(word));
            const QRect wrapped =
                fm.boundingRect(QRect(0, 0, pList->columnWidth(i) - 6, 1000), Qt::TextWordWrap, header);
            QVERIFY2(wrapped.height() < pList->horizontalHeader()->height(), qPrintable(header));
        }
        pList->horizontalScrollBar()->setValue(pList->horizontalScrollBar()->maximum());
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("lesson_list_results_right"));
        pList->horizontalScrollBar()->setValue(0);
        // A sheet as small as a small screen at a scale of 2 leaves it: the list shrinks (it
        // scrolls itself), the page needs no scroll bar and "Lektion überspringen" shows whole.
        QVERIFY(pList->minimumSizeHint().height() < 280);
        pWizard->Sheet().setMinimumSize(0, 0);
        // The minimum size is cleared first, so the sheet can become smaller than its layout would
        // choose.
        pWizard->Sheet().resize(660, 380);
        QCoreApplication::processEvents();
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("lesson_list_small"));
        const QRect skip(pPage->m_pButtonSkip->mapTo(&pWizard->Sheet(), QPoint(0, 0)), pPage->m_pButtonSkip->size());
        const QRect next(pPage->NextButton()->mapTo(&pWizard->Sheet(), QPoint(0, 0)), pPage->NextButton()->size());
        QVERIFY2(pWizard->Sheet().rect().contains(skip), qPrintable(QStringLiteral("%1").arg(skip.bottom())));
        QVERIFY(skip.bottom() < next.top());
        // The whole skip button is visible and not clipped by the page.
        QVERIFY(pPage->m_pButtonSkip->visibleRegion().boundingRect() == pPage->m_pButtonSkip->rect());

        // Skipping: No changes nothing, Yes adds exactly one row, up to the last lesson.
        m_pFolder->m_host.AnswerMessage(147, QMessageBox::No);
        QTest::mouseClick(pPage->m_pButtonSkip, Qt::LeftButton);
        QCOMPARE(pList->rowCount(), 8);
        QTest::mouseClick(pPage->m_pButtonSkip, Qt::LeftButton); // the host answers Yes
        QCOMPARE(pList->rowCount(), 9);
        QCOMPARE(pList->currentRow(), 8);
        // Skipping continues until every lesson is listed, and message 148 must not appear before
        // that.
        while (pList->rowCount() < nLessons)
            QTest::mouseClick(pPage->m_pButtonSkip, Qt::LeftButton);
        QVERIFY(!m_pFolder->m_host.HasMessage(148));
        // One more skip past the last lesson shows 148 and adds no row.
        QTest::mouseClick(pPage->m_pButtonSkip, Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(148));
        QCOMPARE(pList->rowCount(), nLessons);

        // Next without a row: message 145; with one, the wizard ends with it.
        pList->clearSelection();
        // With no row selected, Next raises 145 and the wizard stays open.
        QTest::mouseClick(pPage->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(145));
        QVERIFY(pWizard->Sheet().isVisible());
        pList->selectRow(3);
        // Emitting the double-click signal for row 3 ends the wizard with that lesson.
        emit pList->cellDoubleClicked(3, 0);
        QCOMPARE(pWizard->Sheet().result(), int(QDialog::Accepted));
        QCOMPARE(pWizard->SelectedLesson(), 3);
        // ApplyLessonChoice writes the chosen lesson into the series the record has selected.
        QVERIFY(ApplyLessonChoice(record, pWizard->SelectedLesson()));
        QCOMPARE(record.m_arrDataLessons[0].m_nSelectedLessonIndex, 3);

        // A series without lessons: message 146.
        CDataUserInfo empty;
        // One series with no lesson parameters. Showing the page raises 146 and lists nothing.
        empty.m_arrDataLessons.resize(1);
        empty.m_nSelectedDataLessonsIndex = 0;
        auto pEmpty = CLessonWizard::CreateWizardLesson(empty);
        ShowWizard(*pEmpty);
        QVERIFY(m_pFolder->m_host.HasMessage(146));
        QCOMPARE(pEmpty->m_pSelectLesson->m_pListLessons->rowCount(), 0);
    }

    // Alt plus a letter reaches one button only: no two buttons or labelled fields of a wizard
    // page share a mnemonic.
    void everyPageHasItsOwnMnemonics_data()
    {
        // Rows map to the factories in the switch below: 0 start, 1 lesson change, 2 lesson, 3
        // text file.
        QTest::addColumn<int>("wizard");
        QTest::newRow("start") << 0;
        QTest::newRow("lesson change") << 1;
        QTest::newRow("lesson") << 2;
        QTest::newRow("text file") << 3;
    }
    void everyPageHasItsOwnMnemonics()
    {
        QFETCH(int, wizard);
        CDataUserInfo record;
        record.m_arrDataLessons = {MakeSeries(2, 0)};
        record.m_nSelectedDataLessonsIndex = 0;
        std::vector<CDataUserInfo> heads(1);
        std::unique_ptr<CLessonWizard> pWizard;
        switch (wizard) {
        case 0: pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets); break;
        case 1: pWizard = CLessonWizard::CreateWizardLessonChange(record, m_pFolder->m_arrSets); break;
        case 2: pWizard = CLessonWizard::CreateWizardLesson(record); break;
        default: pWizard = CLessonWizard::CreateFileOpenText(m_pFolder->m_arrSets); break;
        }
        ShowWizard(*pWizard);
        CtvkFrameSheet& sheet = pWizard->Sheet();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
            // SharedMnemonics returns the clashes found on the page, and the failure text names
            // the page index and each clash.
            const QStringList shared = SharedMnemonics(sheet.GetPage(i));
            QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(i) + shared.join(QStringLiteral("; "))));
        }
    }

    void startWizardLessonChoiceEndsTheWizard()
    {
        CDataUserInfo record;
        record.m_arrDataLessons = {MakeSeries(2, 0)};
        record.m_nSelectedDataLessonsIndex = 0;
        // Set to 1 so the check below can show that building the start wizard resets it to 0.
        record.m_bTextFileLesson = 1;
        std::vector<CDataUserInfo> heads(1);
        auto pWizard = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        QCOMPARE(record.m_bTextFileLesson, 0);
        // Eight pages. The type page is at 2, the lesson list at 4 and the text-file, keyboard and
        // limits pages at 5, 6 and 7, as the jumps below show.
        QCOMPARE(pWizard->Sheet().GetPageCount(), 8);
        ShowWizard(*pWizard);
        pWizard->Sheet().SetActivePage(2);
        QTest::mouseClick(pWizard->m_pLessonType->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 4);
        // Next on the lesson list ends the start wizard directly.
        QTest::mouseClick(pWizard->m_pSelectLesson->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().result(), int(QDialog::Accepted));
        QVERIFY(!pWizard->IsTextFile());

        // The text-file choice walks the last three pages; Back retraces the jump.
        const QString strText = m_pFolder->Program() + QStringLiteral("/text/t.txt");
        QFile file(strText);
        // The file is created empty, and the text-file page still accepts it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto pText = CLessonWizard::CreateWizardStart(record, heads, m_pFolder->m_arrSets);
        ShowWizard(*pText);
        pText->Sheet().SetActivePage(2);
        pText->m_pLessonType->m_pRadioTextFile->click();
        QTest::mouseClick(pText->m_pLessonType->NextButton(), Qt::LeftButton);
        QCOMPARE(pText->Sheet().GetActiveIndex(), 5);
        // Back from the text-file page returns to the type page, not to the lesson list that lies
        // between them.
        QTest::mouseClick(pText->m_pTextFile->BackButton(), Qt::LeftButton);
        QCOMPARE(pText->Sheet().GetActiveIndex(), 2);
        QTest::mouseClick(pText->m_pLessonType->NextButton(), Qt::LeftButton);
        pText->m_pTextFile->m_pEditPath->setText(strText);
        QTest::keyClick(pText->m_pTextFile->m_pEditPath, Qt::Key_Return); // Enter acts as Next
        QCOMPARE(pText->Sheet().GetActiveIndex(), 6);
        QTest::mouseClick(pText->m_pKeyboard->NextButton(), Qt::LeftButton);
        QTest::mouseClick(pText->m_pLimits->NextButton(), Qt::LeftButton);
        QCOMPARE(pText->Sheet().result(), int(QDialog::Accepted));
        QVERIFY(pText->IsTextFile());
        QCOMPARE(pText->TextFilePath(), strText);
        // No limits are edited, so the default of 5 minutes comes through.
        QCOMPARE(pText->MinuteLimit(), 5);
    }

    void textFileWizard()
    {
        // The non-ASCII file name checks that the path passes through the dialog and the wizard
        // unchanged.
        const QString strText = m_pFolder->Program() + QStringLiteral("/text/übung.txt");
        {
            QFile file(strText);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Hallo Welt\n");
        }
        auto pWizard = CLessonWizard::CreateFileOpenText(m_pFolder->m_arrSets);
        QCOMPARE(pWizard->Sheet().GetPageCount(), 3);
        ShowWizard(*pWizard);
        CPropPageSelectTextFile* pFile = pWizard->m_pTextFile;

        // Empty or missing file: message 151.
        QTest::mouseClick(pFile->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(151));
        pFile->m_pEditPath->setText(strText + QStringLiteral(".fehlt"));
        QTest::mouseClick(pFile->NextButton(), Qt::LeftButton);
        QCOMPARE(m_pFolder->m_host.m_arrMessages.size(), 2);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 0);

        // The file dialog starts in "text" and fills in the chosen path.
        QString strDialogFolder;
        QStringList arrFilters;
        // The host runs this in place of the real file dialog. It records the start folder and
        // filters and selects the file.
        m_pFolder->m_host.OnDialog(QString::fromLatin1(CPropPageSelectTextFile::kFileDialogName), [&](QDialog* pDialog) {
            auto* pFileDialog = static_cast<QFileDialog*>(pDialog);
            strDialogFolder = pFileDialog->directory().absolutePath();
            arrFilters = pFileDialog->nameFilters();
            pFileDialog->selectFile(strText);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(pFile->m_pButtonChoose, Qt::LeftButton);
        QCOMPARE(strDialogFolder, QDir(m_pFolder->Program() + QStringLiteral("/text")).absolutePath());
        QCOMPARE(arrFilters, (QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("RTF-Dateien (*.rtf)"),
                                          QStringLiteral("Alle Dateien (*)")}));
        QCOMPARE(pFile->m_pEditPath->text(), strText);

        // Blanks around the path are trimmed.
        pFile->m_pEditPath->setText(QStringLiteral("  ") + strText + QStringLiteral(" "));
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("textfile_chosen"));
        QTest::mouseClick(pFile->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
        QCOMPARE(pWizard->TextFilePath(), strText);

        // Keyboard: the German set is preselected, the description follows the choice.
        CPropPageSelectKeyboard* pKeyboard = pWizard->m_pKeyboard;
        // Both German sets have the lesson text "0407": the first in the list is chosen.
        QCOMPARE(pKeyboard->GetSelectedSetIndex(), m_pFolder->SetIndexByName("Deutsch (Deutschland)"));
        const int nSwiss = m_pFolder->SetIndexByName("Deutsch (Schweiz)");
        QVERIFY(nSwiss >= 0);
        pKeyboard->m_ctrlKeyboardType->setCurrentIndex(pKeyboard->m_ctrlKeyboardType->findData(nSwiss));
        // The set's description is stored in Windows-1250 and is converted before comparing.
        QCOMPARE(pKeyboard->m_pEditDescription->toPlainText(),
                 QStringFromCp1250(m_pFolder->m_arrSets[nSwiss].m_strDescription));
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("textfile_keyboard"));
        QTest::mouseClick(pKeyboard->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 2);
        // The wizard reports the set chosen last, not the preselected one.
        QCOMPARE(pWizard->KeyboardSetName(), m_pFolder->m_arrSets[nSwiss].m_strName);

        // Limits: defaults, then values outside the ranges keep the page.
        CPropPageSetLessonLimits* pLimits = pWizard->m_pLimits;
        QCOMPARE(pLimits->m_pEditSpeed->text(), QStringLiteral("120"));
        QCOMPARE(pLimits->m_pEditError->text(), QStringLiteral("0,8"));
        QCOMPARE(pLimits->m_pEditMinutes->text(), QStringLiteral("5"));
        QCOMPARE(pLimits->NextButton()->text(), QStringLiteral("&Nächste Ebene"));
        SaveScreenshot(&pWizard->Sheet(), QStringLiteral("textfile_limits"));
        // Minutes must lie from 1 to 600 and speed from 10 to 1000. An empty speed fails to parse
        // and gives the plain parse message instead.
        struct { const char* pszSpeed; const char* pszMinutes; unsigned nMessage; QString strText; } cases[] = {
            {"120", "0", kIdParseIntRange, QStringLiteral("Geben Sie eine ganze Zahl zwischen 1 und 600 ein.")},
            {"120", "601", kIdParseIntRange, QStringLiteral("Geben Sie eine ganze Zahl zwischen 1 und 600 ein.")},
            {"9", "5", kIdParseIntRange, QStringLiteral("Geben Sie eine ganze Zahl zwischen 10 und 1000 ein.")},
            {"1001", "5", kIdParseIntRange, QStringLiteral("Geben Sie eine ganze Zahl zwischen 10 und 1000 ein.")},
            {"", "5", kIdParseInt, TvkString(kIdParseInt)},
        };
        for (const auto& c : cases) {
            // Messages are cleared for each case, so exactly one can be counted per rejected Next.
            m_pFolder->m_host.m_arrMessages.clear();
            pLimits->m_pEditSpeed->setText(QString::fromLatin1(c.pszSpeed));
            pLimits->m_pEditMinutes->setText(QString::fromLatin1(c.pszMinutes));
            QTest::mouseClick(pLimits->NextButton(), Qt::LeftButton);
            QCOMPARE(m_pFolder->m_host.m_arrMessages.size(), 1);
            QCOMPARE(m_pFolder->m_host.m_arrMessages[0].m_nId, c.nMessage);
            QCOMPARE(m_pFolder->m_host.m_arrMessages[0].m_strText, c.strText);
            QVERIFY(pWizard->Sheet().isVisible());
        }
        // Digits only in the number fields.
        pLimits->m_pEditSpeed->clear();
        // Letters and the minus sign are dropped as they are typed, leaving 250.
        QTest::keyClicks(pLimits->m_pEditSpeed, QStringLiteral("2a5-0"));
        QCOMPARE(pLimits->m_pEditSpeed->text(), QStringLiteral("250"));
        pLimits->m_pEditMinutes->setText(QStringLiteral("10"));
        pLimits->m_pEditError->setText(QStringLiteral("2,5"));
        QTest::mouseClick(pLimits->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().result(), int(QDialog::Accepted));
        QVERIFY(pWizard->IsTextFile());
        QCOMPARE(pWizard->SpeedLimit(), 250);
        QCOMPARE(pWizard->MinuteLimit(), 10);
        // The error limit comes back as the typed text, with its comma.
        QCOMPARE(pWizard->ErrorLimitText(), QStringLiteral("2,5"));
    }

    void noConfigurationSet()
    {
        CDataUserInfo record;
        const std::vector<CDataConfigSet> noSets;
        // No keyboard sets at all are passed to the wizard.
        auto pWizard = CLessonWizard::CreateWizardLessonChange(record, noSets);
        ShowWizard(*pWizard);
        pWizard->m_pLessonType->m_pRadioNew->click();
        QTest::mouseClick(pWizard->m_pLessonType->NextButton(), Qt::LeftButton);
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);
        // Without sets the new-series page cannot choose a keyboard. It shows 143, writes the log
        // line and stays on page 1.
        QTest::mouseClick(pWizard->m_pLessonTypeNew->NextButton(), Qt::LeftButton);
        QVERIFY(m_pFolder->m_host.HasMessage(143));
        QVERIFY(m_pFolder->Log().contains(QStringLiteral("CPropPageSelectLessonTypeNew::OnBnClickedNextStep no keyboard selection")));
        QCOMPARE(pWizard->Sheet().GetActiveIndex(), 1);

        // "Richtige Auswahl?" opens the help on keyboard types; here it is missing: message 4010.
        QTest::mouseClick(pWizard->m_pLessonTypeNew->m_pButtonHelp, Qt::LeftButton);
        // The missing page is reported by name in message 4010.
        QVERIFY(m_pFolder->m_host.HasMessage(4010));
        QVERIFY(m_pFolder->m_host.m_arrMessages.last().m_strText.contains(QStringLiteral("keyboardtypes.html")));
    }
};

QTEST_MAIN(TestLessonPages)
#include "tst_lessonpages.moc"
