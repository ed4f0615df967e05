/*
 * Checks GeneratePracticeText, which builds a text of about m_nLength characters from those words
 * of m_strSource that use only m_strAllowed, and raises the share of the m_strWeak characters
 * above their share in the source. It also checks GeneratePracticeLessonText, which takes the
 * allowed characters and the length from one lesson of a series. The helpers build a fixed source
 * with std::mt19937 so that results repeat, and they measure character shares and word order in
 * the output. Where the source has no usable words, drills made of the allowed characters fill the
 * text.
 */
#include "data/DataLessons.h"
#include "lessons/LessonText.h"
#include "lessons/PracticeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

// A German-like source: many ordinary words, a few with k, ö and ß, some with untaught letters.
std::string Source()
{
    // Some words hold letters outside the set allowed in Input, such as q, x, j, w or z, so the
    // generator has to skip them.
    const char* words[] = {"das",  "der",   "die",   "und",     "sie",   "ein",  "alle",  "fest",  "nur",  "nie",
                           "rede", "sein",  "saal",  "fels",    "leise", "rund", "tief",  "lauf",  "ufer", "dreh",
                           "keil", "kalk",  "dank",  "l\xF6sen", "r\xF6te", "f\xF6hn", "fu\xDF", "gru\xDF", "sa\xDF",
                           "quer", "xylo",  "jetzt", "wind",    "see",   "lied", "drei",  "fuss",  "nass", "halt"};
    // The fixed seed 7 gives the same source on every run.
    std::mt19937 random(7);
    std::string source;
    // 3000 words, about one in nine of them followed by a full stop and line feed instead of a
    // blank.
    for (int i = 0; i < 3000; ++i) {
        source += words[random() % (sizeof words / sizeof *words)];
        source += random() % 9 == 0 ? ".\n" : " ";
    }
    return source;
}

SPracticeTextInput Input(uint64_t nSeed)
{
    SPracticeTextInput in;
    in.m_strSource = Source();
    // The full stop and line feed are word separators but are not allowed, so words in the output
    // are joined only by blanks.
    in.m_strAllowed = "adeilnrsfuhtk\xF6\xDF ";
    // e is weak too, but it is common; the count of plain words below ignores it.
    in.m_strWeak = "\xF6k\xDF" "e";
    in.m_strWordSeparators = " .\n";
    in.m_nLength = 900;
    in.m_nSeed = nSeed;
    return in;
}

double Share(const std::string& text, char ch)
{
    // An empty text gives 0 instead of dividing by zero.
    return text.empty() ? 0.0 : static_cast<double>(std::count(text.begin(), text.end(), ch)) / text.size();
}

std::vector<std::string> Words(const std::string& text)
{
    // The stream operator splits on any whitespace.
    std::istringstream stream(text);
    std::vector<std::string> out;
    for (std::string w; stream >> w;)
        out.push_back(w);
    return out;
}

} // namespace

TEST(PracticeText, TaughtCharactersOnlyWeakOnesRaisedNeverTheSameWordTwice)
{
    for (uint64_t seed : {1u, 2u, 99u}) {
        const SPracticeTextInput in = Input(seed);
        const std::string text = GeneratePracticeText(in);
        EXPECT_EQ(text.find_first_not_of(in.m_strAllowed), std::string::npos) << text;
        // The length may fall up to 100 characters short of the 900 asked for, or run up to 30
        // over.
        EXPECT_GE(text.size(), 800u);
        EXPECT_LE(text.size(), 930u);
        for (char ch : std::string("\xF6k\xDF")) {
            // PracticeSourceShare gives the share of ch in the source as the generator counts it.
            const double fSource = PracticeSourceShare(in, ch);
            ASSERT_GT(fSource, 0.0) << ch;
            // Each weak letter must appear at least kPracticeShareFactor times as often as it does
            // in the source.
            EXPECT_GE(Share(text, ch), kPracticeShareFactor * fSource) << ch << " seed " << seed;
        }
        const std::vector<std::string> words = Words(text);
        for (size_t i = 1; i < words.size(); ++i)
            EXPECT_NE(words[i], words[i - 1]) << i;
        // Mixed with ordinary words: not every word holds a weak character.
        const auto nPlain = std::count_if(words.begin(), words.end(), [](const std::string& w) {
            return w.find_first_of("\xF6k\xDF") == std::string::npos;
        });
        // At least a fifth of the words must hold none of them.
        EXPECT_GE(nPlain, static_cast<long>(words.size() / 5));
    }
}

TEST(PracticeText, SameSeedSameTextOtherSeedOtherText)
{
    const std::string a = GeneratePracticeText(Input(5));
    EXPECT_EQ(a, GeneratePracticeText(Input(5)));
    EXPECT_NE(a, GeneratePracticeText(Input(6)));
    // The program's own generator is left alone.
    TvkRandRestart();
    const int32_t first = TvkRand();
    TvkRandRestart();
    GeneratePracticeText(Input(5));
    EXPECT_EQ(TvkRand(), first);
}

TEST(PracticeText, DrillsStandInWhereTheSourceHasNoWords)
{
    const struct
    {
        const char* name;
        std::string source, allowed, weak;
        char gap;
    } cases[] = {
        {"no word with the weak key", "das und die der " "das und die der ", "adeinrsu ", "u\xF6", ' '},
        {"no words at all", "", "fj ", "j", ' '},
        {"keypad lines", "456\n654\n", "4560\n", "0", '\n'},
    };
    // In every case at least 150 of the 200 characters come out, all of them allowed ones.
    for (const auto& c : cases) {
        SPracticeTextInput in;
        in.m_strSource = c.source;
        in.m_strAllowed = c.allowed;
        in.m_strWeak = c.weak;
        // Blank and line feed separate words in every case, which covers the keypad gap as well.
        in.m_strWordSeparators = " \n";
        in.m_nLength = 200;
        const std::string text = GeneratePracticeText(in);
        EXPECT_GE(text.size(), 150u) << c.name;
        EXPECT_EQ(text.find_first_not_of(c.allowed), std::string::npos) << c.name << ": " << text;
        // In the first case ö is not allowed, so u must show up instead; in the other cases the
        // first weak character must.
        EXPECT_NE(text.find(c.weak.back() == '\xF6' ? 'u' : c.weak[0]), std::string::npos) << c.name;
        // The gap character must appear, so the drills are separated and not one long run.
        EXPECT_NE(text.find(c.gap), std::string::npos) << c.name;
    }
    // Nothing to type: no text.
    SPracticeTextInput none;
    // Only a blank is allowed and the source is empty, so there is nothing to type.
    none.m_strAllowed = " ";
    EXPECT_EQ(GeneratePracticeText(none), "");
}

TEST(PracticeText, LessonOfASeriesUsesItsTaughtCharactersAndLength)
{
    CDataLessons series;
    series.m_dataAbcd.m_strWordSeparators = " .";
    series.m_arrDataLessonParameters.resize(2);
    // Lesson 0 teaches these characters; lesson 1 adds k and ö.
    series.m_arrDataLessonParameters[0].m_arrstrNewCharacters = {"a", "d", "e", "i", "l", "n", "r", "s", "Space"};
    series.m_arrDataLessonParameters[0].m_nSpeedLimit = 60;
    series.m_arrDataLessonParameters[0].m_nLessonMinuteLength = 5;
    series.m_arrDataLessonParameters[1].m_arrstrNewCharacters = {"k", "\xF6"};
    std::string text;
    // At lesson index 0, ö is named weak but is not taught yet, so it must not appear.
    ASSERT_TRUE(GeneratePracticeLessonText(series, 0, Source(), "\xF6" "e", 3, text));
    EXPECT_EQ(text.find_first_not_of("adeilnrs "), std::string::npos) << text; // ö is not taught yet
    // The bound of 300 equals the speed limit of 60 times the 5 minute length; the text may fall
    // up to 30 short of it.
    EXPECT_LE(text.size(), 300u);
    EXPECT_GE(text.size(), 270u);
}
