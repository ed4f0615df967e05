/*
 * Exercises the lesson generator through its free functions. BuildKeyGroups turns a configuration
 * set's keys, alphabet strings and typed sequences into two ordered lists of key groups.
 * DescribeKeyGroup renders one group as a line of translated finger and modifier texts.
 * GenerateLessonSeries spreads groups over lessons with reviews and rising limits, and
 * CreateLessonSeries combines these for one set and level. The anonymous-namespace helpers build a
 * minimal set whose translation texts are short codes, so each expected string can be traced back
 * to a text index. Every test builds its own data and shares no state.
 */
#include "lessons/LessonGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One key as MakeSet copies it into a CDataKey: finger becomes the finger type, priority the key
// priority and frequency the frequency key priority. A negative priority in either order keeps the
// key out of that order.
struct SKeyRow
{
    const char* main;
    char shift;
    char alt;
    int32_t finger;
    int32_t priority;
    int32_t frequency;
};

// Builds a set from the given keys and alphabet strings and fills translation texts 0 to nTexts-1
// from the table below. nTexts must stay at most 17, the table's size; a smaller count leaves the
// later texts unset.
CDataConfigSet MakeSet(const std::vector<SKeyRow>& rows, const std::string& abcd, const std::string& low = "",
                       int32_t nTexts = 17)
{
    CDataConfigSet set;
    set.m_strName = "Probe";
    set.m_strSourceTextFileName = "0407";
    set.m_dataKeyboard.m_strKeyboardNr = "0407";
    for (const SKeyRow& r : rows) {
        CDataKey key;
        key.m_strMainChar = r.main;
        key.m_chShiftChar = r.shift;
        key.m_chAltChar = r.alt;
        key.m_nFingerType = r.finger;
        key.m_nKeyPriority = r.priority;
        key.m_nFrequencyKeyPriority = r.frequency;
        set.m_dataKeyboard.m_arrKeys.push_back(key);
    }
    set.m_dataAbcd.m_strAbcd = abcd;
    set.m_dataAbcd.m_strAbcdLowPriority = low;
    // As the expected strings show, finger 3 reads index 0, finger 6 index 1, fingers 4 and 5
    // index 2, finger 2 index 3, finger 0 index 7 and finger 9 index 8. Index 9 describes reviews,
    // 10, 11 and 13 are modifier suffixes, 14 and 15 wrap a sequence, and 16 is the thumb text for
    // a keypad series.
    const char* texts[17] = {"%s LZ", "%s RZ", "%s D", "%s LM", "%s RM", "%s LR", "%s RR", "%s LK", "%s RK",
                             "Review", " +LS", " +RS", "x", " +AltGr", "Seq %s: ", "End.", "%s RD"};
    for (int32_t i = 0; i < nTexts; ++i)
        set.m_dataTextTranslation.SetText(i, texts[i]);
    return set;
}

// Reduces groups to their texts so a whole list order can be checked in one assertion.
std::vector<std::string> Texts(const std::vector<SKeyGroup>& groups)
{
    std::vector<std::string> out;
    for (const SKeyGroup& g : groups)
        out.push_back(g.m_strText);
    return out;
}

using Strings = std::vector<std::string>;

// Makes n groups cycling through a to z, each on finger 3 with no modifier and no steps, so each
// describes as "<letter> LZ. \r\n". After 26 letters they repeat, so group 26 is "a" again.
std::vector<SKeyGroup> MainGroups(int n)
{
    std::vector<SKeyGroup> groups;
    for (int i = 0; i < n; ++i)
        groups.push_back(SKeyGroup{std::string(1, static_cast<char>('a' + i % 26)), {3}, {0}, {}});
    return groups;
}

} // namespace

TEST(BuildKeyGroups, OrderPrioritiesAndLists)
{
    const CDataConfigSet set = MakeSet(
        {
            {"f", 'F', 0, 3, 0, 2},
            {"j", 'J', 0, 6, 1, 0},
            {"d", 'D', 0, 2, 1, 1},   // same place as j from the middle: never chosen in that order
            {"q", 'Q', '@', 0, -1, 3}, // only in the frequency order
            {"\xf6", '\xd6', 0, 9, 2, -1}, // o with diaeresis, its capital a Shift group
            {"Space", 0, 0, 4, 3, 4},
            {"x", 0, 0, 1, 4, 5},     // not in the alphabet: dropped
            {"Shift", 0, 0, 0, -1, -1},
        },
        "fjdq\xf6" "FJDQ\xd6@", "Q@");

    std::vector<SKeyGroup> list1, list2;
    // In key-priority order d, which has the same priority as j, is left out, and Space is kept
    // although the alphabet has no blank. The Shift groups follow all plain groups in the same
    // order. List 2 stays empty because q, whose Shift and Alt characters are the low-priority
    // ones, is not chosen.
    BuildKeyGroups(set, false, list1, list2);
    EXPECT_EQ(Texts(list1), (Strings{"f", "j", "\xf6", "Space", "F", "J", "\xd6"}));
    EXPECT_TRUE(list2.empty());
    // The Shift group of "\xf6" gets modifier 1 and the finger of its base key.
    ASSERT_EQ(list1[6].m_arrModifiers, (std::vector<uint8_t>{1}));
    EXPECT_EQ(list1[6].m_arrFingers, (std::vector<uint8_t>{9}));

    // Frequency order brings in q (3) and drops "\xf6" (-1). The exact new contents show that both
    // lists are refilled, not appended to.
    BuildKeyGroups(set, true, list1, list2);
    EXPECT_EQ(Texts(list1), (Strings{"j", "d", "f", "q", "Space", "J", "D", "F"}));
    // Low-priority characters keep the order they had in list 1.
    EXPECT_EQ(Texts(list2), (Strings{"Q", "@"}));
    // "@" comes from q's Alt character, so its group carries modifier 2, the one described with
    // text 13.
    EXPECT_EQ(list2[1].m_arrModifiers, (std::vector<uint8_t>{2}));
}

TEST(BuildKeyGroups, SequencesAndDuplicates)
{
    CDataConfigSet set = MakeSet(
        {
            {"\xb4", '`', 0, 9, 5, 5}, // acute accent, a dead key
            {"e", 'E', 0, 2, 0, 0},
            {"-", '_', 0, 9, 1, 1},
            {"-", 0, 0, 9, 2, 2}, // the keypad's minus: same text, removed as a duplicate
        },
        "e\xe9" "E-_");
    // "\xe9" is typed as the dead key followed by e. Because it is in the alphabet, its group
    // follows all key groups in list 1.
    set.m_dataAbcdKeyboard.SetSequence('\xe9', "\xb4" "e");
    set.m_dataAbcdKeyboard.SetSequence('\xc9', "\xb4" "E"); // not in the alphabet
    std::vector<SKeyGroup> list1, list2;
    BuildKeyGroups(set, false, list1, list2);
    // The second "-" key repeats the first one's text and yields no group, and "_" is the first
    // one's Shift group. The "\xb4" key is not in the alphabet and gets no group of its own.
    EXPECT_EQ(Texts(list1), (Strings{"e", "-", "E", "_", "\xe9"}));
    const SKeyGroup& seq = list1[4];
    // A sequence group holds one finger and one modifier per step, each taken from the key typing
    // that step: 9 from the dead key and 2 from e.
    EXPECT_EQ(seq.m_arrFingers, (std::vector<uint8_t>{9, 2}));
    EXPECT_EQ(seq.m_arrModifiers, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(seq.m_arrSteps, (Strings{"\xb4", "e"}));

    CDataLessons series;
    // Text 14 opens with the character, then each step adds "<step> <finger text>.", and text 15
    // closes the line.
    EXPECT_EQ(DescribeKeyGroup(set.m_dataTextTranslation, seq, series),
              "Seq \xe9: \xb4 RK. e LM. End.\r\n");
}

TEST(BuildKeyGroups, DeadKeyCharacterIsTaughtByItsSequence)
{
    // ^ is a dead key: the character alone is ^ and then Space. Its sequence group takes the
    // place of the plain group of the ^ key; the space bar is the second step.
    CDataConfigSet set = MakeSet(
        {
            {"e", 'E', 0, 2, 0, 0},
            {"^", 0, 0, 0, 1, 1},
            {"Space", 0, 0, 4, 2, 2},
        },
        "e^ ");
    set.m_dataAbcdKeyboard.SetSequence('^', "^ ");
    std::vector<SKeyGroup> list1, list2;
    BuildKeyGroups(set, true, list1, list2);
    EXPECT_EQ(Texts(list1), (Strings{"e", "^", "Space"}));
    const SKeyGroup& dead = list1[1];
    // Finger 0 comes from the ^ key and finger 4 from the key whose main text is "Space", although
    // the step itself is the blank.
    EXPECT_EQ(dead.m_arrFingers, (std::vector<uint8_t>{0, 4}));
    EXPECT_EQ(dead.m_arrModifiers, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(dead.m_arrSteps, (Strings{"^", " "}));

    CDataLessons series;
    // Without a text for the space bar the step is the blank itself; text 17 names it.
    EXPECT_EQ(DescribeKeyGroup(set.m_dataTextTranslation, dead, series), "Seq ^: ^ LK.   D. End.\r\n");
    set.m_dataTextTranslation.SetText(17, "Leertaste");
    EXPECT_EQ(DescribeKeyGroup(set.m_dataTextTranslation, dead, series), "Seq ^: ^ LK. Leertaste D. End.\r\n");
    // The space key's own group is named the same way.
    EXPECT_EQ(DescribeKeyGroup(set.m_dataTextTranslation, list1[2], series), "Leertaste D. \r\n");
}

TEST(DescribeKeyGroup, FingersModifiersAndTheKeypadThumb)
{
    const CDataConfigSet set = MakeSet({}, "");
    CDataLessons series;
    const CDataTextTranslation& t = set.m_dataTextTranslation;
    // Shift adds text 11 for finger 3 but text 10 for finger 6, so the Shift text depends on the
    // finger's hand.
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"F", {3}, {1}, {}}, series), "F LZ +RS. \r\n");
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"J", {6}, {1}, {}}, series), "J RZ +LS. \r\n");
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"@", {0}, {2}, {}}, series), "@ LK +AltGr. \r\n");
    // Modifier 3 combines the AltGr text with the Shift text, which is text 10 for finger 9.
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"~", {9}, {3}, {}}, series), "~ RK +AltGr +LS. \r\n");
    // Finger 5 uses text 2, like finger 4. Once the series' source text file name is "num0407", it
    // uses text 16 instead.
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"0", {5}, {0}, {}}, series), "0 D. \r\n");
    series.m_strSourceTextFileName = "num0407";
    EXPECT_EQ(DescribeKeyGroup(t, SKeyGroup{"0", {5}, {0}, {}}, series), "0 RD. \r\n");
    // A text with no "%s" or a stray "%d" is taken as it stands.
    CDataTextTranslation odd;
    odd.SetText(0, "%d%%%s");
    // Finger 0 reads text 7, which is empty in this translation, so only the ". " ending and line
    // break remain.
    EXPECT_EQ(DescribeKeyGroup(odd, SKeyGroup{"a", {0}, {0}, {}}, series), ". \r\n");
    for (int i = 1; i < 8; ++i)
        odd.SetText(i, "x");
    // Finger 3 reads text 0: "%d" is kept literally, "%%" becomes one percent sign and "%s" takes
    // the group text, giving "%d%f".
    EXPECT_EQ(DescribeKeyGroup(odd, SKeyGroup{"f", {3}, {0}, {}}, series), "%d%f. \r\n");
}

TEST(GenerateLessonSeries, EightLessonsInPhasesWithReviews)
{
    const CDataConfigSet set = MakeSet({}, "");
    std::vector<SKeyGroup> list1 = MainGroups(9);
    for (char c : std::string("ABCDEF"))
        list1.push_back(SKeyGroup{std::string(1, c), {3}, {1}, {}});
    CDataLessons series;
    // The arguments are 8 lessons, start speed base 60, speed base 301, first and final error
    // limits 30 and 8, and 5 minutes per lesson, followed by list 1, list 2 and the texts.
    GenerateLessonSeries(series, 8, 60, 301, 30, 8, 5, list1, {}, set.m_dataTextTranslation);
    // m = 6, A = 3, C = 0, B = 3: lessons 4 and 8 are reviews.
    ASSERT_EQ(series.m_arrDataLessonParameters.size(), 8u);
    std::vector<size_t> counts;
    for (const CDataLessonParameters& l : series.m_arrDataLessonParameters) {
        counts.push_back(l.m_arrstrNewCharacters.size());
        // Every fourth lesson is a review (type 1) with no new characters.
        EXPECT_EQ(l.m_nLessonType, (l.m_nLessonNumber % 4 == 0) ? 1 : 0);
        EXPECT_EQ(l.m_nLessonMinuteLength, 5);
    }
    // Phase A shares the 9 main groups: 9 / 3, 6 / 2, 3 / 1; phase B the 6 others: 6 / 3, 4 / 2, 2 / 1.
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 3, 0, 2, 2, 2, 0}));
    // Reviews take text 9 as their description, while normal lessons join the descriptions of
    // their groups.
    EXPECT_EQ(series.m_arrDataLessonParameters[3].m_strLessonDescription, "Review");
    EXPECT_EQ(series.m_arrDataLessonParameters[0].m_strLessonDescription, "a LZ. \r\nb LZ. \r\nc LZ. \r\n");
    // Lesson 5 opens phase B with the first two Shift groups.
    EXPECT_EQ(series.m_arrDataLessonParameters[4].m_arrstrNewCharacters, (Strings{"A", "B"}));
    EXPECT_EQ(series.m_arrDataLessonParameters[0].m_nErrorRateLimit, 30);
}

TEST(GenerateLessonSeries, EmptyLessonsAreRemovedAndRenumbered)
{
    // Fewer than 10 texts: reviews get no description and go, as do lessons without groups.
    const CDataConfigSet set = MakeSet({}, "", "", 9);
    CDataLessons series;
    // Twelve main groups over 8 lessons leave three lessons with groups. The reviews lose their
    // description, so only those three stay, renumbered 1 to 3, and all are normal lessons.
    GenerateLessonSeries(series, 8, 60, 301, 30, 8, 5, MainGroups(12), MainGroups(0), set.m_dataTextTranslation);
    ASSERT_EQ(series.m_arrDataLessonParameters.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(series.m_arrDataLessonParameters[i].m_nLessonNumber, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(series.m_arrDataLessonParameters[i].m_nLessonType, 0);
    }
}

TEST(GenerateLessonSeries, OneMainGroupStillStartsWithThree)
{
    const CDataConfigSet set = MakeSet({}, "");
    std::vector<SKeyGroup> list1 = MainGroups(1);
    for (char c : std::string("ABCDE"))
        list1.push_back(SKeyGroup{std::string(1, c), {3}, {1}, {}});
    std::vector<SKeyGroup> list2 = {SKeyGroup{"@", {0}, {2}, {}}, SKeyGroup{"~", {9}, {2}, {}}};
    CDataLessons series;
    GenerateLessonSeries(series, 40, 60, 301, 30, 8, 5, list1, list2, set.m_dataTextTranslation);
    const CDataLessonParameters& first = series.m_arrDataLessonParameters[0];
    // The single main group is topped up with the first two Shift groups.
    EXPECT_EQ(first.m_arrstrNewCharacters, (Strings{"a", "A", "B"}));
    // C = 30 / 8 = 3 lessons at the end share list 2: 2 / 3 = 0, 2 / 2 = 1, 1 / 1 = 1.
    std::vector<std::string> taught;
    // Every group of both lists is taught exactly once, in list order, with list 2 last.
    for (const CDataLessonParameters& l : series.m_arrDataLessonParameters)
        taught.insert(taught.end(), l.m_arrstrNewCharacters.begin(), l.m_arrstrNewCharacters.end());
    EXPECT_EQ(taught, (Strings{"a", "A", "B", "C", "D", "E", "@", "~"}));
}

TEST(GenerateLessonSeries, SpeedAndErrorCurves)
{
    const CDataConfigSet set = MakeSet({}, "");
    // Each level is run with 40 lessons and 60 main groups.
    for (int32_t level = 0; level < kLessonLevelCount; ++level) {
        const SLessonLevel* p = GetLessonLevel(level);
        CDataLessons series;
        GenerateLessonSeries(series, 40, kStartSpeedBase, p->m_nSpeedBase, p->m_nFirstErrorLimit,
                             p->m_nFinalErrorLimit, p->m_nMinutes, MainGroups(60), {}, set.m_dataTextTranslation);
        // At every level the first lesson starts at speed 70, whatever the level's speed base.
        EXPECT_EQ(series.m_arrDataLessonParameters.at(0).m_nSpeedLimit, 70) << level;
        EXPECT_EQ(series.m_arrDataLessonParameters.at(0).m_nErrorRateLimit, p->m_nFirstErrorLimit) << level;
        if (level == 1) {
            // trunc(311 - 241 / (100 / 120 + 1)) = 179; error: trunc(22 / (100 / 40 + 1) + 8) = 14.
            EXPECT_EQ(series.m_arrDataLessonParameters.at(10).m_nSpeedLimit, 179);
            EXPECT_EQ(series.m_arrDataLessonParameters.at(10).m_nErrorRateLimit, 14);
        }
        int32_t previous = 0;
        for (const CDataLessonParameters& l : series.m_arrDataLessonParameters) {
            // Speed limits never fall from lesson to lesson and stay below the level's speed base
            // plus 10.
            EXPECT_GE(l.m_nSpeedLimit, previous);
            EXPECT_LT(l.m_nSpeedLimit, p->m_nSpeedBase + 10);
            previous = l.m_nSpeedLimit;
        }
    }
    // Indexes 3 and -1 give null, so a caller must check the result before using it.
    EXPECT_EQ(GetLessonLevel(3), nullptr);
    EXPECT_EQ(GetLessonLevel(-1), nullptr);
}

TEST(CreateLessonSeries, FromASetAndOncePerKind)
{
    CDataConfigSet set = MakeSet(
        {
            {"f", 'F', 0, 3, 0, 1},
            {"j", 'J', 0, 6, 1, 0},
            {"d", 'D', 0, 2, 2, 2},
            {"k", 'K', 0, 7, 3, 3},
            {"Space", 0, 0, 4, 4, 4},
        },
        "fjdkFJDK");
    // The set name becomes the prefix of the series name.
    set.m_strName = "Deutsch (Deutschland)";
    set.m_strSourceTextFileName = "0407";
    set.m_dataAbcd.m_strName = "Deutsch";

    std::vector<CDataLessons> student;
    CDataLessons series;
    series.m_arrDataOneLessonResults.resize(2); // a leftover that Reset clears
    // The arguments are the student's stored series, the set, level 0 and 1 for key-priority
    // order. A result of 0 means the series was built.
    ASSERT_EQ(CreateLessonSeries(student, set, 0, 1, series), 0);
    // The name is the set name, " - " and the level's name.
    EXPECT_EQ(series.m_strLessonsName, "Deutsch (Deutschland) - F\xfcr Anf\xe4nger");
    EXPECT_EQ(series.m_nLessonLevel, 0);
    EXPECT_EQ(series.m_bUseFrequencyPriority, 0);
    EXPECT_EQ(series.m_strDataConfigSetName, "Deutsch (Deutschland)");
    EXPECT_EQ(series.m_strSourceTextFileName, "0407");
    EXPECT_EQ(series.m_strKeyboardNr, "0407");
    EXPECT_EQ(series.m_dataAbcd.m_strName, "Deutsch");
    EXPECT_TRUE(series.m_arrDataOneLessonResults.empty());
    // Level 0: N = g = 9 groups; m = 7, A = 4, C = 0, B = 3; lessons 4 and 8 are reviews.
    ASSERT_FALSE(series.m_arrDataLessonParameters.empty());
    EXPECT_EQ(series.m_arrDataLessonParameters[0].m_arrstrNewCharacters, (Strings{"f", "j", "d"}));

    student.push_back(series);
    CDataLessons again;
    // A series with the same set, level and order already among the student's series is refused,
    // and no lessons are written into the output.
    EXPECT_EQ(CreateLessonSeries(student, set, 0, 1, again), static_cast<int32_t>(kMsgSeriesExists));
    EXPECT_TRUE(again.m_arrDataLessonParameters.empty());
    // Another order or level is a new kind.
    EXPECT_EQ(CreateLessonSeries(student, set, 0, 0, again), 0);
    EXPECT_EQ(again.m_bUseFrequencyPriority, 1);
    // In frequency order j (frequency 0) comes before f (1).
    EXPECT_EQ(again.m_arrDataLessonParameters[0].m_arrstrNewCharacters, (Strings{"j", "f", "d"}));
    EXPECT_EQ(CreateLessonSeries(student, set, 2, 1, again), 0);
    // Level 5 is unknown and gives -1.
    EXPECT_EQ(CreateLessonSeries(student, set, 5, 1, again), -1);
}
