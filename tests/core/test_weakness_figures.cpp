/*
 * These tests cover the per-character figures built from a student's tries. ComputeWeakness turns
 * tries, a character list and a stroke table into occurrences, error rates, time per stroke,
 * slowness against the median and a score, and Weakest ranks characters by it. TryOf builds a try
 * with chosen times and evenly spread misses. Pointers passes the tries on in the given order,
 * which decides which tries count as recent. The later tests check the helpers around it: the
 * score formula, a keyboard's stroke table, the trend of one character, the series helpers that
 * gather tries and taught characters, and the mapping of scores to keys, tints and digits.
 */
#include "data/DataLessonResults.h"
#include "app/WeaknessFigures.h"
#include "data/DataKey.h"
#include "data/DataLessons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// A try of strText: every character takes its milliseconds from ms (200 when not listed); of
// the occurrences of a character in missShare that share is mistyped (with 'x'), spread evenly.
CDataLessonResults TryOf(const std::string& strText, const std::map<char, int>& ms = {},
                         const std::map<char, double>& missShare = {}, int nMinute = 0)
{
    CDataLessonResults r;
    // The minute sets the completion time, which SeriesTriesInOrder sorts on.
    r.m_tmLessonCompleted = CTvkDateTime(2026, 1, 1, 10, nMinute, 0);
    r.m_strOriginalText = strText;
    r.m_strUserText = strText;
    // seen counts each character's occurrences so far in this try, so the spread of misses starts
    // again with every try.
    std::map<char, int> seen;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char ch = strText[i];
        const auto itMs = ms.find(ch);
        // Each occurrence adds its time, so the map holds the sum per character: ten 'a' at 200 ms
        // give 2000.
        r.m_mapAverageCharacterSpeed[ch] += itMs == ms.end() ? 200 : itMs->second;
        const auto itMiss = missShare.find(ch);
        const int n = seen[ch]++;
        // Occurrence n (from 0) is missed when floor((n + 1) × share) rises above floor(n ×
        // share). With share 0.3, that happens at n = 3, 6 and 9, three misses in ten; a share of
        // 1.0 misses every occurrence.
        if (itMiss != missShare.end() && static_cast<int>((n + 1) * itMiss->second) > static_cast<int>(n * itMiss->second)) {
            r.m_strUserText[i] = 'x';
            // Every miss appends one 'x', so the error string's length counts the wrong keystrokes
            // of that character.
            r.m_mapErrorCharacters[ch] += 'x';
        }
    }
    return r;
}

std::vector<const CDataLessonResults*> Pointers(const std::vector<CDataLessonResults>& tries)
{
    std::vector<const CDataLessonResults*> out;
    for (const CDataLessonResults& r : tries)
        out.push_back(&r);
    return out;
}

} // namespace

TEST(WeaknessFigures, MissedAndSlowKeysLeadAndRareKeysHaveNoScore)
{
    // Ten tries of the home row and "ö": ö is missed in 30 % of its places, k takes twice the
    // others' time, a few keys go wrong now and then; ß is seen 5 times in all.
    std::vector<CDataLessonResults> tries;
    // Each try has 100 characters: ten of each home-row letter, the umlaut and the blank. The
    // extra character appears only in try 4, five times in all.
    for (int t = 0; t < 10; ++t) {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "asdf jkl\xF6 ";
        if (t == 4)
            text += "\xDF\xDF\xDF\xDF\xDF";
        tries.push_back(TryOf(text, {{'k', 400}}, {{'\xF6', 0.3}, {'a', 0.04}, {'l', 0.02}}, t));
    }
    const SWeaknessFigures f = ComputeWeakness(Pointers(tries), "asdfjkl\xF6\xDF ", UniformStrokeTable());

    const std::string top = f.Weakest(3);
    // The umlaut is missed 30 times in 100 and k runs at twice the median, so both rank in the top
    // three. The rare character has too few occurrences, gets no score and cannot rank.
    EXPECT_NE(top.find('\xF6'), std::string::npos) << top;
    EXPECT_NE(top.find('k'), std::string::npos) << top;
    EXPECT_EQ(top.find('\xDF'), std::string::npos) << top;

    const SCharWeakness* pOe = f.Find('\xF6');
    ASSERT_TRUE(pOe);
    EXPECT_EQ(pOe->m_nOccurrences, 100);
    EXPECT_EQ(pOe->m_nErrors, 30);
    EXPECT_NEAR(pOe->m_fErrorRate, 0.3, 1e-12); // every try misses 3 of 10
    EXPECT_EQ(pOe->m_strTypedInstead, "x");
    const SCharWeakness* pK = f.Find('k');
    ASSERT_TRUE(pK);
    // Every character but k takes 200 ms in one stroke, so the median is 200. k's 400 ms gives
    // slowness 2.0, which alone yields the full score of 1.0.
    EXPECT_DOUBLE_EQ(f.m_fMedianMsPerStroke, 200.0);
    EXPECT_DOUBLE_EQ(pK->m_fSlowness, 2.0);
    EXPECT_DOUBLE_EQ(pK->m_fScore, 1.0);

    const SCharWeakness* pSz = f.Find('\xDF');
    ASSERT_TRUE(pSz);
    EXPECT_EQ(pSz->m_nOccurrences, 5);
    EXPECT_FALSE(pSz->m_bEnoughData);
    EXPECT_EQ(pSz->m_fScore, 0.0);
    EXPECT_TRUE(f.HasData());

    // A character that was never typed is reported without data.
    const SWeaknessFigures g = ComputeWeakness(Pointers(tries), "q", UniformStrokeTable());
    ASSERT_EQ(g.m_arrChars.size(), 1u);
    EXPECT_EQ(g.m_arrChars[0].m_nOccurrences, 0);
    EXPECT_FALSE(g.HasData());
    EXPECT_EQ(g.Weakest(3), "");
}

TEST(WeaknessFigures, ScoreCombinesErrorRateAndSlowness)
{
    const struct
    {
        double errorRate, slowness, score;
    } cases[] = {
        {0.0, 1.0, 0.0},  {0.0, 0.6, 0.0},  {0.12, 1.0, 1.0}, {0.3, 1.0, 1.0},
        {0.0, 2.0, 1.0},  {0.0, 3.0, 1.0},  {0.06, 1.0, 0.5}, {0.06, 1.5, 0.75},
        {0.03, 1.2, 1.0 - 0.75 * 0.8},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WeaknessScore(c.errorRate, c.slowness), c.score, 1e-12) << c.errorRate << " " << c.slowness;
}

TEST(WeaknessFigures, RecentTriesWeighMore)
{
    // a went wrong in the 20 oldest tries, b in the 20 newest: b is the weaker now.
    std::vector<CDataLessonResults> tries;
    // Each try has five a and five b. A share of 0.2 misses the fifth of each five, in tries 0 to
    // 19 for a and tries 20 to 39 for b.
    for (int t = 0; t < 40; ++t)
        tries.push_back(TryOf("aaaaabbbbb", {}, {{t < 20 ? 'a' : 'b', 0.2}}, t));
    const SWeaknessFigures f = ComputeWeakness(Pointers(tries), "ab", UniformStrokeTable());
    // b's misses lie in the newer tries, which weigh more, so b comes before a.
    EXPECT_EQ(f.Weakest(2), "ba");
    // A half-life of 20 tries: the 20 older tries weigh half the newer ones, so the error rates
    // are 0.2 x 1/3 and 0.2 x 2/3 (up to the shape of the decay inside each block).
    EXPECT_NEAR(f.Find('a')->m_fErrorRate, 0.2 / 3, 0.01);
    EXPECT_NEAR(f.Find('b')->m_fErrorRate, 0.4 / 3, 0.01);
    // Exactly: two tries, the older weighs 0.5^(1/20).
    std::vector<CDataLessonResults> two = {TryOf("aaaa", {}, {{'a', 1.0}}, 0), TryOf("aaaa", {}, {}, 1)};
    // The older, fully missed try weighs w = 0.5^(1/20) ≈ 0.966 and the newer clean one weighs 1,
    // so the rate is w / (1 + w) ≈ 0.491.
    const double w = std::pow(0.5, 1.0 / 20);
    EXPECT_NEAR(ComputeWeakness(Pointers(two), "a", UniformStrokeTable(), 1).Find('a')->m_fErrorRate, w / (1 + w),
                1e-12);
}

TEST(WeaknessFigures, StrokesOfShiftAndAltGrCharacters)
{
    CDataKeyboard keyboard;
    CDataKey key;
    key.m_strMainChar = "a";
    key.m_chShiftChar = 'A';
    key.m_chAltChar = '@';
    key.m_chAltShiftChar = '\xE6';
    keyboard.m_arrKeys.push_back(key);
    CDataKey space;
    space.m_strMainChar = "Space";
    keyboard.m_arrKeys.push_back(space);
    // A main character costs one stroke, a shift or AltGr character two, and an AltGr shift
    // character three. The key named Space gives ' ', and characters not on the keyboard count as
    // one.
    const StrokeTable t = StrokeTableOf(keyboard);
    EXPECT_EQ(t['a'], 1);
    EXPECT_EQ(t['A'], 2);
    EXPECT_EQ(t['@'], 2);
    // A character above 127 is looked up by its unsigned byte value.
    EXPECT_EQ(t[0xE6], 3);
    EXPECT_EQ(t[' '], 1);
    EXPECT_EQ(t['z'], 1); // not on the keyboard

    // A capital letter's time is shared by its two strokes.
    std::vector<CDataLessonResults> tries = {TryOf("aA", {{'a', 200}, {'A', 400}})};
    const SWeaknessFigures f = ComputeWeakness(Pointers(tries), "aA", t, 1);
    EXPECT_DOUBLE_EQ(f.Find('A')->m_fMsPerStroke, 200.0);
    EXPECT_EQ(f.Find('A')->m_nStrokes, 2);
    EXPECT_DOUBLE_EQ(f.Find('A')->m_fSlowness, 1.0);
}

TEST(WeaknessFigures, TypedInsteadAndTrendPerTry)
{
    // Two of four places differ from the original, while the error map holds three keystrokes. The
    // expected values take the places for m_nErrors and the distinct wrong characters, in
    // first-seen order, for m_strTypedInstead.
    CDataLessonResults first = TryOf("kkkk", {{'k', 500}}, {}, 0);
    first.m_strUserText = "jkjk";
    first.m_mapErrorCharacters['k'] = "jjl"; // two places, the first had two wrong keystrokes
    CDataLessonResults second = TryOf("kk", {{'k', 250}}, {}, 1);
    CDataLessonResults noK = TryOf("aa", {}, {}, 2);
    const std::vector<const CDataLessonResults*> tries = {&first, &noK, &second};

    // An empty character list reports every character that occurs, with a placed before k even
    // though k occurs first.
    const SWeaknessFigures f = ComputeWeakness(tries, "", UniformStrokeTable(), 1);
    EXPECT_EQ(f.Find('k')->m_strTypedInstead, "jl");
    EXPECT_EQ(f.Find('k')->m_nErrors, 2);
    ASSERT_EQ(f.m_arrChars.size(), 2u); // every character that occurs: a and k
    EXPECT_EQ(f.m_arrChars[0].m_ch, 'a');

    // Only tries containing k get a point, and m_nTry is the try's position in the vector, so noK
    // at position 1 is skipped and second appears as 2. For the first point, 2 of 4 places wrong
    // gives 0.5, and 2000 ms over four occurrences gives 500.
    const std::vector<SCharTrendPoint> trend = CharTrend(tries, 'k', UniformStrokeTable());
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_EQ(trend[0].m_nTry, 0);
    EXPECT_DOUBLE_EQ(trend[0].m_fErrorRate, 0.5);
    EXPECT_DOUBLE_EQ(trend[0].m_fMsPerStroke, 500.0);
    EXPECT_EQ(trend[1].m_nTry, 2);
    EXPECT_DOUBLE_EQ(trend[1].m_fErrorRate, 0.0);
    EXPECT_DOUBLE_EQ(trend[1].m_fMsPerStroke, 250.0);
}

TEST(WeaknessFigures, SeriesUsesTriesOfAllLessonsByDateAndTaughtCharactersOnly)
{
    CDataLessons series;
    series.m_arrDataLessonParameters.resize(3);
    series.m_arrDataLessonParameters[0].m_arrstrNewCharacters = {"f", "j", "Space"};
    series.m_arrDataLessonParameters[1].m_arrstrNewCharacters = {"d", "k"};
    series.m_arrDataLessonParameters[2].m_arrstrNewCharacters = {"s", "l"};
    series.m_nSelectedLessonIndex = 1;
    series.m_arrDataOneLessonResults.resize(2);
    series.m_arrDataOneLessonResults[1].m_arrLessonResults.push_back(TryOf("dk", {}, {}, 5));
    series.m_arrDataOneLessonResults[0].m_arrLessonResults.push_back(TryOf("fj", {}, {}, 1));
    series.m_arrDataOneLessonResults[0].m_arrLessonResults.push_back(TryOf("jf", {}, {}, 9));

    // Tries of all lessons are merged in completion-time order: minutes 1, 5 and 9 give fj, dk,
    // jf, whichever lesson holds them.
    const std::vector<const CDataLessonResults*> tries = SeriesTriesInOrder(series);
    ASSERT_EQ(tries.size(), 3u);
    EXPECT_EQ(tries[0]->m_strOriginalText, "fj");
    EXPECT_EQ(tries[1]->m_strOriginalText, "dk");
    EXPECT_EQ(tries[2]->m_strOriginalText, "jf");
    // The taught characters are the new characters of lessons 0 to the given index, with Space
    // written as a blank; lesson 2's s and l are left out.
    EXPECT_EQ(TaughtCharacters(series, 1), "fj dk");

    // SeriesWeakness reports exactly the characters taught up to the selected lesson, in that
    // order, and counts all three tries.
    const SWeaknessFigures f = SeriesWeakness(series, UniformStrokeTable());
    std::string chars;
    for (const SCharWeakness& c : f.m_arrChars)
        chars += c.m_ch;
    EXPECT_EQ(chars, "fj dk");
    EXPECT_EQ(f.m_nTries, 3);
}

TEST(WeaknessFigures, KeysTakeTheWorstOfTheirCharactersAndTintsFollowTheScore)
{
    CDataKeyboard keyboard;
    for (const char* main : {"a", "s", "Space", "Shift"}) {
        CDataKey key;
        key.m_strMainChar = main;
        if (std::string(main) == "a")
            key.m_chShiftChar = 'A';
        keyboard.m_arrKeys.push_back(key);
    }
    SWeaknessFigures f;
    SCharWeakness a;
    a.m_ch = 'a';
    a.m_bEnoughData = true;
    a.m_fScore = 0.2;
    SCharWeakness capitalA = a;
    capitalA.m_ch = 'A';
    capitalA.m_fScore = 0.9;
    SCharWeakness s;
    s.m_ch = 's'; // seen too rarely
    SCharWeakness space = a;
    space.m_ch = ' ';
    space.m_fScore = 0.0;
    f.m_arrChars = {a, capitalA, s, space};
    // There is one entry per key in keyboard order, holding the main then the shift character and
    // the highest score among them: A's 0.9 outweighs a's 0.2. s has an entry without enough data,
    // so its key is known but lacks data. The Shift key matches no character and is unknown.
    const std::vector<SKeyWeakness> keys = KeyWeakness(keyboard, f);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].m_strChars, "aA");
    EXPECT_DOUBLE_EQ(keys[0].m_fScore, 0.9);
    EXPECT_TRUE(keys[0].m_bEnoughData);
    EXPECT_TRUE(keys[1].m_bKnown);
    EXPECT_FALSE(keys[1].m_bEnoughData);
    EXPECT_EQ(keys[2].m_strChars, " ");
    EXPECT_TRUE(keys[2].m_bEnoughData);
    EXPECT_FALSE(keys[3].m_bKnown);

    // Scores are held between 0 and 1, and the digit is the score times 9 rounded down: 0.5 → 4,
    // 0.9 → 8, 1.7 → 9, −1 → 0. A score of 0.25 gets a blended tint. Without enough data the tint
    // is the no-data colour, but the digit still follows the score.
    const struct
    {
        double score;
        bool enough;
        SWeaknessRgb tint;
        int digit;
    } cases[] = {
        {0.0, true, kWeaknessGood, 0},       {0.5, true, kWeaknessMiddle, 4}, {1.0, true, kWeaknessWeak, 9},
        {0.25, true, {138, 183, 58}, 2},     {1.7, true, kWeaknessWeak, 9},   {0.9, false, kWeaknessNoData, 8},
        {-1.0, true, kWeaknessGood, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeaknessTint(c.score, c.enough), c.tint) << c.score;
        EXPECT_EQ(WeaknessDigit(c.score), c.digit) << c.score;
    }
}
