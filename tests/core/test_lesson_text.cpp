#include "../shared/StoreDevices.h"
#include "../shared/TestFiles.h"

#include "data/DataLessons.h"
#include "format/Data_tvkCoding.h"
#include "lessons/LessonText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

SWordCollectorSettings Words(const std::string& allowed, const std::string& separators = " ",
                             int32_t nMin = 2, int32_t nMax = 20, int32_t nTotal = 2000)
{
    SWordCollectorSettings s;
    s.m_strAllowed = allowed;
    s.m_strSeparators = separators;
    s.m_nMinLength = nMin;
    s.m_nMaxLength = nMax;
    s.m_nTotal = nTotal;
    s.m_nMode = CWordCollector::kWords;
    return s;
}

std::vector<std::string> Collect(const SWordCollectorSettings& s, const std::string& source)
{
    CWordCollector collector;
    std::string out;
    collector.CollectWords(s, source, out);
    return collector.Words();
}

using Strings = std::vector<std::string>;

} // namespace

TEST(TvkRand, StartsInTheSameStateAndStaysInRange)
{
    TvkRandRestart();
    const std::vector<int32_t> first = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t expected : first)
        EXPECT_EQ(TvkRand(), expected);
    TvkRandRestart();
    EXPECT_EQ(TvkRand(), 41);
    for (int i = 0; i < 100000; ++i) {
        const int32_t r = TvkRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kTvkRandMax);
    }
    // Discarding n numbers at once lands where n draws land.
    for (int64_t n : {0, 1, 2, 7, 1000, 65537}) {
        TvkRandRestart();
        for (int64_t i = 0; i < n; ++i)
            TvkRand();
        const int32_t drawn = TvkRand();
        TvkRandRestart();
        TvkRandDiscard(n);
        EXPECT_EQ(TvkRand(), drawn) << n;
    }
    TvkRandRestart();
    TvkRandDiscard(-5);
    EXPECT_EQ(TvkRand(), 41);
    // A try count as large as a record can hold does not hang the drill.
    EXPECT_FALSE(MakeDrill(2147483647, "fj").empty());
}

TEST(WordCollector, WordsOfAllowedCharactersOnly)
{
    // The last word has no separator after it and is never collected.
    EXPECT_EQ(Collect(Words("adfgjklsh"), "das glas fall lag sag tal da"),
              (Strings{"das", "glas", "fall", "lag", "sag"}));
    // Length bounds are inclusive and count the characters between the separators.
    EXPECT_EQ(Collect(Words("adfgjklsh", " ", 3, 4), "da das glas falls lag "), (Strings{"das", "glas", "lag"}));
    // The same word twice in one search is collected once.
    EXPECT_EQ(Collect(Words("adfgjklsh"), "da das da das lag da "), (Strings{"da", "das", "lag"}));
}

TEST(WordCollector, RequiredCharactersAndTotal)
{
    SWordCollectorSettings s = Words("adfgjklsh");
    s.m_strRequired = "gl";
    EXPECT_EQ(Collect(s, "das glas lag gas all sag klag "), (Strings{"glas", "lag", "klag"}));

    // The running total counts each word plus one for the space; reaching the limit ends the walk.
    s = Words("adfgjklsh ", " ", 2, 20, 12);
    EXPECT_EQ(Collect(s, "das glas lag gas "), (Strings{"das", "glas"}));
}

TEST(WordCollector, UpperCaseMapsToLowerCaseWhileNoCapitalIsAllowed)
{
    SWordCollectorSettings s = Words("adfgjklsh");
    s.m_strLowerUpper = "aA:dD:gG:lL:sS:\xe4\xc4";
    EXPECT_EQ(Collect(s, "Das Glas lag da, Gas "), (Strings{"das", "glas", "lag", "gas"}));
    // "Glas" maps onto "glas", already collected.
    EXPECT_EQ(Collect(s, "glas Glas "), (Strings{"glas"}));
    // Once a capital is allowed, nothing is mapped and words with other capitals are left out.
    s.m_strAllowed += "G";
    EXPECT_EQ(Collect(s, "Das Glas lag "), (Strings{"Glas", "lag"}));
}

TEST(WordCollector, SentencesKeepTheirEndWhenAllowed)
{
    SWordCollectorSettings s = Words("adfgjklsh .", ".!\n", 10, 200, 5000);
    s.m_nMode = CWordCollector::kSentences;
    std::string out;
    CWordCollector collector;
    collector.CollectWords(s, "das glas lag da. ja da lag alles! kahl und leer. dass das glas lag.\n", out);
    EXPECT_EQ(collector.Words(), (Strings{"das glas lag da.", " dass das glas lag."}));
    // Items with a space are trimmed and, with no line end allowed, followed by a space.
    EXPECT_EQ(out, "das glas lag da. dass das glas lag. ");
}

// A full stop inside a number, an address or an abbreviation ends no sentence, and a closing
// quotation mark belongs to the sentence before it.
TEST(WordCollector, SentencesKeepNumbersAddressesAndClosingQuotes)
{
    SWordCollectorSettings s = Words("abcdefghijklmnopqrstuvwxyzABDEGKSW0123456789 .,!?\"$@", ".!?\n", 10, 200, 5000);
    s.m_nMode = CWordCollector::kSentences;
    const std::string source =
        "Es kostet $2.50 und mehr. Schreib an anna@web.de bitte. \"Komm her!\" Sie kam. "
        "\"Was ist das?\", fragte er. Das Brot kostet 1.000,50 Euro. Warte... dann ging es los.\n";
    EXPECT_EQ(Collect(s, source),
              (Strings{"Es kostet $2.50 und mehr.", " Schreib an anna@web.de bitte.", " \"Komm her!\"",
                       " \"Was ist das?\", fragte er.", " Das Brot kostet 1.000,50 Euro.", " dann ging es los."}));
    // A closing mark the lesson does not allow yet leaves its sentence out, not the next one.
    s.m_strAllowed.erase(s.m_strAllowed.find('"'), 1);
    EXPECT_EQ(Collect(s, "Er rief laut ja.\" Sie kam gleich her.\n"), (Strings{" Sie kam gleich her."}));
}

TEST(WordCollector, PhrasesDoNotStartInsideAToken)
{
    SWordCollectorSettings s = Words("abcdefghijklmnopqrstuvwxyz0123456789 ", " .,'-", 12, 40, 2000);
    s.m_nMode = CWordCollector::kPhrases;
    // "1.000" and "jakob's" hold a character that is not allowed: no phrase begins in them.
    const Strings phrases = Collect(s, "es kostet 1.000 euro und noch mehr dazu. jakob's hund lief weit weg. ");
    EXPECT_FALSE(phrases.empty());
    for (const std::string& phrase : phrases)
        EXPECT_TRUE(phrase.rfind("000", 0) != 0 && phrase.rfind("s hund", 0) != 0) << phrase;
}

TEST(WordCollector, PhrasesNeedFourSeparators)
{
    SWordCollectorSettings s = Words("adfgjklsh ", " .", 12, 40, 2000);
    s.m_nMode = CWordCollector::kPhrases;
    // A phrase ends at the fourth space; it needs at least three characters after its last
    // space ("da" is too short). Any other separator ends it at once.
    EXPECT_EQ(Collect(s, "das glas lag da ja lass alls falls. ja "), (Strings{"ja lass alls falls"}));
    EXPECT_EQ(Collect(s, "das glas lag dass alls "), (Strings{"das glas lag dass"}));
    // A character that is not allowed lets the next space end the phrase, which is dropped;
    // the count of separators goes on from there.
    EXPECT_EQ(Collect(s, "das xlas lag dass alls "), (Strings{"lag dass alls"}));
}

TEST(FitText, CutsRepeatsAndShifts)
{
    EXPECT_EQ(FitText("abc def", 0, 0), "");
    EXPECT_EQ(FitText("abc def", 3, -5), "");

    // 100 characters, n = 30, v = 5: three copies fit, r = 2, the text starts after the first
    // space at or after position 60.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "w" + std::to_string(i % 10) + "xy ";
    ASSERT_EQ(text.size(), 100u);
    const std::string shifted = FitText(text, 5, 30);
    EXPECT_EQ(shifted, text.substr(65, 30));
    EXPECT_LE(shifted.size(), 30u);
    // v = 3 is a multiple of the copies: no shift.
    EXPECT_EQ(FitText(text, 3, 30), text.substr(0, 29) + " ");

    // A short text is repeated at most four further times.
    EXPECT_EQ(FitText("ab cd", 0, 100), "ab cd ab cd ab cd ab cd ab cd ");
    EXPECT_EQ(FitText("ab cd", 0, 12), "ab cd ab cd ");
    // Lines are cut at their last line end.
    EXPECT_EQ(FitText("12\n345\n", 0, 9), "12\n345\n\n");
    EXPECT_EQ(FitText("12\n345\n", 0, 12), "12\n345\n\n12\n");
    // Without any separator the text is cut at the length.
    EXPECT_EQ(FitText("fjfjfjfj", 0, 5), "fjfjf");
}

TEST(MakeDrill, FandJWithoutSeparators)
{
    TvkRandRestart();
    const std::vector<std::string> lines = MakeDrillLines(0, "fj");
    ASSERT_EQ(lines.size(), 6u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        joined += line;
        EXPECT_EQ(line.find_first_not_of("fj"), std::string::npos);
        EXPECT_EQ(line.find("fff"), std::string::npos);
        EXPECT_EQ(line.find("jjj"), std::string::npos);
        // One pick per round in the first two lines, two from the third on; a line stops
        // once it is longer than 60 characters.
        EXPECT_LE(line.size(), i < 2 ? 50u : 61u);
        EXPECT_GT(line.size(), i < 2 ? 45u : 60u);
    }
    // The pool j, j, f: the newest character comes about twice as often.
    const std::string first = lines[0] + lines[1];
    EXPECT_GT(std::count(first.begin(), first.end(), 'j'), std::count(first.begin(), first.end(), 'f'));
    TvkRandRestart();
    EXPECT_EQ(MakeDrill(0, "fj"), joined);

    // The variation discards that many numbers first.
    TvkRandRestart();
    TvkRand();
    TvkRand();
    const std::string skipped = MakeDrill(0, "fj");
    TvkRandRestart();
    EXPECT_EQ(MakeDrill(2, "fj"), skipped);

    EXPECT_EQ(MakeDrill(0, "f"), "");
    EXPECT_EQ(MakeDrill(0, ""), "");
}

TEST(MakeDrill, BreaksWordsAndLines)
{
    TvkRandRestart();
    for (const std::string& line : MakeDrillLines(0, "fj dksla\xf6g")) {
        size_t run = 0;
        for (char c : line) {
            run = c == ' ' ? 0 : run + 1;
            ASSERT_LE(run, 6u) << line;
        }
    }
    bool bLineEnd = false;
    for (const std::string& line : MakeDrillLines(0, "456\n")) {
        size_t run = 0;
        for (char c : line) {
            run = c == '\n' ? 0 : run + 1;
            bLineEnd = bLineEnd || c == '\n';
            ASSERT_LE(run, 11u) << line;
        }
    }
    EXPECT_TRUE(bLineEnd);
}

TEST(GetAllowedCharacters, NamesAndSeparators)
{
    CDataLessons series;
    series.m_arrDataLessonParameters.resize(3);
    series.m_arrDataLessonParameters[0].m_arrstrNewCharacters = {"f", "j", "Space"};
    series.m_arrDataLessonParameters[1].m_arrstrNewCharacters = {"Shift", "-", std::string(1, '\0'), "Enter"};
    series.m_arrDataLessonParameters[2].m_arrstrNewCharacters = {".", "Tab", "space"};

    std::string separators = " .,-\n";
    std::string newChars;
    EXPECT_EQ(GetAllowedCharacters(series, 1, separators, newChars), "fj -\n");
    EXPECT_EQ(newChars, "-\n");
    EXPECT_EQ(separators, " .,\n");

    separators = " .,-\n";
    EXPECT_EQ(GetAllowedCharacters(series, 7, separators, newChars), "fj -\n.\t");
    EXPECT_EQ(newChars, "");
    EXPECT_EQ(separators, " ,\n");

    EXPECT_EQ(GetAllowedCharacters(series, -1, separators, newChars), "");
}

TEST(NormalizeLessonText, FoldsBlanksAndLineEnds)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  ab   cd  ", "ab cd"},
        {"ab\r\ncd\r\n\r\nef", "ab\ncd\nef"},
        {"ab \ncd\n ef", "ab\ncd\nef"},
        {"\n\nab\n\n\ncd", "ab\ncd"},
        {"", ""},
    };
    for (const auto& [in, expected] : cases) {
        std::string text = in;
        NormalizeLessonText(text);
        EXPECT_EQ(text, expected) << "input: " << in;
    }
}

TEST(LessonTargets, LengthAndVariation)
{
    CDataLessons series;
    EXPECT_EQ(LessonTargetLength(series, 0), 1000);
    EXPECT_EQ(LessonVariation(series, 0), 0);
    series.m_arrDataLessonParameters.resize(2);
    series.m_arrDataLessonParameters[0].m_nLessonMinuteLength = 5;
    series.m_arrDataLessonParameters[0].m_nSpeedLimit = 300; // 1500 is capped
    series.m_arrDataLessonParameters[1].m_nLessonMinuteLength = 5;
    series.m_arrDataLessonParameters[1].m_nSpeedLimit = 70;
    EXPECT_EQ(LessonTargetLength(series, 0), 1200);
    EXPECT_EQ(LessonTargetLength(series, 1), 350);
    EXPECT_EQ(LessonTargetLength(series, 2), 1000);
    EXPECT_EQ(LessonTargetLength(series, -1), 1000);
    series.m_arrDataOneLessonResults.resize(1);
    series.m_arrDataOneLessonResults[0].m_nTry = 4;
    EXPECT_EQ(LessonVariation(series, 0), 4);
    EXPECT_EQ(LessonVariation(series, 1), 0);
    EXPECT_EQ(LessonVariation(series, 5), 0);
}

namespace {

// A program folder of its own with "config/text" and "log".
class LessonTextFileTest : public ::testing::Test
{
protected:
    std::string Log() const { return m_folder.ReadLog(); }
    static CDataLessons Series(const std::vector<Strings>& lessons)
    {
        CDataLessons series;
        series.m_dataAbcd.m_strWordSeparators = " .,\n";
        series.m_dataAbcd.m_strSentenceSeparators = ".\n";
        series.m_dataAbcd.m_strLowerUpperCombination = "aA:dD:fF:gG:hH:jJ:kK:lL:sS";
        for (const Strings& chars : lessons) {
            CDataLessonParameters lesson;
            lesson.m_nLessonMinuteLength = 5;
            lesson.m_nSpeedLimit = 70;
            lesson.m_arrstrNewCharacters = chars;
            series.m_arrDataLessonParameters.push_back(lesson);
        }
        return series;
    }
    testfiles::CTestProgramFolder m_folder{"lessontext", {"config/text", "log"}};
    const std::filesystem::path m_dir = m_folder.Dir();
};

} // namespace

TEST_F(LessonTextFileTest, TextFromTheCodedFile)
{
    CData_tvkCoding file;
    file.AddLine("Das Glas lag da, als alle kamen. Ja, das Glas lag da.");
    file.AddLine("Falls das Salz alle ist: sag das. Hallo, Kalla!");
    ASSERT_TRUE(testfiles::WriteCoded((m_dir / "config" / "text" / "0407.text_a").string(), file));

    CDataLessons series = Series({{"f", "j", "Space"}, {"d", "k", "s", "l"}, {"a", "g", "h"}});
    std::string text;
    ASSERT_TRUE(series.GenerateLessonTextFromCodedFile(text, 2, "0407.text_a"));
    EXPECT_EQ(text.find_first_not_of("fjdkslagh "), std::string::npos) << text;
    EXPECT_NE(text.find("glas"), std::string::npos) << text;
    // T = 5 x 70 = 350 characters at most.
    EXPECT_LE(text.size(), 350u);

    // Another try starts the text elsewhere and draws other drills.
    series.m_arrDataOneLessonResults.resize(3);
    series.m_arrDataOneLessonResults[2].m_nTry = 1;
    std::string other;
    ASSERT_TRUE(series.GenerateLessonTextFromCodedFile(other, 2, "0407.text_a"));
    EXPECT_NE(other, text);
}

TEST_F(LessonTextFileTest, FailuresLeaveTheirTexts)
{
    CDataLessons series = Series({{"f"}});
    std::string text = "old";
    EXPECT_FALSE(series.GenerateLessonTextFromCodedFile(text, 0, "missing.text_a"));
    EXPECT_EQ(text, "");
    EXPECT_NE(Log().find("CDataLessons::GenerateLessonTextFromCodedFile cRedFile.ReadFile() failed"),
              std::string::npos);
    // A name from a student's record never leaves the text folder.
    CData_tvkCoding file;
    file.AddLine("ff ff ff");
    ASSERT_TRUE(testfiles::WriteCoded((m_dir / "config" / "outside.text_a").string(), file));
    EXPECT_FALSE(series.GenerateLessonTextFromCodedFile(text, 0, "../outside.text_a"));

    // A review of one character without separators: nothing to collect, no drill.
    file.RemoveAll();
    file.AddLine("xx yy zz");
    ASSERT_TRUE(testfiles::WriteCoded((m_dir / "config" / "text" / "0407.text_a").string(), file));
    series = Series({{"f"}, {}});
    EXPECT_FALSE(series.GenerateLessonTextFromCodedFile(text, 1, "0407.text_a"));
    EXPECT_EQ(text, "ERROR: LESSON ENGINE FAILED - TEXT < 10\r\nallowed:f\r\nnew:");
}

TEST(GenerateLessonText, ArbitrarySeriesGiveTextsOfTaughtCharactersOnly)
{
    // Series as a damaged record could hold them: odd entries, odd limits, any bytes.
    std::mt19937 random(4711);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string source;
    for (int i = 0; i < 4000; ++i)
        source += static_cast<char>(pick(4) == 0 ? " .\n,"[pick(4)] : "asdfjklAEN\xe4\xf6\xfc\xdf"[pick(14)]);
    const Strings entries = {"a", "s", "d", "f", "j", "k", "l", "A", "E", "N", "\xe4", "\xfc", ".", ",", "Space",
                             "Enter", "Tab", "Shift", "", std::string(1, '\0'), "space", "xy"};
    for (int round = 0; round < 200; ++round) {
        CDataLessons series;
        series.m_dataAbcd.m_strWordSeparators = pick(2) ? " .,\n" : "";
        series.m_dataAbcd.m_strSentenceSeparators = pick(2) ? ".\n" : "";
        series.m_dataAbcd.m_strLowerUpperCombination = pick(2) ? "aA:eE:nN:\xe4\xc4" : "::a";
        series.m_strSourceTextFileName = pick(3) == 0 ? "num0407" : "0407";
        const int nLessons = pick(6);
        for (int l = 0; l < nLessons; ++l) {
            CDataLessonParameters lesson;
            lesson.m_nLessonMinuteLength = pick(10) - 2;
            lesson.m_nSpeedLimit = pick(3) == 0 ? 2147483647 : pick(400) - 50;
            for (int c = pick(5); c > 0; --c)
                lesson.m_arrstrNewCharacters.push_back(entries[pick(static_cast<int>(entries.size()))]);
            series.m_arrDataLessonParameters.push_back(lesson);
        }
        if (pick(2)) {
            series.m_arrDataOneLessonResults.resize(static_cast<size_t>(pick(6)));
            for (CDataOneLessonResults& r : series.m_arrDataOneLessonResults)
                r.m_nTry = pick(4) == 0 ? 2147483647 : pick(20) - 5;
        }
        const int32_t nIndex = pick(nLessons + 2) - 1;
        std::string sep, newChars;
        const std::string allowed = GetAllowedCharacters(series, nIndex, sep, newChars);
        std::string text;
        if (GenerateLessonText(series, nIndex, source, text)) {
            EXPECT_GE(text.size(), 10u);
            EXPECT_EQ(text.find_first_not_of(allowed), std::string::npos) << "round " << round;
        } else {
            EXPECT_EQ(text.rfind("ERROR: LESSON ENGINE FAILED - TEXT < 10\r\n", 0), 0u);
        }
    }
}

// The cutter knows the abbreviations and ordinals of the alphabet's list and keeps direct speech
// with its speech tag.
TEST(WordCollector, SentencesEndNeitherAtAbbreviationsNorInsideSpeech)
{
    std::string allowed;
    for (char c = ' '; c < 127; ++c)
        allowed += c;
    SWordCollectorSettings s = Words(allowed, ".!?\n", 10, 200, 5000);
    s.m_nMode = CWordCollector::kSentences;
    s.m_strAbbreviations = "Fr. Dr. St. inkl. z.B. Mai";
    const std::vector<std::pair<std::string, Strings>> cases = {
        {"Das kostet Fr. 11.40 am Tag. Frag Dr. Weber bitte. In St. Georgen ist es kalt.\n",
         {"Das kostet Fr. 11.40 am Tag.", " Frag Dr. Weber bitte.", " In St. Georgen ist es kalt."}},
        {"Die Miete inkl. Strom ist hoch. Etwa z. B. Salz ist da. Am 14. Mai kam er. Vom 7. bis 9. blieb er.\n",
         {"Die Miete inkl. Strom ist hoch.", " Etwa z. B. Salz ist da.", " Am 14. Mai kam er.",
          " Vom 7. bis 9. blieb er."}},
        {"\"Wer will Ketchup?\" fragte sie laut. Er sagte: \"Komm. Wir gehen.\" Dann ging er.\n",
         {"\"Wer will Ketchup?\" fragte sie laut.", " Er sagte: \"Komm. Wir gehen.\"", " Dann ging er."}},
        // In a text with capitals, a lower-case word goes on with the sentence.
        {"Wir treffen uns um 5 Uhr. dann essen wir. Das war alles.\n",
         {"Wir treffen uns um 5 Uhr. dann essen wir.", " Das war alles."}},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Collect(s, source), expected) << source;
    EXPECT_TRUE(IsAbbreviationOrOrdinal("am 14. Mai", 5, "Mai"));
    EXPECT_FALSE(IsAbbreviationOrOrdinal("im Jahr 1953. Der", 12, "Mai"));
    EXPECT_TRUE(IsAbbreviationOrOrdinal("etwa z. B. Salz", 6, "z.B."));
    EXPECT_TRUE(IsAbbreviationOrOrdinal("etwa z. B. Salz", 9, "z.B."));
    EXPECT_FALSE(IsAbbreviationOrOrdinal("Gaz. B. Salz", 3, "z.B."));
}

namespace {

// A series of a lesson with the characters of a small text and, when given, a second lesson
// with further characters.
CDataLessons OneLessonSeries(const std::string& chars, int32_t nSpeed, const std::string& next = "")
{
    CDataLessons series;
    series.m_dataAbcd.m_strWordSeparators = " .,!?\n";
    series.m_dataAbcd.m_strSentenceSeparators = ".!?\n";
    for (const std::string& taught : {chars, next}) {
        if (taught.empty())
            continue;
        CDataLessonParameters lesson;
        lesson.m_nLessonMinuteLength = 5;
        lesson.m_nSpeedLimit = nSpeed;
        for (char c : taught)
            lesson.m_arrstrNewCharacters.push_back(c == ' ' ? std::string("Space") : std::string(1, c));
        series.m_arrDataLessonParameters.push_back(lesson);
    }
    series.m_arrDataOneLessonResults.resize(series.m_arrDataLessonParameters.size());
    return series;
}

} // namespace

TEST(GenerateLessonText, SentenceWalkGoesRoundTheWholeText)
{
    std::string source;
    for (int i = 0; i < 60; ++i)
        source += "Satz " + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) +
                  " steht in einer Zeile. Noch ein Satz folgt hier.\n";
    // Each try starts at a line; the starts move on and come round after twenty tries.
    std::set<size_t> starts;
    for (int32_t v = 0; v < 20; ++v) {
        const size_t nStart = SentenceWalkStart(source, 3, v);
        EXPECT_TRUE(nStart == 0 || source[nStart - 1] == '\n') << v;
        starts.insert(nStart);
    }
    EXPECT_GE(starts.size(), 15u);
    EXPECT_EQ(SentenceWalkStart(source, 3, 21), SentenceWalkStart(source, 3, 1));
    EXPECT_NE(SentenceWalkStart(source, 4, 1), SentenceWalkStart(source, 3, 1));

    // The sentences of all tries together are the whole text; the same try gives the same ones.
    CDataLessons series = OneLessonSeries("abcdefghijklmnopqrstuvwxyzSZN0123456789. ", 120);
    std::set<size_t> served;
    for (int32_t v = 0; v < 20; ++v) {
        series.m_arrDataOneLessonResults[0].m_nTry = v;
        std::string text;
        SLessonMakeup makeup, again;
        ASSERT_TRUE(GenerateLessonText(series, 0, source, text, &makeup));
        ASSERT_TRUE(GenerateLessonText(series, 0, source, text, &again));
        EXPECT_EQ(makeup.m_strSentencePart, again.m_strSentencePart);
        for (const SLessonPiece& piece : makeup.m_arrPieces)
            if (piece.m_nKind == SLessonPiece::kSentence)
                served.insert(piece.m_nSourceStart);
    }
    // 61 sentences (the second is the same on every line): at least 95 % of them.
    EXPECT_GE(served.size(), 58u);
}

TEST(GenerateLessonText, ShortPoolsRepeatNoPieceMoreThanTwice)
{
    const std::string source = "Das Glas lag da. Alle lagen da, als das Glas fiel. Hallo Kalle und alle dazu.\n";
    CDataLessons series = OneLessonSeries("adfghjklsDGHAKe. ,", 200);
    std::string text;
    SLessonMakeup makeup;
    ASSERT_TRUE(GenerateLessonText(series, 0, source, text, &makeup));
    std::map<std::string, int> counts;
    for (const SLessonPiece& piece : makeup.m_arrPieces)
        EXPECT_LE(++counts[piece.m_strText], 2) << piece.m_strText;
    EXPECT_NE(makeup.m_strSentencePart.find("Das Glas lag da."), std::string::npos);
}

TEST(GenerateLessonText, WordsOfNewCharactersAreWholeWords)
{
    // "@" is new: the address is one word, "@." and "7}" are no words of it.
    const std::string source =
        "Schreib an heidi.amrein@gmx.ch oder an info@web.de bitte. Ein @. ist kein Wort. So {7} und 7} auch.\n";
    CDataLessons series = OneLessonSeries("abcdefghijklmnopqrstuvwxyzSEK. ", 100, "@{}7");
    std::string text;
    SLessonMakeup makeup;
    ASSERT_TRUE(GenerateLessonText(series, 1, source, text, &makeup));
    Strings words;
    for (const SLessonPiece& piece : makeup.m_arrPieces)
        if (piece.m_nKind == SLessonPiece::kCharWord)
            words.push_back(piece.m_strText);
    for (const std::string& word : words)
        EXPECT_TRUE(word == "heidi.amrein@gmx.ch" || word == "info@web.de" || word == "{7}") << word;
    EXPECT_FALSE(words.empty()) << text;
}
