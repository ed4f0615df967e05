// Practising the weak keys: the "Schwächen üben" button and menu entry on a new student (off,
// with its note) and on a student with tries (a practice lesson that never completes the
// lesson), and the "Tastatur" page of the result sheet with its tinted keys for the shipped
// sets.

#include "app/PracticeLesson.h"
#include "app/WeaknessFigures.h"
#include "app/ui/FrameTT.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/PropPageLessonStart.h"
#include "app/ui/results/PropPageKeyboard.h"
#include "lessons/LessonGenerator.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/KeyboardLayout.h"

#include "TutorTestFixture.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>

namespace {

// Tries in which every character of strChars is typed nPerTry times at 200 ms; chWeak is
// missed in half of its places, chSlow takes 600 ms, chRare only appears in the first try.
void AddTries(CDataLessons& series, int nTries, const std::string& strChars, char chWeak, char chSlow, char chRare,
              int nPerTry = 4)
{
    // The tries are booked on the series' selected lesson; the results array is grown to hold that
    // index, so a selected index of 8 on an array of 3 entries grows it to 9.
    const int32_t nLesson = series.m_nSelectedLessonIndex;
    if (static_cast<int32_t>(series.m_arrDataOneLessonResults.size()) < nLesson + 1)
        series.m_arrDataOneLessonResults.resize(static_cast<size_t>(nLesson) + 1);
    CDataOneLessonResults& summary = series.m_arrDataOneLessonResults[static_cast<size_t>(nLesson)];
    for (int t = 0; t < nTries; ++t) {
        CDataLessonResults r;
        // Each try gets its own completion time: the day goes up every 20 tries and the minute is
        // t % 20, so try 21 falls one day after try 1, at the same minute.
        r.m_tmLessonCompleted = CTvkDateTime(2026, 12, 1 + t / 20, 9, t % 20, 0);
        // The count of chWeak places runs across the whole try, not per round of k, so the miss
        // pattern keeps going over the rounds.
        int nMissed = 0;
        for (int k = 0; k < nPerTry; ++k) {
            for (char ch : strChars) {
                // chRare is typed only in try 0, so over ten tries it has places in just one of
                // them; passing 0, as the start-page test does, skips nothing in a text of
                // printable characters.
                if (ch == chRare && t > 0)
                    continue;
                r.m_strOriginalText += ch;
                // Of every five places of chWeak the first two are missed; with the default four
                // places per try, places 0 and 1 are missed and 2 and 3 are not, which gives the
                // half that the result page later shows as 50,0 %.
                const bool bMiss = ch == chWeak && (nMissed++ % 5) < 2;
                r.m_strUserText += bMiss ? '#' : ch;
                if (bMiss)
                    r.m_mapErrorCharacters[ch] += '#';
                // The map adds up the time of each place rather than storing a mean: with four
                // places, chSlow gets 2400 and any other character 800.
                r.m_mapAverageCharacterSpeed[ch] += ch == chSlow ? 600 : 200;
            }
        }
        // Speed and duration are the same in every try, so only the per-character maps set the
        // tries apart.
        r.m_fTypingSpeed = 120;
        r.m_tmspanDuration = 30;
        summary.AddTry(r, nLesson, false, true);
    }
}

// The mean colour of a rectangle of an image.
QColor MeanColor(const QImage& image, const QRect& rect)
{
    long r = 0, g = 0, b = 0, n = 0;
    // A 3-pixel margin is left out on every side and the rest is clipped to the image, so a 40×30
    // key rectangle is averaged over 34×24 pixels.
    const QRect area = rect.adjusted(3, 3, -3, -3) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    // An empty area, such as a rectangle at most 6 pixels wide or outside the image, gives an
    // invalid QColor instead of a division by zero.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

// QtTest runs the slots in the order they are declared, on one shared tutor: the first slot
// creates the student and the app, and each later slot starts from the typing state the one before
// it left.
class TestWeakness : public CTutorTestCase
{
    Q_OBJECT
private:
    // Each test sets these handlers for the time it runs and clears them afterwards; while one is
    // empty, the start page is accepted and the end page rejected (see initTestCase).
    std::function<int(CtvkFrameSheet*)> m_onStart; // "ttwizStartTyping"
    std::function<int(CtvkFrameSheet*)> m_onEnd;   // "ttwizEnd"

    // Needs m_pApp, which the first test creates; it is the user's first lesson series.
    CDataLessons& Series() { return m_pApp->m_cUserInfo.m_arrDataLessons[0]; }

    // Each keystroke moves the test clock on by 120 ms and sends the character expected at the
    // current position, so every key is right; the loop ends only when an end-page answer stops
    // the typing.
    void TypeAll()
    {
        while (Frame()->IsTyping()) {
            m_clock.Advance(120);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
    }

    const CDataConfigSet* SetNamed(const char* pszFile) const
    {
        const std::string strFile = pszFile;
        for (const CDataConfigSet& set : m_pApp->m_arrConfigSets) {
            const std::string& name = set.m_strFileName;
            // The name matches when it equals the file or ends in it right after a '/' or '\\':
            // "0407.config_set_a" finds ".../0407.config_set_a" but not "num0407.config_set_a".
            if (name == strFile || (name.size() > strFile.size() && name.compare(name.size() - strFile.size(), std::string::npos, strFile) == 0 &&
                                    (name[name.size() - strFile.size() - 1] == '/' || name[name.size() - strFile.size() - 1] == '\\')))
                return &set;
        }
        // No set with that file: the callers check for null.
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
        // The answers are registered by dialog name before any dialog opens; a new student "lena"
        // is registered at the first start.
        m_pHost = std::make_unique<CRecordingModalHost>();
        m_pHost->OnDialog(QStringLiteral("ttwizStart"),
                          [](QDialog* p) { return RegisterNewStudent(AsSheet(p), QStringLiteral("lena")); });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [this](QDialog* p) {
            return m_onStart ? m_onStart(AsSheet(p)) : int(QDialog::Accepted);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizEnd"),
                          [this](QDialog* p) { return m_onEnd ? m_onEnd(AsSheet(p)) : int(QDialog::Rejected); });
        SetModalHost(m_pHost.get());
    }
    void cleanupTestCase() { CloseTutor(); }

    void newStudentSeesTheOfferOffWithItsNote()
    {
        bool bShown = false;
        bool bEnabled = true;
        QString strNote;
        // The handler has to be in place before InitInstance, which opens the first start page of
        // the new student.
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonStart>(pSheet, 0);
            bShown = !pPage->m_pPractice->isHidden();
            bEnabled = pPage->m_pPractice->isEnabled();
            strNote = pPage->m_pPracticeNote->text();
            SaveScreenshot(pSheet, QStringLiteral("practice_offer_off"));
            return int(QDialog::Accepted);
        };
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        QVERIFY(m_pApp->InitInstance());
        QVERIFY(Frame()->IsTyping());
        QVERIFY(bShown);
        QVERIFY(!bEnabled);
        QVERIFY2(strNote.startsWith(QStringLiteral("Noch zu wenig geschrieben")), qPrintable(strNote));
        // The menu entry must be off as well, and its status tip must carry the same note as the
        // start page.
        QAction* pAction = FindTastinoAction(Frame(), ID_PRACTICE_WEAKNESS);
        QVERIFY(pAction);
        QVERIFY(!pAction->isEnabled());
        QCOMPARE(pAction->statusTip(), strNote);
        m_onStart = nullptr;
    }

    void startPageButtonOpensAPracticeLessonThatNeverCompletes()
    {
        // A few lessons on, so there is more than a handful of characters.
        const int32_t nLesson = std::min<int32_t>(8, int32_t(Series().m_arrDataLessonParameters.size()) - 1);
        // Lesson 8, or the last one when the series is shorter, so that enough characters have
        // been taught.
        Series().m_nSelectedLessonIndex = nLesson;
        const std::string taught = TaughtCharacters(Series(), nLesson);
        QVERIFY2(taught.size() >= 6, taught.c_str());
        const char chWeak = taught[1];
        // Twelve tries with the second taught character missed and the third slow; 0 for chRare
        // leaves out no character.
        AddTries(Series(), 12, taught, chWeak, taught[2], 0);
        // The commands are updated so that the menu entry reflects the added tries.
        Frame()->UpdateCommands();
        QVERIFY(FindTastinoAction(Frame(), ID_PRACTICE_WEAKNESS)->isEnabled());

        // The lesson starts anew; on its start page the student picks "Schwächen üben".
        int nStarts = 0;
        QString strPractised;
        bool bOfferOnPracticePage = true;
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonStart>(pSheet, 0);
            if (++nStarts == 1) {
                // If the offer is off, the lesson start is simply accepted; then only one start
                // page comes and the check of nStarts fails instead of the test hanging.
                if (!pPage->m_pPractice->isEnabled())
                    return int(QDialog::Accepted);
                // Clicking the offer ends this start page; the result the click leaves on the
                // sheet is handed back to the host.
                pPage->m_pPractice->click();
                return pSheet->result();
            }
            // The second start page is the practice lesson's: its practised-characters line is
            // recorded and the offer must be hidden there.
            strPractised = pPage->m_pPractised->isHidden() ? QString() : pPage->m_pPractised->text();
            bOfferOnPracticePage = !pPage->m_pPractice->isHidden();
            SaveScreenshot(pSheet, QStringLiteral("practice_start"));
            return int(QDialog::Accepted);
        };
        // Typing from the first test is still running; ConfirmEndOfTyping asks with message 221,
        // which is answered Yes here.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const int32_t nTriesBefore = Series().m_arrDataOneLessonResults[nLesson].m_nTry;
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        QCOMPARE(nStarts, 2);
        QVERIFY(Frame()->IsPracticeTyping());
        QVERIFY(Frame()->IsTyping());
        QVERIFY2(strPractised.startsWith(QStringLiteral("Geübt werden: ")), qPrintable(strPractised));
        QVERIFY(strPractised.contains(QStringFromCp1250(std::string(1, chWeak))));
        QVERIFY(!bOfferOnPracticePage);
        QCOMPARE(Series().m_arrDataOneLessonResults[nLesson].m_nTry, nTriesBefore); // the abandoned start booked nothing
        // The practice text may hold only taught characters and line breaks.
        for (const STextChar& c : Data().m_arrTextChars)
            QVERIFY2(taught.find(c.m_chChar) != std::string::npos || c.m_chChar == '\n', &c.m_chChar);

        // Typed fast and without a fault: still no completed lesson, no next lesson.
        bool bNextEnabled = true;
        bool bPracticeEnabled = false;
        // Rejected closes the end page without starting anything else, so TypeAll returns.
        m_onEnd = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonEnd>(pSheet, 0);
            bNextEnabled = pPage->m_pNextLesson->isEnabled();
            bPracticeEnabled = pPage->m_pPractice->isEnabled();
            SaveScreenshot(pSheet, QStringLiteral("practice_end"));
            return int(QDialog::Rejected);
        };
        TypeAll();
        QVERIFY(!bNextEnabled);
        QVERIFY(bPracticeEnabled);
        const CDataOneLessonResults& summary = Series().m_arrDataOneLessonResults[nLesson];
        // The practice try is booked as one more try, but it leaves the lesson incomplete and the
        // selection unchanged.
        QCOMPARE(summary.m_nTry, nTriesBefore + 1);
        QVERIFY(IsPracticeTry(summary.m_arrLessonResults.back()));
        QCOMPARE(summary.m_bCompleted, 0);
        QCOMPARE(Series().m_nSelectedLessonIndex, nLesson);
        // And so it is on disk.
        CDataUserInfo saved;
        // A fresh user record is loaded from the student's file to check that the practice mark
        // was saved.
        QVERIFY(saved.LoadData(m_pApp->m_cUserInfo.m_strFileName));
        QVERIFY(IsPracticeTry(saved.m_arrDataLessons.at(0).m_arrDataOneLessonResults.at(nLesson).m_arrLessonResults.back()));
        m_onStart = nullptr;
        m_onEnd = nullptr;
    }

    void menuEntryAndEndPageChoiceStartPracticeLessons()
    {
        // Relies on the previous test having ended the typing; the default start answer (Accepted)
        // lets the menu's practice lesson begin.
        QVERIFY(!Frame()->IsTyping());
        FindTastinoAction(Frame(), ID_PRACTICE_WEAKNESS)->trigger();
        QVERIFY(Frame()->IsPracticeTyping());
        QVERIFY(Frame()->IsTyping());
        int nEnds = 0;
        // The first end page chooses another practice lesson and accepts; any later end page would
        // only be rejected.
        m_onEnd = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonEnd>(pSheet, 0);
            if (++nEnds > 1)
                return int(QDialog::Rejected);
            pPage->m_pPractice->setChecked(true);
            pPage->UpdateData(true);
            return int(QDialog::Accepted);
        };
        // Typing stops as soon as the first end page has come, so the next practice lesson is left
        // untyped and is ended through message 221.
        while (nEnds == 0 && Frame()->IsTyping()) {
            m_clock.Advance(120);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        QCOMPARE(nEnds, 1);
        QVERIFY(Frame()->IsPracticeTyping());
        QVERIFY(Frame()->IsTyping()); // the next practice lesson
        m_onEnd = nullptr;
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
    }

    // "Zurück" on a practice lesson's start page before the first key: no end page ("Die Übung
    // ist beendet …"), no try; the student is back where the practice was chosen: the lesson's
    // start page, the end page of the typing before, or the idle window (the menu).
    void backFromAPracticeStartPageReturnsWhereItCameFrom()
    {
        QVERIFY(!Frame()->IsTyping());
        const int32_t nLesson = Series().m_nSelectedLessonIndex;
        // The try count is kept to check that none of the abandoned practice starts books a try.
        const int32_t nTries = Series().m_arrDataOneLessonResults[nLesson].m_nTry;
        QStringList arrStarts; // "lesson" or "practice", as each start page came
        int nEnds = 0;
        QStringList arrEndMessages;
        m_onEnd = [&](CtvkFrameSheet* pSheet) {
            ++nEnds;
            arrEndMessages << PageOf<CPropPageLessonEnd>(pSheet, 0)->m_pMessage->text();
            return int(QDialog::Rejected);
        };
        // 1. From the lesson's start page.
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonStart>(pSheet, 0);
            // The offer button is hidden only on a practice start page, so its hidden state tells
            // the two kinds apart.
            const bool bPractice = pPage->m_pPractice->isHidden();
            arrStarts << (bPractice ? QStringLiteral("practice") : QStringLiteral("lesson"));
            if (arrStarts.size() == 1) {
                pPage->m_pPractice->click();
                return pSheet->result();
            }
            // The second start page (the practice one) is left with Zurück; the third, the
            // lesson's again, is accepted and typing starts.
            return arrStarts.size() == 2 ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        // Lesson, practice, lesson: Zurück led back to the lesson's start page, and no end page
        // came.
        QCOMPARE(arrStarts, (QStringList{QStringLiteral("lesson"), QStringLiteral("practice"), QStringLiteral("lesson")}));
        QCOMPARE(nEnds, 0);
        QVERIFY(Frame()->IsTyping());
        QVERIFY(!Frame()->IsPracticeTyping());

        // 2. From the end page of the lesson: back to that end page.
        arrStarts.clear();
        // Here only practice start pages are expected, and each is left with Zurück.
        m_onStart = [&](CtvkFrameSheet*) {
            arrStarts << QStringLiteral("practice");
            return int(QDialog::Rejected);
        };
        m_onEnd = [&](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonEnd>(pSheet, 0);
            arrEndMessages << pPage->m_pMessage->text();
            // The first end page picks practice; after Zurück on the practice start page the same
            // end page comes again and is rejected.
            if (++nEnds > 1)
                return int(QDialog::Rejected);
            pPage->m_pPractice->setChecked(true);
            pPage->UpdateData(true);
            return int(QDialog::Accepted);
        };
        TypeAll();
        QCOMPARE(arrStarts.size(), 1);
        QCOMPARE(nEnds, 2);
        // The second end page must show the same message as the first, so it is the lesson's end
        // page and not a practice one.
        QCOMPARE(arrEndMessages.value(1), arrEndMessages.value(0)); // the same end page, the lesson's
        QVERIFY(!Frame()->IsTyping());
        // One try more: the typed lesson; the practice that was left at its start page booked
        // none.
        QCOMPARE(Series().m_arrDataOneLessonResults[nLesson].m_nTry, nTries + 1); // only the typed lesson

        // 3. From the menu: back to the idle window, nothing shown.
        nEnds = 0;
        // From the menu, Zurück on the practice start page leads to no end page and no result
        // sheet.
        FindTastinoAction(Frame(), ID_PRACTICE_WEAKNESS)->trigger();
        QCOMPARE(arrStarts.size(), 2);
        QCOMPARE(nEnds, 0);
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(Series().m_arrDataOneLessonResults[nLesson].m_nTry, nTries + 1);
        QVERIFY(!m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizResults")));
        m_onStart = nullptr;
        m_onEnd = nullptr;
    }

    // One row per shipped set, picked by file name, each with its own screenshot name.
    void keyboardPageTintsTheKeys_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shot");
        QTest::newRow("German") << QStringLiteral("0407.config_set_a") << QStringLiteral("results_keyboard_de");
        QTest::newRow("Swiss") << QStringLiteral("0807.config_set_a") << QStringLiteral("results_keyboard_ch");
        QTest::newRow("keypad") << QStringLiteral("num0407.config_set_a") << QStringLiteral("results_keyboard_keypad");
    }
    void keyboardPageTintsTheKeys()
    {
        QFETCH(QString, file);
        QFETCH(QString, shot);
        const CDataConfigSet* pSet = SetNamed(file.toLatin1().constData());
        QVERIFY(pSet);
        CDataUserInfo user;
        CDataLessons series;
        // The series is built from the set alone; the test requires 0 from CreateLessonSeries.
        QCOMPARE(CreateLessonSeries({}, *pSet, 1, 0, series), 0);
        series.m_nSelectedLessonIndex = std::min<int32_t>(5, int32_t(series.m_arrDataLessonParameters.size()) - 1);
        // Spaces and line breaks are removed so that the four characters picked next are ordinary
        // keys.
        std::string taught = TaughtCharacters(series, series.m_nSelectedLessonIndex);
        taught.erase(std::remove_if(taught.begin(), taught.end(), [](char c) { return c == ' ' || c == '\n'; }),
                     taught.end());
        QVERIFY(taught.size() >= 5);
        // The four characters get the four treatments of AddTries: missed, slow, typed only once,
        // and right.
        const char chWeak = taught[0], chSlow = taught[1], chRare = taught[2], chGood = taught[3];
        AddTries(series, 10, taught, chWeak, chSlow, chRare);
        user.m_arrDataLessons.push_back(series);
        user.m_nSelectedDataLessonsIndex = 0;
        // The rfind at position 0 is a prefix test: source texts whose names begin with "num" are
        // shown on the keypad.
        const bool bNumeric = series.m_strSourceTextFileName.rfind("num", 0) == 0;
        const SKeyboardInfo keyboard = KeyboardInfoOf(*pSet);
        const CDataLessonResults& last = series.m_arrDataOneLessonResults.back().m_arrLessonResults.back();

        CtvkFrameSheet sheet(QStringLiteral("ttwizResultsKeyboard"), 128);
        auto* pPage = new CPropPageKeyboard(&user, &last, &keyboard, bNumeric, TvkHeaderPicture(QStringLiteral("Results.jpg")));
        sheet.AddPage(pPage);
        sheet.Prepare();
        sheet.show();
        sheet.resize(900, 700);
        // Pending events are processed so that the page is laid out and painted before its
        // keyboard is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(pPage->AllTries());
        QCOMPARE(pPage->Figures().m_nTries, 10);

        const QImage shown = pPage->m_pKeyboardView->grab().toImage();
        // KeyOf gives -1 for a character without a key; that yields an invalid colour.
        auto colorOf = [&](char ch) {
            const int nKey = pPage->KeyOf(ch);
            return nKey < 0 ? QColor() : MeanColor(shown, pPage->m_pKeyboardView->KeyRectOnWidget(nKey));
        };
        const QColor weak = colorOf(chWeak), slow = colorOf(chSlow), good = colorOf(chGood), rare = colorOf(chRare);
        // The weak and slow keys must be clearly red (red above green by more than 30), the good
        // key green by more than 20, and the rare key grey, with all its channels within 25 of
        // each other.
        QVERIFY2(weak.red() > weak.green() + 30, qPrintable(weak.name()));
        QVERIFY2(slow.red() > slow.green() + 30, qPrintable(slow.name()));
        QVERIFY2(good.green() > good.red() + 20, qPrintable(good.name()));
        QVERIFY2(std::abs(rare.red() - rare.green()) < 25 && std::abs(rare.green() - rare.blue()) < 25,
                 qPrintable(rare.name()));
        SaveScreenshot(&sheet, shot);

        // Hovering shows the figures, a click the trend of the key.
        const QRect weakRect = pPage->m_pKeyboardView->KeyRectOnWidget(pPage->KeyOf(chWeak));
        // A mouse move over the weak key's centre must show its figures: two misses in every four
        // places over ten tries is 20 of 40, hence 50,0 %.
        QMouseEvent move(QEvent::MouseMove, QPointF(weakRect.center()), QPointF(pPage->m_pKeyboardView->mapToGlobal(weakRect.center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pPage->m_pKeyboardView, &move);
        QVERIFY2(pPage->m_pInfo->text().contains(QStringLiteral("Fehlerrate 50,0 %")), qPrintable(pPage->m_pInfo->text()));
        QTest::mouseClick(pPage->m_pKeyboardView, Qt::LeftButton, Qt::NoModifier, weakRect.center());
        // The combo box stores the character as an unsigned byte, so characters above 127 compare
        // as positive numbers.
        QCOMPARE(pPage->m_pTrendChar->currentData().toInt(), int(static_cast<unsigned char>(chWeak)));
        QCOMPARE(pPage->m_pTrendView->chart()->series().size(), 2);

        // This typing alone: too few places for every key.
        pPage->m_pThisTry->click();
        // With only the last try, the page counts one try, has too little data, and shows its note
        // instead.
        QVERIFY(!pPage->AllTries());
        QCOMPARE(pPage->Figures().m_nTries, 1);
        QVERIFY(!pPage->Figures().HasData());
        QVERIFY(!pPage->m_pNote->isHidden());
    }
};

QTEST_MAIN(TestWeakness)
#include "tst_weakness.moc"
