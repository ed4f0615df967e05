/*
 * Checks the practice lesson built from a student's weakest characters in the current series.
 * CurrentSeriesWeakness scores the characters from the stored tries, and PracticeCharacters and
 * PracticeUnavailableNote decide whether there is a practice and what it drills.
 * PreparePracticeStartFromSource turns that into a lesson text that carries the selected lesson's
 * limits. RecordPracticeTry then books a typed practice as an extra try of the selected lesson,
 * marked so that IsPracticeTry and SeriesProgress still tell it apart after SaveData and LoadData.
 * The Student helper builds the record every test starts from, and its number of tries decides
 * whether there is enough data.
 */
#include "../shared/TestFiles.h"

#include "app/DataMainFrame.h"
#include "app/PracticeLesson.h"
#include "app/ResultProgress.h"
#include "data/DataUserInfo.h"

#include <gtest/gtest.h>

namespace {

// A student with one series of two lessons (home row, then k ö ß), at lesson 2, and tries of
// lesson 1 in which ö (taught in lesson 2 here too, for the figures) goes wrong.
CDataUserInfo Student(int nTries)
{
    CDataUserInfo user;
    user.m_strUserName = "anna";
    CDataLessons series;
    series.m_strLessonsName = "Deutsch - Standard";
    series.m_strSourceTextFileName = "0407";
    series.m_dataAbcd.m_strWordSeparators = " .";
    series.m_arrDataLessonParameters.resize(2);
    series.m_arrDataLessonParameters[0].m_nLessonNumber = 1;
    series.m_arrDataLessonParameters[0].m_arrstrNewCharacters = {"a", "s", "d", "f", "j", "l", "e", "r", "Space"};
    series.m_arrDataLessonParameters[1].m_nLessonNumber = 2;
    series.m_arrDataLessonParameters[1].m_arrstrNewCharacters = {"k", "\xF6"};
    series.m_arrDataLessonParameters[1].m_nSpeedLimit = 80;
    series.m_arrDataLessonParameters[1].m_nErrorRateLimit = 50;
    series.m_arrDataLessonParameters[1].m_nLessonMinuteLength = 5;
    // Index 1 selects the second lesson, the one numbered 2, whose limits the prepared practice
    // must copy.
    series.m_nSelectedLessonIndex = 1;
    // Results are kept per lesson, so this array matches the two lesson parameters and the tries
    // go to index 1.
    series.m_arrDataOneLessonResults.resize(2);
    for (int t = 0; t < nTries; ++t) {
        CDataLessonResults r;
        // The minute t gives each try its own completion time.
        r.m_tmLessonCompleted = CTvkDateTime(2026, 1, 2, 10, t, 0);
        r.m_strOriginalText = "fjk\xF6 sadl rek\xF6 ";
        // One mistake per try: the first ö of the original was typed as x, matching the error map
        // entry set below.
        r.m_strUserText = "fjkx sadl rek\xF6 ";
        for (char ch : r.m_strOriginalText)
            r.m_mapAverageCharacterSpeed[ch] += 200;
        r.m_mapErrorCharacters['\xF6'] = "x";
        series.m_arrDataOneLessonResults[1].m_arrLessonResults.push_back(r);
        // m_nTry is kept equal to the number of stored results.
        series.m_arrDataOneLessonResults[1].m_nTry += 1;
    }
    user.m_arrDataLessons.push_back(series);
    user.m_nSelectedDataLessonsIndex = 0;
    return user;
}

// Only some of these words can be typed with the taught characters, and several of them hold ö.
const char* kSource = "der saal rede kalk f\xF6hn l\xF6sen f\xF6rdere kaff leser fels seel \xF6l. kressel jaffa dreh\n";

} // namespace

TEST(PracticeLesson, StartsOnTheWeakestCharactersWithTheLessonsLimits)
{
    const CDataUserInfo user = Student(10);
    // UniformStrokeTable serves as the stroke table for the weakness figures.
    const SWeaknessFigures figures = CurrentSeriesWeakness(user, UniformStrokeTable());
    ASSERT_TRUE(figures.HasData());
    // An empty note means a practice lesson is available.
    EXPECT_EQ(PracticeUnavailableNote(user, figures), "");
    // Every try misses the same character, so it is the single weakest.
    EXPECT_EQ(figures.Weakest(1), "\xF6");

    SLessonPreparation prep;
    std::string practised;
    ASSERT_EQ(PreparePracticeStartFromSource(user, figures, 17, kSource, prep, practised), ELessonPrepareResult::Ok);
    EXPECT_EQ(practised.substr(0, 1), "\xF6");
    EXPECT_EQ(prep.m_info.m_strPractised, PractisedCharactersLine(practised));
    // The line separates the characters with blanks and names the space with a word instead of a
    // blank.
    EXPECT_EQ(PractisedCharactersLine("\xF6k "), "Ge\xFC" "bt werden: \xF6 k Leertaste");
    EXPECT_EQ(prep.m_nSpeedLimit, 80);
    // The lesson's m_nErrorRateLimit of 50 arrives as 5.0, one tenth of the stored value.
    EXPECT_DOUBLE_EQ(prep.m_fErrorLimit, 5.0);
    EXPECT_EQ(prep.m_info.m_nLessonNumber, 2);
    // The text may hold only what lessons 1 and 2 teach, with the lesson entry Space read as the
    // blank.
    EXPECT_EQ(prep.m_strText.find_first_not_of("asdfjlerk\xF6 "), std::string::npos) << prep.m_strText;
    EXPECT_NE(prep.m_strText.find('\xF6'), std::string::npos);
    // The practised line is also part of the lesson description.
    EXPECT_NE(prep.m_info.m_strLessonDescription.find(prep.m_info.m_strPractised), std::string::npos);
}

// Only characters with a real weakness are practised (a score of kPracticeWeaknessFloor, the
// digit 2 of the keyboard picture, or more), weakest first and at most three; a good character
// never pads the list, and with none weak enough there is no practice lesson.
TEST(PracticeLesson, PractisesOnlyCharactersWithARealWeakness)
{
    // One character of a hand-made figure, with its score and whether its data suffices.
    struct Char
    {
        char ch;
        double score;
        bool enough;
    };
    const struct
    {
        const char* name;
        std::vector<Char> chars;
        const char* practised;
    } cases[] = {
        {"space at 0 does not pad e and i", {{'e', 0.6, true}, {' ', 0.0, true}, {'i', 0.35, true}}, "ei"},
        {"the floor itself counts", {{'a', 0.2, true}, {'b', 0.199, true}}, "a"},
        {"three at most, weakest first",
         {{'a', 0.3, true}, {'b', 0.9, true}, {'c', 0.5, true}, {'d', 0.25, true}},
         "bca"},
        {"too little data is never weak", {{'x', 1.0, false}, {'y', 0.21, true}}, "y"},
        {"nothing weak enough", {{'a', 0.19, true}, {' ', 0.0, true}}, ""},
    };
    // Student(10) only supplies a valid series; the weakness figures come from each case.
    const CDataUserInfo user = Student(10);
    for (const auto& c : cases) {
        SWeaknessFigures figures;
        for (const Char& ch : c.chars) {
            SCharWeakness w;
            w.m_ch = ch.ch;
            w.m_fScore = ch.score;
            w.m_bEnoughData = ch.enough;
            figures.m_arrChars.push_back(w);
        }
        // PracticeCharacters alone picks the characters; the same figures then go through the full
        // preparation.
        EXPECT_EQ(PracticeCharacters(figures), c.practised) << c.name;
        SLessonPreparation prep;
        std::string practised;
        const ELessonPrepareResult result = PreparePracticeStartFromSource(user, figures, 3, kSource, prep, practised);
        // An empty expected string marks the case with nothing to practise.
        if (*c.practised) {
            EXPECT_EQ(PracticeUnavailableNote(user, figures), "") << c.name;
            EXPECT_EQ(practised, c.practised) << c.name;
            EXPECT_EQ(prep.m_info.m_strPractised, PractisedCharactersLine(c.practised)) << c.name;
        } else {
            // rfind at position 0 returns 0 only when the note starts with the given text.
            EXPECT_EQ(PracticeUnavailableNote(user, figures).rfind("Keine Schw\xE4" "che zu \xFC" "ben", 0), 0u);
            // With no character to practise, preparation reports GenerationFailed rather than
            // producing an empty lesson.
            EXPECT_EQ(result, ELessonPrepareResult::GenerationFailed);
        }
    }
}

TEST(PracticeLesson, UnavailableWithoutDataOrSeries)
{
    const struct
    {
        const char* name;
        int tries;
        bool textFile;
        const char* noteStart;
    } cases[] = {
        {"new student", 0, false, "Noch zu wenig geschrieben"},
        {"a single short try", 1, false, "Noch zu wenig geschrieben"},
        {"text file", 10, true, "Schw\xE4" "chen \xFC" "ben gibt es"},
    };
    for (const auto& c : cases) {
        // Zero tries or a single try are too little data; ten tries are enough, but a text-file
        // lesson offers no practice.
        CDataUserInfo user = Student(c.tries);
        user.m_bTextFileLesson = c.textFile ? 1 : 0;
        const SWeaknessFigures figures = CurrentSeriesWeakness(user, UniformStrokeTable());
        EXPECT_EQ(PracticeUnavailableNote(user, figures).rfind(c.noteStart, 0), 0u) << c.name;
    }
    CDataUserInfo none;
    // A user without any series still gets a note, never an empty one.
    EXPECT_NE(PracticeUnavailableNote(none, SWeaknessFigures()), "");
    SLessonPreparation prep;
    std::string practised;
    // With no series the index check fails first, before any weakness is looked at.
    EXPECT_EQ(PreparePracticeStartFromSource(none, SWeaknessFigures(), 1, kSource, prep, practised),
              ELessonPrepareResult::BadSeriesIndex);
    // No weak character: nothing to generate.
    const CDataUserInfo fresh = Student(0);
    // A valid series with empty figures passes the index check and fails at generation.
    EXPECT_EQ(PreparePracticeStartFromSource(fresh, SWeaknessFigures(), 1, kSource, prep, practised),
              ELessonPrepareResult::GenerationFailed);
}

TEST(PracticeLesson, TryIsStoredLoadsAgainAndNeverCompletesTheLesson)
{
    // The folder gets log and students so that SaveData can write the record and failures can be
    // logged.
    testfiles::CTestProgramFolder folder("practice", {"log", "students"});
    CDataUserInfo user = Student(3);
    CDataOneLessonResults& summary = user.m_arrDataLessons[0].m_arrDataOneLessonResults[1];
    // The faultless, fast typing below would beat these best values, so their staying unchanged
    // shows that a practice try never updates them.
    summary.m_fBestErrorRate = 0.2;
    summary.m_fBestTypingSpeed = 50;

    // A fast and faultless practice typing of the whole text.
    CDataMainFrame data;
    // Nine characters at 100 ms each make 900 ms in all.
    for (char ch : std::string("fjk\xF6 fjk\xF6")) {
        STextChar tc;
        tc.m_chChar = ch;
        tc.m_nTime = 100;
        data.m_arrTextChars.push_back(tc);
    }
    // Setting the position to the end marks the whole text as typed.
    data.m_nPosition = static_cast<int32_t>(data.m_arrTextChars.size());
    CDataLessonResults results;
    std::string log;
    ASSERT_TRUE(RecordPracticeTry(user, data, results, log));
    EXPECT_TRUE(IsPracticeTry(results));
    // Three stored tries plus the practice give 4.
    EXPECT_EQ(summary.m_nTry, 4);
    EXPECT_EQ(summary.m_bCompleted, 0);
    EXPECT_DOUBLE_EQ(summary.m_fBestErrorRate, 0.2);
    EXPECT_DOUBLE_EQ(summary.m_fBestTypingSpeed, 50);
    EXPECT_EQ(summary.m_tmspanDuration, 0); // 900 ms: no whole second
    // The student stays on the same lesson, because a practice never moves them on.
    EXPECT_EQ(user.m_arrDataLessons[0].m_nSelectedLessonIndex, 1);
    ASSERT_EQ(summary.m_arrLessonResults.size(), 4u);

    // Saved and loaded: the practice try keeps its type, the others stay ordinary tries.
    ASSERT_TRUE(user.SaveData());
    CDataUserInfo back;
    // m_strFileName was set by SaveData, so the same record is read back.
    ASSERT_TRUE(back.LoadData(user.m_strFileName));
    const CDataOneLessonResults& loaded = back.m_arrDataLessons.at(0).m_arrDataOneLessonResults.at(1);
    ASSERT_EQ(loaded.m_arrLessonResults.size(), 4u);
    // The tries built by Student stay ordinary; only index 3 was recorded as practice.
    EXPECT_FALSE(IsPracticeTry(loaded.m_arrLessonResults[0]));
    EXPECT_TRUE(IsPracticeTry(loaded.m_arrLessonResults[3]));
    EXPECT_EQ(loaded.m_arrLessonResults[3].m_strOriginalText, "fjk\xF6 fjk\xF6");
    EXPECT_EQ(loaded.m_bCompleted, 0);

    // The progress page shows it as a practice try that met no limits.
    const std::vector<SProgressPoint> points = SeriesProgress(back.m_arrDataLessons[0]);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(points.back().m_bPractice);
    // A practice try never counts as meeting the limits, even when it is faultless and fast.
    EXPECT_FALSE(points.back().m_bLimitsMet);
    EXPECT_FALSE(points.front().m_bPractice);

    // Wrong indices book nothing.
    CDataUserInfo broken = Student(0);
    // Index 7 is past the two lessons of the series.
    broken.m_arrDataLessons[0].m_nSelectedLessonIndex = 7;
    EXPECT_FALSE(RecordPracticeTry(broken, data, results, log));
    // The failure is reported through the log string, which names the field.
    EXPECT_EQ(log, "wrong m_nSelectedLessonIndex");
}
