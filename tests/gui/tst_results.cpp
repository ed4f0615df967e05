// The result sheet: opened by F10 during a lesson, from the pause dialog (also before the first
// key), from the end page and at the end of a text file; its seven pages; sorting by header clicks;
// the progress page and the export of every stored try.

#include "app/ResultFigures.h"
#include "app/ResultProgress.h"
#include "app/ui/DlgInfo.h"
#include "app/ui/FrameTT.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/TastinoApp.h"
#include "app/ui/results/PropPageGraphSpeed.h"
#include "app/ui/results/PropPageMainResults.h"
#include "app/ui/results/PropPageProgress.h"
#include "app/ui/results/PropPageResultLists.h"
#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"
#include "TutorTestFixture.h"

#include <QApplication>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QRadioButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Returns the cell's text, or an empty string when the table has no item there, so a comparison
// with an expected character fails instead of dereferencing null.
QString Cell(const CPropPageResultList* pPage, int nRow, int nColumn)
{
    const QTableWidgetItem* pItem = pPage->m_pList->item(nRow, nColumn);
    return pItem ? pItem->text() : QString();
}

// Clicks header item nColumn of a list with a mouse button.
void ClickHeader(CPropPageResultList* pPage, int nColumn, Qt::MouseButton button)
{
    // Clicks go to the header's viewport at the centre of the section: a section at viewport x 100
    // with width 80 is clicked at x 140, at half the header's height.
    QHeaderView* pHeader = pPage->m_pList->horizontalHeader();
    const QPoint pos(pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) / 2,
                     pHeader->height() / 2);
    QTest::mouseClick(pHeader->viewport(), button, Qt::NoModifier, pos);
}

// Builds one stored try with the given completion time, speed and error rate. The duration of 60
// is what the export later writes as 00:01:00.
CDataLessonResults Try(const CTvkDateTime& tm, double fSpeed, double fErrorRate)
{
    CDataLessonResults r;
    r.m_tmLessonCompleted = tm;
    r.m_fTypingSpeed = fSpeed;
    r.m_fErrorRate = fErrorRate;
    r.m_tmspanDuration = 60;
    r.m_strOriginalText = "asdf";
    r.m_nTypedToEnd = 1; // as the lesson flow stores a try typed to its end
    return r;
}

} // namespace

// Each slot drives one shared tutor through a recording modal host that answers dialogs by name
// with the handler members below. initTestCase starts the tutor only once, so the slots run in
// order on the same student and lesson state, and stored tries and recorded dialogs pile up from
// one slot to the next.
class TestResults : public CTutorTestCase
{
    Q_OBJECT
private:
    // When a member is empty, its dialog gets the fallback result in the lambdas registered in
    // StartWithNewStudent: sheets are rejected and the pause dialog is accepted.
    std::function<int(CtvkFrameSheet*)> m_onResults; // "ttwizResults"
    std::function<int(CtvkFrameSheet*)> m_onEnd;     // "ttwizEnd"
    std::function<int(QDialog*)> m_onPause;          // "CDlgInfo"

    // Counts every recorded opening of the result sheet since the host was created, so slots
    // compare counts before and after rather than absolute values.
    int ResultSheets() const { return int(m_pHost->m_arrDialogs.count(QStringLiteral("ttwizResults"))); }

    // Registers a new student who starts the first lesson of a new series.
    void StartWithNewStudent()
    {
        // The old app is destroyed before its host is replaced, so no app keeps running against a
        // host it was not set up with.
        m_pApp.reset();
        m_pHost = std::make_unique<CRecordingModalHost>();
        // The start sheet registers the student "jürgen", whose name later appears in the
        // summary's user info.
        m_pHost->OnDialog(QStringLiteral("ttwizStart"),
                          [](QDialog* p) { return RegisterNewStudent(AsSheet(p), QStringLiteral("jürgen")); });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [](QDialog*) { return int(QDialog::Accepted); });
        // The lambdas look up the members at call time, so a slot only assigns m_onResults,
        // m_onEnd or m_onPause and never re-registers with the host.
        m_pHost->OnDialog(QStringLiteral("ttwizResults"), [this](QDialog* p) {
            return m_onResults ? m_onResults(AsSheet(p)) : int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizEnd"), [this](QDialog* p) {
            return m_onEnd ? m_onEnd(AsSheet(p)) : int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("CDlgInfo"),
                          [this](QDialog* p) { return m_onPause ? m_onPause(p) : int(QDialog::Accepted); });
        // The host is installed before the app exists, so the dialogs InitInstance opens already
        // go through it.
        SetModalHost(m_pHost.get());
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        QVERIFY(m_pApp->InitInstance());
        QVERIFY(Frame()->IsTyping());
    }

    // Types nCount characters, a wrong key before every third one.
    void TypeWithErrors(int nCount)
    {
        // Stops early when the lesson ends before nCount characters are typed.
        for (int i = 0; i < nCount && Frame()->IsTyping(); ++i) {
            const char ch = Data().m_arrTextChars[Data().m_nPosition].m_chChar;
            // A wrong key goes before i = 1, 4, 7, 10, …; twelve characters therefore give four
            // wrong keys, which is what the F10 slot's error count relies on.
            if (i % 3 == 1) {
                m_clock.Advance(150);
                // Sends 'x', or 'q' when 'x' is the expected character, so the extra key is always
                // a mistake.
                SendChar(Editor(), ch == 'x' ? 'q' : 'x');
            }
            // The fake clock makes each keystroke take 180, 200, 220, 240 or 260 ms in turn, so
            // the recorded timings are deterministic.
            m_clock.Advance(180 + 20 * (i % 5));
            SendChar(Editor(), ch);
        }
    }

private slots:
    void initTestCase()
    {
        // The temporary folder must exist before the program folder is prepared inside it.
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
        StartWithNewStudent();
    }
    void cleanupTestCase() { CloseTutor(); }

    void f10DuringALessonOpensSevenPagesAndTheTypingGoesOn()
    {
        TypeWithErrors(12);
        // The position is remembered to check that typing resumes exactly where it stopped when
        // the sheet was opened.
        const int nPos = Data().m_nPosition;
        QStringList captions;
        QList<unsigned> titles;
        SMainResultsFields shown;
        int nTabs = 0;
        QList<QSize> sizes;
        m_onResults = [&](CtvkFrameSheet* pSheet) {
            auto* pTabs = pSheet->findChild<QTabWidget*>();
            // A sheet without a tab widget reports zero tabs, so the count check below fails
            // rather than crashing.
            nTabs = pTabs ? pTabs->count() : 0;
            // Lets the layout settle before the opening size is taken as the reference for every
            // page.
            QApplication::processEvents();
            const QSize opened = pSheet->size();
            for (int i = 0; i < pSheet->GetPageCount(); ++i) {
                captions << pSheet->GetPage(i)->Caption();
                pSheet->SetActivePage(i);
                QApplication::processEvents();
                // No page makes the sheet grow when it is shown ("Verlauf" did).
                sizes << pSheet->size();
            }
            // Removing every size equal to the opening one leaves only pages that resized the
            // sheet; the slot expects none.
            sizes.removeAll(opened);
            shown = PageOf<CPropPageMainResults>(pSheet, 0)->Fields();
            // The fake clock moves 30000 ms while the sheet is open; the next keystroke is later
            // expected to be timed 200 ms, not 30200.
            m_clock.Advance(30000); // the student reads for half a minute
            // Escape rejects the sheet; its result code is handed back to the host.
            QTest::keyClick(pSheet, Qt::Key_Escape);
            return pSheet->result();
        };
        // Opens the sheet through the frame's F10 menu action, the same path the student takes.
        FindTastinoAction(Frame(), ID_RESULTS)->trigger();
        QCOMPARE(ResultSheets(), 1);
        QCOMPARE(nTabs, 7);
        QCOMPARE(sizes, QList<QSize>());
        QCOMPARE(captions, (QStringList{QStringLiteral("Übersicht"), QStringLiteral("Geschwindigkeit der Zeichen"),
                                        QStringLiteral("Fehlerzeichen"),
                                        QStringLiteral("Geschwindigkeit und Fehlerrate der Finger"),
                                        QStringLiteral("Geschwindigkeitsdiagramm"), QStringLiteral("Verlauf"),
                                        QStringLiteral("Tastatur")}));
        // The figures of the typing so far.
        CDataLessonResults results;
        Data().GetLessonResults(results);
        QCOMPARE(QString::fromStdString(shown.m_strTypedStrokes),
                 QString::number(Data().CountTyped().nStrokes));
        QCOMPARE(shown.m_strErrorCount, std::to_string(ErrorStrokeCount(Data())));
        QVERIFY(ErrorStrokeCount(Data()) >= 4);
        // The student's name in brackets, with ü stored as the single Cp1250 byte \xFC.
        QCOMPARE(shown.m_strUserInfo, std::string("[j\xFCrgen]"));
        QVERIFY(!shown.m_bShowTimeLimit);
        // The typing goes on; the half minute in the sheet does not count.
        QVERIFY(Frame()->IsTyping());
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[nPos].m_chChar);
        QCOMPARE(Data().m_nPosition, nPos + 1);
        // The character's time holds only the 200 ms after the sheet was closed.
        QCOMPARE(Data().m_arrTextChars[nPos].m_nTime, 200);
    }

    void pageContentsAfterALessonWithErrors()
    {
        QStringList scrolled;
        m_onResults = [&](CtvkFrameSheet* pSheet) {
            // A fixed size makes the screenshots and the scroll bar check below repeatable.
            pSheet->resize(900, 620);
            auto* pMain = PageOf<CPropPageMainResults>(pSheet, 0);
            // The checks run inside a lambda returning void, because a failing QCOMPARE returns
            // from its enclosing function and the handler itself must still return an int.
            [&] {
                QCOMPARE(pMain->m_pLessonNumberLabel->text(), QStringLiteral("Lektionsnummer:"));
                QCOMPARE(pMain->m_pLessonNumber->text(), QStringLiteral("1"));
                QVERIFY(pMain->m_pSpeed->font().bold());
                QVERIFY(!pMain->m_pDuration->font().bold());
                QVERIFY(pMain->m_pTimeLimit->isHidden());
                // The error list: every row has a character that was mistyped, sorted by rate.
                auto* pErrors = PageOf<CPropPageListErrors>(pSheet, 2);
                pSheet->SetActivePage(2);
                QVERIFY(pErrors->m_pList->rowCount() >= 1);
                // The error list opens sorted by its third column, descending.
                QCOMPARE(pErrors->m_pList->horizontalHeader()->sortIndicatorSection(), 2);
                QCOMPARE(pErrors->m_pList->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
                QVERIFY(pErrors->m_pList->showGrid());
                QCOMPARE(pErrors->m_pList->selectionBehavior(), QAbstractItemView::SelectRows);
                // The numeric column is right-aligned.
                QCOMPARE(pErrors->m_pList->item(0, 3)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
                // The fingers: ten rows.
                QCOMPARE(PageOf<CPropPageListFingers>(pSheet, 3)->m_pList->rowCount(), 10);
                // The chart: three series with their names and colours.
                auto* pGraph = PageOf<CPropPageGraphSpeed>(pSheet, 4);
                const QList<QAbstractSeries*> series = pGraph->m_pChartView->chart()->series();
                QCOMPARE(series.size(), 3);
                QCOMPARE(series[0]->name(), QStringLiteral("Durchschnittsgeschwindigkeit"));
                QCOMPARE(static_cast<QLineSeries*>(series[1])->pen().color(), QColor(0, 20, 250));
                // The third series has exactly as many points as the chart data's third series.
                QCOMPARE(static_cast<QLineSeries*>(series[2])->count(),
                         int(pGraph->Chart().m_arrSeries[2].size()));
                QVERIFY(static_cast<QLineSeries*>(series[0])->count() > 10);
            }();
            // At the sheet's own size no page needs a scroll bar.
            for (int i = 0; i < pSheet->GetPageCount(); ++i) {
                pSheet->SetActivePage(i);
                SaveScreenshot(pSheet, QStringLiteral("results_page%1").arg(i));
                // A page without the scroll area named pageBodyArea counts as scrolled, so each
                // page has to keep that body area.
                auto* pArea = pSheet->GetPage(i)->findChild<QScrollArea*>(QStringLiteral("pageBodyArea"));
                if (!pArea || pArea->verticalScrollBar()->isVisible() || pArea->horizontalScrollBar()->isVisible())
                    scrolled << pSheet->GetPage(i)->Caption();
            }
            return int(QDialog::Rejected);
        };
        // Frame as the student sees it with keyboard, hands and graph.
        m_pApp->m_cUserInfo.m_dataSettings.m_bShowSpeedGraph = 1;
        Frame()->RefreshViews(&m_pApp->m_cUserInfo);
        Frame()->resize(1000, 740);
        TypeWithErrors(10);
        SaveScreenshot(Frame(), QStringLiteral("results_frame"));
        const int nBefore = ResultSheets();
        // Opens the sheet directly rather than through the menu action; it must still be recorded
        // once.
        Frame()->PrepareAndShowResults();
        QCOMPARE(ResultSheets(), nBefore + 1);
        QCOMPARE(scrolled, QStringList());
    }

    void headerClicksSort_data()
    {
        // Each row lists the clicks, then the expected sort column, direction and character in the
        // first row.
        QTest::addColumn<QString>("clicks"); // L or R followed by the column, e.g. "L3 R1"
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("firstCharacter");
        // Without clicks: rate column descending, so B at 30 comes first.
        QTest::newRow("initial") << "" << 2 << false << "B";
        // A left click on the current column turns it ascending; a and c tie at 25 and a comes
        // first by map order.
        QTest::newRow("left on the current toggles") << "L2" << 2 << true << "a";
        QTest::newRow("left twice toggles back") << "L2 L2" << 2 << false << "B";
        QTest::newRow("left on another column ascends") << "L3" << 3 << true << "a";
        QTest::newRow("right keeps descending") << "R3" << 3 << false << "B";
        // The left click makes column 2 ascending, and the right click on column 0 keeps that
        // direction, so B sorts before a and c by character code.
        QTest::newRow("right keeps ascending") << "L2 R0" << 0 << true << "B";
        // The second left click turns the text column descending, putting c first.
        QTest::newRow("text column") << "L0 L0" << 0 << false << "c";
    }
    void headerClicksSort()
    {
        QFETCH(QString, clicks);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QString, firstCharacter);
        // a: 1 error of 4 (25.0), B: 3 of 10 (30.0), c: 3 of 12 (25.0): as integers B first, then a
        // and c in map order; as decimals c and a tie.
        CDataMainFrame data;
        CDataLessonResults results;
        results.m_mapErrorCharacters = {{'a', "x"}, {'B', "xyz"}, {'c', "qqq"}};
        results.m_mapCharacterCount = {{'a', 4}, {'B', 10}, {'c', 12}};
        // The sheet is built on its own with only the error page, outside any tutor.
        CtvkFrameSheet sheet(QStringLiteral("ttwizResultsTest"), 128);
        auto* pPage = new CPropPageListErrors(data, &results, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pPage);
        sheet.Prepare();
        sheet.show();
        // Waits for the window to be exposed so the header has its geometry before the clicks are
        // computed.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Empty parts are skipped, so the "initial" row clicks nothing. The column is the text
        // after the first character, and any first character other than L means the right button.
        for (const QString& click : clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ClickHeader(pPage, click.mid(1).toInt(), click[0] == QLatin1Char('L') ? Qt::LeftButton : Qt::RightButton);
        // The page's own sort state and the header's indicator are both checked, so the two cannot
        // drift apart.
        QCOMPARE(pPage->SortState().m_nColumn, column);
        QCOMPARE(pPage->SortState().m_bAscending, ascending);
        QHeaderView* pHeader = pPage->m_pList->horizontalHeader();
        QCOMPARE(pHeader->sortIndicatorSection(), column);
        QCOMPARE(pHeader->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(Cell(pPage, 0, 0), firstCharacter);
    }

    void pauseBeforeTheFirstKeyOffersTheResults()
    {
        // The answer to message 221 is queued before the call that asks it, so ConfirmEndOfTyping
        // ends the current lesson and returns true.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        // The new lesson starts at position 0, so the pause comes before the first key.
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        QCOMPARE(Data().m_nPosition, 0);
        bool bVisible = false;
        m_onPause = [&](QDialog* p) {
            auto* pDlg = static_cast<CDlgInfo*>(p);
            // Records whether the results button is shown before it is clicked.
            bVisible = !pDlg->m_pResults->isHidden();
            pDlg->m_pResults->click();
            return int(QDialog::Accepted);
        };
        // Without a results handler the sheet is rejected unseen; only the count matters here.
        m_onResults = nullptr;
        const int nBefore = ResultSheets();
        Frame()->OnTypingPause();
        // Cleared so later pauses are accepted without opening the sheet.
        m_onPause = nullptr;
        QVERIFY(bVisible);
        QCOMPARE(ResultSheets(), nBefore + 1);
        // The lesson is still running after the pause and the sheet.
        QVERIFY(Frame()->IsTyping());
    }

    void endPageButtonShowsTheFinishedTryInTheProgress()
    {
        TypeWithErrors(5);
        int nPoints = -1;
        m_onResults = [&](CtvkFrameSheet* pSheet) {
            // The progress page is the sixth page; its point count is the number of stored tries.
            nPoints = int(PageOf<CPropPageProgress>(pSheet, 5)->Points().size());
            return int(QDialog::Rejected);
        };
        // Clicking the end page's results button opens the result sheet from inside the end sheet;
        // the end sheet is then rejected.
        m_onEnd = [](CtvkFrameSheet* pSheet) {
            PageOf<CPropPageLessonEnd>(pSheet, 0)->m_pResults->click();
            return int(QDialog::Rejected);
        };
        const int nBefore = ResultSheets();
        // Queues a Yes for message 160 before the end action asks it.
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(ResultSheets(), nBefore + 1);
        // Every try so far was stored: the cancelled lesson above, and this one.
        QVERIFY(nPoints >= 2);
        m_onEnd = nullptr;
        // F10 after the typing still opens the sheet, with the try's own date and time, not the
        // time F10 was pressed.
        const CDataOneLessonResults& summary = m_pApp->m_cUserInfo.m_arrDataLessons[0].m_arrDataOneLessonResults[0];
        const std::string strTried = summary.m_arrLessonResults.back().m_tmLessonCompleted.FormatGerman();
        // Waits more than a second of real time, so a sheet showing the time F10 was pressed would
        // differ from the stored time.
        QTest::qWait(1100);
        std::string strShown;
        m_onResults = [&](CtvkFrameSheet* pSheet) {
            strShown = PageOf<CPropPageMainResults>(pSheet, 0)->Fields().m_strCompleted;
            return int(QDialog::Rejected);
        };
        FindTastinoAction(Frame(), ID_RESULTS)->trigger();
        QCOMPARE(ResultSheets(), nBefore + 2);
        QCOMPARE(strShown, strTried);
        QVERIFY(strShown != CTvkDateTime::GetCurrentTime().FormatGerman());
    }

    void endOfATextFileOpensTheSheet()
    {
        // The file is written in its own scope so it is closed before the tutor reads it.
        const QString path = m_dir.filePath(QStringLiteral("kurz.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Ein Satz.");
        }
        SMainResultsFields shown;
        QString strLabel;
        bool bTimeLimitShown = false;
        QString strNote;
        m_onResults = [&](CtvkFrameSheet* pSheet) {
            auto* pMain = PageOf<CPropPageMainResults>(pSheet, 0);
            shown = pMain->Fields();
            strLabel = pMain->m_pLessonNumberLabel->text();
            bTimeLimitShown = !pMain->m_pTimeLimit->isHidden();
            strNote = PageOf<CPropPageProgress>(pSheet, 5)->m_pNote->text();
            pSheet->SetActivePage(0);
            SaveScreenshot(pSheet, QStringLiteral("results_textfile"));
            pSheet->SetActivePage(5);
            SaveScreenshot(pSheet, QStringLiteral("results_textfile_progress"));
            return int(QDialog::Rejected);
        };
        // The arguments 12, 100 and "2,5" come back in the summary as time limit 00:12:00, typed
        // percent 100 and error limit 2,5.
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 12, 100,
                              QStringLiteral("2,5"));
        QVERIFY(Frame()->IsTyping());
        const int nBefore = ResultSheets();
        // Types each expected character 250 ms apart until the end of the file ends the lesson and
        // opens the sheet by itself.
        while (Frame()->IsTyping()) {
            m_clock.Advance(250);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        QCOMPARE(ResultSheets(), nBefore + 1);
        // A text file has no lesson number label; the number field shows string 193 instead.
        QVERIFY(strLabel.isEmpty());
        QCOMPARE(QStringFromCp1250(shown.m_strLessonNumber), TvkString(193));
        QVERIFY(bTimeLimitShown);
        QCOMPARE(shown.m_strTimeLimit, std::string("00:12:00"));
        QCOMPARE(shown.m_strErrorLimit, std::string("2,5"));
        QCOMPARE(shown.m_strTypedPercent, std::string("100"));
        QCOMPARE(strNote, TvkString(406));
        // F10 later shows the same typing with its own date and time.
        const SMainResultsFields atTheEnd = shown;
        QTest::qWait(1100);
        FindTastinoAction(Frame(), ID_RESULTS)->trigger();
        QCOMPARE(ResultSheets(), nBefore + 2);
        // The later sheet shows the stored completion time and speed of the finished typing, not
        // values taken when F10 was pressed.
        QCOMPARE(shown.m_strCompleted, atTheEnd.m_strCompleted);
        QCOMPARE(shown.m_strSpeed, atTheEnd.m_strSpeed);
    }

    void summaryWithoutDataLogsAndStaysEmpty()
    {
        const CDataMainFrame data;
        const CDataLessonResults results;
        // With no lesson parameters the constructor logs its failed check and leaves the fields
        // empty.
        CPropPageMainResults page(data, nullptr, &results, nullptr, false, false, nullptr);
        QVERIFY(page.m_pSpeed->text().isEmpty());
        QVERIFY(page.m_pLessonNumber->text().isEmpty());
        // The failed check is expected in the program folder's application log.
        QFile log(Program() + QStringLiteral("/log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(
            "CPropPageMainResults::CPropPageMainResults (m_pcDataLastResults && m_pcLessonParameters) failed"));
    }

    void progressPageAndExport()
    {
        // One student with one series of two lessons: three tries in the first lesson and two in
        // the second, five in all.
        CDataUserInfo user;
        user.m_strUserName = "paula";
        CDataLessons series;
        series.m_strLessonsName = "Grundreihe";
        series.m_arrDataLessonParameters.resize(2);
        series.m_arrDataLessonParameters[0].m_nLessonNumber = 1;
        series.m_arrDataLessonParameters[0].m_nSpeedLimit = 60;
        series.m_arrDataLessonParameters[0].m_nErrorRateLimit = 50;
        series.m_arrDataLessonParameters[1].m_nLessonNumber = 2;
        series.m_arrDataLessonParameters[1].m_nSpeedLimit = 70;
        series.m_arrDataLessonParameters[1].m_nErrorRateLimit = 40;
        series.m_arrDataOneLessonResults.resize(2);
        series.m_arrDataOneLessonResults[0].m_arrLessonResults = {
            Try(CTvkDateTime(2026, 12, 1, 9, 0, 0), 48.0, 0.071), Try(CTvkDateTime(2026, 12, 2, 9, 0, 0), 55.5, 0.052),
            Try(CTvkDateTime(2026, 12, 3, 9, 0, 0), 63.1, 0.031)};
        series.m_arrDataOneLessonResults[1].m_arrLessonResults = {Try(CTvkDateTime(2026, 12, 4, 9, 0, 0), 66.0, 0.045),
                                                                  Try(CTvkDateTime(2026, 12, 5, 9, 0, 0), 74.2, 0.02)};
        user.m_arrDataLessons = {series};
        user.m_nSelectedDataLessonsIndex = 0;

        CtvkFrameSheet sheet(QStringLiteral("ttwizResultsProgress"), 128);
        auto* pPage = new CPropPageProgress(&user, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pPage);
        sheet.Prepare();
        sheet.show();
        sheet.resize(900, 620);
        // One point per try across both lessons.
        QCOMPARE(int(pPage->Points().size()), 5);
        QVERIFY(pPage->m_pChartView);
        const QList<QAbstractSeries*> series4 = pPage->m_pChartView->chart()->series();
        // Four series, each with one value for all five tries.
        QCOMPARE(series4.size(), 4);
        for (QAbstractSeries* p : series4)
            QCOMPARE(static_cast<QLineSeries*>(p)->count(), 5);
        QCOMPARE(static_cast<QLineSeries*>(series4[1])->at(4).y(), 70.0); // the second lesson's limit
        // The note gives the number of tries and the dates of the first and last one.
        QVERIFY(pPage->m_pNote->text().contains(QStringLiteral("5 (01.12.2026 – 05.12.2026)")));
        SaveScreenshot(&sheet, QStringLiteral("results_progress"));

        // The export through the button with a chosen path.
        const QString path = m_dir.filePath(QStringLiteral("export/versuche.csv"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("export")));
        QString strProposal;
        // Replaces the file dialog: it receives the proposed path and returns the chosen one.
        pPage->m_fnChoosePath = [&](QWidget*, const QString& strOffered) {
            strProposal = strOffered;
            return path;
        };
        pPage->m_pExport->click();
        // The proposal is built from the student's name followed by _Versuche.csv.
        QVERIFY(strProposal.endsWith(QStringLiteral("paula_Versuche.csv")));
        {
            // A name with path characters still proposes a file right in the home folder.
            const std::string strName = user.m_strUserName;
            // The name contains ".." and slashes; returning an empty path cancels, so nothing is
            // written.
            user.m_strUserName = "../pa/ula";
            pPage->m_fnChoosePath = [&](QWidget*, const QString& strOffered) {
                strProposal = strOffered;
                return QString();
            };
            pPage->m_pExport->click();
            QCOMPARE(QFileInfo(strProposal).absolutePath(), QDir::home().absolutePath());
            // The real name and the chooser are restored before the file is checked.
            user.m_strUserName = strName;
            pPage->m_fnChoosePath = [&](QWidget*, const QString&) { return path; };
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The written file equals the text ResultsCsv builds for the same student.
        QCOMPARE(bytes.toStdString(), ResultsCsv(user));
        // The last try: 74.2 is written with a decimal comma, the error rate 0.02 as 2,00, and the
        // line ends in CR LF.
        QVERIFY(bytes.contains("Grundreihe;2;Lektion;05.12.2026;09:00:00;00:01:00;4;74,2;2,00;ja\r\n"));
        QVERIFY(pPage->m_pExportState->text().contains(QStringLiteral("versuche.csv")));

        // A failed write: message 410 with the path, the earlier file stays as it was.
        const int nMessages = m_pHost->m_arrMessages.size();
        // Exporting into a folder that does not exist fails, and the folder is not created.
        QVERIFY(!pPage->ExportTo(m_dir.filePath(QStringLiteral("fehlt/versuche.csv"))));
        QCOMPARE(m_pHost->m_arrMessages.size(), nMessages + 1);
        QCOMPARE(m_pHost->m_arrMessages.last().m_nId, 410u);
        QVERIFY(m_pHost->m_arrMessages.last().m_strText.contains(QStringLiteral("fehlt")));
        QVERIFY(!QDir(m_dir.filePath(QStringLiteral("fehlt"))).exists());
        // The cancelled choice writes nothing.
        pPage->m_fnChoosePath = [](QWidget*, const QString&) { return QString(); };
        pPage->m_pExport->click();
        QCOMPARE(m_pHost->m_arrMessages.size(), nMessages + 1);

        // A series without tries shows its note.
        user.m_arrDataLessons[0].m_arrDataOneLessonResults.clear();
        CPropPageProgress empty(&user, nullptr);
        QVERIFY(!empty.m_pChartView);
        QCOMPARE(empty.m_pNote->text(), TvkString(407));
    }
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
