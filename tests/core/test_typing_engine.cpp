#include "TypingFixtures.h"

#include "data/DataLessonResults.h"

#include <gtest/gtest.h>

using namespace typing_test;

namespace {

// An engine on a manual clock with the small keyboard, its text prepared and the
// editor focused at 1000 ms.
class TypingEngineTest : public ::testing::Test
{
protected:
    void Start(const std::string& text, int32_t mode)
    {
        UseSmallKeyboard(m_engine);
        m_engine.Initialization(&m_data, text, mode);
        m_data.m_bEnded = 0;
        m_clock.Set(1000);
        m_engine.OnFocusGained();
    }
    SKeystrokeResult Type(char ch, int64_t afterMs = 100)
    {
        m_clock.Advance(afterMs);
        return m_engine.OnChar(ch);
    }

    CManualTypingClock m_clock;
    CTypingEngine m_engine{&m_clock};
    CDataMainFrame m_data;
};

std::string Prepared(const std::string& text)
{
    CTypingKeyboard keyboard;
    keyboard.Set(SmallKeyboard(), kSequenceChars, kSequences);
    return keyboard.PrepareText(text);
}

} // namespace

TEST(TextPreparation, Rules)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"ab\r\ncd", "ab\ncd"},                  // the filter removes the CR
        {"a  b   c", "a b c"},                    // blanks collapse
        {"ab\r\n\r\n\r\n\ncd", "ab\ncd"},        // empty lines collapse into one line break
        {"a,b c", "a, b c"},                      // text with a blank: a blank after a comma before a letter
        {"1,5", "1,5"},                           // text without a blank keeps it
        {"Ende.Dann z.B.", "Ende. Dann z. B."},   // and after a full stop before a capital
        {"x a.\nb", "x a.\nb"},                   // no blank before a line break
        {"a , b", "a, b"},
        {"\t\ta\t b\t", "a\tb"},
        {" \n a\n ,b", "a, b"},                 // the comma joins the line before it
        {"a#b$c", "abc"},                         // characters no key types are removed
        {"\xE2 \xEE", "\xE2"},                    // a composed character needs a key sequence
        {"A@~!", "A@~!"},
        {"", ""},
        {" \r\n\t ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Prepared(c.text), c.expected) << "text: " << c.text;
}

// Numbers, addresses and file names stay as written.
TEST(TextPreparation, NumbersAndAddressesKeepTheirSigns)
{
    const char* const texts[] = {
        "a 1,5 kg", "a 2.49 euro", "an juergen@web.de", "die datei.txt", "um 1.000,50 mal", "www.sbb.ch ja",
        "a 3.a b",
    };
    for (const char* text : texts)
        EXPECT_EQ(Prepared(text), text);
}

// A character the keyboard lacks becomes its nearest typeable form, else it is left out and
// counted once per occurrence; control characters leave no count.
TEST(TextPreparation, NearestFormsAndLeftOutCharacters)
{
    std::vector<CDataKey> keys = SmallKeyboard();
    keys.push_back(MakeKey("-", '_', 9));
    keys.push_back(MakeKey("'", '"', 9));
    CTypingKeyboard full;
    full.Set(keys, kSequenceChars, kSequences);
    CTypingKeyboard small;
    small.Set(SmallKeyboard(), kSequenceChars, kSequences);
    struct Case { const CTypingKeyboard* keyboard; const char* text; const char* expected; int32_t left; std::u32string which; };
    const Case cases[] = {
        {&full, "a\x97" "b \x96 c", "a-b - c", 0, U""},
        {&full, "\x84" "ja\x93 \x82" "so\x91 \x93" "yes\x94", "\"ja\" 'so' \"yes\"", 0, U""},
        {&full, "na\x85 und", "na... und", 0, U""},
        {&full, "ab\xA0" "cd", "ab cd", 0, U""},                     // a no-break space
        {&full, "tren\xADnen x", "trennen x", 0, U""},                // a soft hyphen goes silently
        {&small, "a\x97" "b \x84" "c\x93", "ab c", 3, U"\u2014\u201E\u201C"}, // no "-" or '"': left out
        {&full, "a#b#c$ \x80", "abc", 4, U"#$\u20AC"},
        {&full, "a\r\nb\x01\x7F", "a\nb", 0, U""},
    };
    for (const Case& c : cases) {
        SLeftOutChars left;
        EXPECT_EQ(c.keyboard->PrepareText(c.text, &left), c.expected) << c.text;
        EXPECT_EQ(left.m_nCount, c.left) << c.text;
        EXPECT_TRUE(left.m_strChars == c.which) << c.text;
    }
}

TEST(TextPreparation, FingerAndStrokes)
{
    CTypingKeyboard keyboard;
    keyboard.Set(SmallKeyboard(), kSequenceChars, kSequences);
    struct Case { char ch; int32_t finger; int32_t strokes; };
    const Case cases[] = {
        {'a', 3, 1}, {'A', 3, 2}, {'k', 6, 1}, {'K', 6, 2},
        {'@', 3, 2},            // AltGr
        {'~', 3, 3},            // AltGr and Shift
        {'!', 1, 2},            // only the second "a" key has it
        {' ', 4, 1}, {'\n', 9, 1}, {'\t', 0, 1},
        {'\xE2', 0, 2},         // "^" then "a": finger of "^", strokes summed
        {'\xC2', 0, 3},         // "^" then Shift "A"
        {'#', -1, 1},           // no key
        {'\xEE', -1, 1},        // empty sequence: the character itself, on no key
    };
    for (const Case& c : cases) {
        int32_t finger = 99, strokes = 99;
        keyboard.GetFingerAndStrokes(c.ch, finger, strokes);
        EXPECT_EQ(finger, c.finger) << int(static_cast<unsigned char>(c.ch));
        EXPECT_EQ(strokes, c.strokes) << int(static_cast<unsigned char>(c.ch));
    }
}

TEST(TextPreparation, SequencesShorterThanTheirCharactersDoNotCrash)
{
    CTypingKeyboard keyboard;
    keyboard.Set(SmallKeyboard(), "\xE2\xC2", {"^a"});
    EXPECT_TRUE(keyboard.IsAllowed('\xE2'));
    EXPECT_FALSE(keyboard.IsAllowed('\xC2'));
}

TEST(TextPreparation, TheCodeOfAnUnrepresentableKeystrokeIsNeverInAText)
{
    // Even a keyboard with a key for it keeps it out, so such a keystroke is never right.
    std::vector<CDataKey> keys = SmallKeyboard();
    keys.push_back(MakeKey(std::string(1, kCharOutsideCodePage), 0, 5));
    CTypingKeyboard keyboard;
    keyboard.Set(keys, kSequenceChars, kSequences);
    EXPECT_FALSE(keyboard.IsAllowed(kCharOutsideCodePage));
    EXPECT_EQ(keyboard.PrepareText(std::string("a") + kCharOutsideCodePage + "b"), "ab");
}

TEST_F(TypingEngineTest, InitializationFillsTheArrayInResetState)
{
    Start("Ab \xE2", kErrorModeNoTwoInARow);
    ASSERT_EQ(m_data.m_arrTextChars.size(), 4u);
    const STextChar& first = m_data.m_arrTextChars[0];
    EXPECT_EQ(first.m_chChar, 'A');
    EXPECT_EQ(first.m_nStrokes, 2);
    EXPECT_EQ(first.m_nFinger, 3);
    EXPECT_EQ(first.m_nCharType, kCharNotMeasured);
    EXPECT_EQ(first.m_nWidth, -1);
    EXPECT_EQ(first.m_nLineEnd, 2);
    EXPECT_EQ(first.m_nTime, 0);
    EXPECT_EQ(first.m_nLeft, 0);
    EXPECT_TRUE(first.m_arrErrors.empty());
    EXPECT_EQ(m_data.m_arrTextChars[3].m_nStrokes, 2);
    EXPECT_EQ(m_data.m_nPosition, 0);
    EXPECT_EQ(m_engine.GetLastErrorPosition(), -100);
    EXPECT_TRUE(m_engine.IsPrepared());

    // The keyboard of the same configuration set is not copied again; a missing set keeps it.
    EXPECT_FALSE(m_engine.SelectKeyboard(0, {}, "", {}));
    EXPECT_FALSE(m_engine.SelectKeyboard(-1, {}, "", {}));
    EXPECT_EQ(m_engine.GetConfigSetIndex(), 0);
    EXPECT_TRUE(m_engine.SelectKeyboard(1, {}, "", {}));
    m_engine.Initialization(&m_data, "abc", kErrorModeNoTwoInARow);
    EXPECT_TRUE(m_data.m_arrTextChars.empty()); // nothing can be typed on an empty keyboard
}

TEST_F(TypingEngineTest, EmptyTextAndMissingDataPassKeysThrough)
{
    Start(" \r\n ", kErrorModeNoTwoInARow);
    EXPECT_TRUE(m_data.m_arrTextChars.empty());
    SKeystrokeResult r = Type('a');
    EXPECT_EQ(r.eOutcome, ETypingOutcome::PassedOn);
    EXPECT_TRUE(r.bPassOn);
    EXPECT_FALSE(r.bTellFrame);

    CTempProgramFolder folder("engine_null");
    CTypingEngine engine(&m_clock);
    engine.Initialization(nullptr, "abc", kErrorModeNoTwoInARow);
    EXPECT_NE(folder.ReadLog().find("\tERROR\tTypingTutorial\tCViewEditorTT::Initialization "
                                    "m_pcDataMainFrame is NULL!\r\n"),
              std::string::npos);
    EXPECT_EQ(engine.OnChar('a').eOutcome, ETypingOutcome::PassedOn);
}

TEST_F(TypingEngineTest, ShiftTextIn300And700Milliseconds)
{
    Start("Ab", kErrorModeNoTwoInARow);
    SKeystrokeResult r = Type('A', 4321); // the first keystroke counts 300 ms whatever the delay
    EXPECT_EQ(r.eOutcome, ETypingOutcome::Right);
    EXPECT_EQ(r.eSound, ETypingSound::Stroke);
    EXPECT_TRUE(r.bTellFrame);
    EXPECT_TRUE(r.bPassOn);
    EXPECT_FALSE(r.bTextEnded);
    r = Type('b', 700);
    EXPECT_TRUE(r.bTextEnded);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_nTime, 300);
    EXPECT_EQ(m_data.m_arrTextChars[1].m_nTime, 700);

    CDataLessonResults results;
    m_data.GetLessonResults(results);
    EXPECT_DOUBLE_EQ(results.m_fTypingSpeed, 180.0);
    EXPECT_EQ(results.m_fErrorRate, 0.0);
    EXPECT_EQ(results.m_tmspanDuration, 1);
    EXPECT_EQ(results.m_nLessonType, 0);
    EXPECT_TRUE(results.m_tmLessonCompleted.IsValid());
    const SLiveValues live = m_data.GetLiveValues(180, 5.0, 0);
    EXPECT_EQ(live.m_nStrokes, 3);
    EXPECT_EQ(live.m_nElapsedSeconds, 1);
    EXPECT_EQ(live.m_nSpeedValue, 50);
}

TEST_F(TypingEngineTest, WrongFirstKeystrokeBooks300AndKeepsTheRealDelay)
{
    Start("ab", kErrorModeIgnore);
    SKeystrokeResult r = Type('x', 1234);
    EXPECT_EQ(r.eOutcome, ETypingOutcome::Wrong);
    EXPECT_EQ(r.eSound, ETypingSound::ErrorThenStroke);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_nTime, 300);
    ASSERT_EQ(m_data.m_arrTextChars[0].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_arrErrors[0].m_nTime, 1234);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_arrErrors[0].m_chChar, 'x');
}

// One row per keystroke: what it did and where the cursor stands afterwards.
struct SStep
{
    char key;
    ETypingOutcome outcome;
    int32_t position;
    int32_t message;
};

void RunSteps(CTypingEngine& engine, CManualTypingClock& clock, CDataMainFrame& data,
              const std::vector<SStep>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        clock.Advance(100);
        const SKeystrokeResult r = engine.OnChar(steps[i].key);
        EXPECT_EQ(r.eOutcome, steps[i].outcome) << "step " << i;
        EXPECT_EQ(data.m_nPosition, steps[i].position) << "step " << i;
        EXPECT_EQ(r.nMessageId, steps[i].message) << "step " << i;
        // Every key the error mode refuses, the first three as well, gets its sign at once.
        EXPECT_EQ(r.bShowRefusal, steps[i].outcome == ETypingOutcome::Refused) << "step " << i;
    }
}

TEST_F(TypingEngineTest, ModeNoTwoErrorsInARow)
{
    Start("abcdef", kErrorModeNoTwoInARow);
    using O = ETypingOutcome;
    RunSteps(m_engine, m_clock, m_data, {
        {'a', O::Right, 1, 0},
        {'x', O::Wrong, 2, 0},   // recorded, the cursor moves on
        {'y', O::Refused, 2, 0}, // a second error right after it is refused
        {'y', O::Refused, 2, 0},
        {'y', O::Refused, 2, 0},
        {'y', O::Refused, 2, kMsgTwoErrorsInARow}, // the fourth refusal shows 149
        {'y', O::Refused, 2, kMsgTwoErrorsInARow}, // and every one after it
        {'c', O::Right, 3, 0},
        {'x', O::Wrong, 4, 0},
        {'\b', O::Corrected, 3, 0}, // Backspace goes back onto the error
        {'d', O::Right, 4, 0},
    });
    EXPECT_EQ(m_data.m_arrTextChars[1].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_arrErrors.size(), 0u);
    EXPECT_EQ(m_data.m_arrTextChars[3].m_arrErrors.size(), 1u); // the error stays counted
    // The refused keystrokes' time stays booked at the position they were typed at.
    EXPECT_EQ(m_data.m_arrTextChars[2].m_nTime, 6 * 100);
    EXPECT_EQ(m_engine.GetRefusals(), 0);
}

TEST_F(TypingEngineTest, ModeBackspaceRequired)
{
    Start("abc", kErrorModeBackspace);
    using O = ETypingOutcome;
    RunSteps(m_engine, m_clock, m_data, {
        {'x', O::Wrong, 1, 0},
        {'b', O::Refused, 1, 0}, // even the right character is refused
        {'y', O::Refused, 1, 0},
        {'z', O::Refused, 1, 0},
        {'b', O::Refused, 1, kMsgCorrectWithBackspace},
        {'\b', O::Corrected, 0, 0},
        {'a', O::Right, 1, 0},
        {'b', O::Right, 2, 0},
    });
    // Refused keystrokes book no time; the correction books none either.
    EXPECT_EQ(m_data.m_arrTextChars[0].m_nTime, 300 + 600);
    EXPECT_EQ(m_data.m_arrTextChars[1].m_nTime, 100);
    ASSERT_EQ(m_data.m_arrTextChars[0].m_arrErrors.size(), 1u);
}

TEST_F(TypingEngineTest, ModeIgnoreRecordsEveryError)
{
    Start("abcd", kErrorModeIgnore);
    using O = ETypingOutcome;
    RunSteps(m_engine, m_clock, m_data, {
        {'x', O::Wrong, 1, 0},
        {'y', O::Wrong, 2, 0},
        {'z', O::Wrong, 3, 0},
        {'\b', O::Corrected, 2, 0},
        {'q', O::Wrong, 3, 0}, // a second error at the same position
    });
    EXPECT_EQ(m_data.m_arrTextChars[0].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[1].m_arrErrors.size(), 1u);
    ASSERT_EQ(m_data.m_arrTextChars[2].m_arrErrors.size(), 2u);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_arrErrors[1].m_chChar, 'q');
    // Two wrong keystrokes at one position count twice.
    const SLiveValues live = m_data.GetLiveValues(100, 5.0, 0);
    EXPECT_EQ(live.m_nErrorStrokes, 4);
    EXPECT_EQ(live.m_nStrokes, 3);
}

TEST_F(TypingEngineTest, SpecialKeys)
{
    // Backspace after a right keystroke, Enter for a line break and for a space.
    Start("ab c\nd", kErrorModeIgnore);
    using O = ETypingOutcome;
    RunSteps(m_engine, m_clock, m_data, {
        {'a', O::Right, 1, 0},
        {'\b', O::Wrong, 2, 0},
        {'\r', O::Wrong, 3, 0},
        {'c', O::Right, 4, 0},
        {'\r', O::Right, 5, 0},
    });
    ASSERT_EQ(m_data.m_arrTextChars[1].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[1].m_arrErrors[0].m_nCharType, kCharBackspace);
    ASSERT_EQ(m_data.m_arrTextChars[2].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_arrErrors[0].m_nCharType, kCharLineBreak);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_arrErrors[0].m_chChar, '\n');

    // Esc passes through and leaves everything alone.
    const SKeystrokeResult esc = Type(27);
    EXPECT_EQ(esc.eOutcome, ETypingOutcome::PassedOn);
    EXPECT_TRUE(esc.bPassOn);
    EXPECT_EQ(m_data.m_nPosition, 5);
}

TEST_F(TypingEngineTest, ErrorCharacterTypes)
{
    Start("aaaa", kErrorModeIgnore);
    const char keys[] = {' ', '\t', 1, 'b'};
    const int32_t types[] = {kCharSpace, kCharTab, kCharOrdinary, kCharOrdinary};
    for (int i = 0; i < 4; ++i) {
        Type(keys[i]);
        ASSERT_EQ(m_data.m_arrTextChars[i].m_arrErrors.size(), 1u);
        EXPECT_EQ(m_data.m_arrTextChars[i].m_arrErrors[0].m_nCharType, types[i]) << i;
    }
}

TEST_F(TypingEngineTest, NumericDecimalSigns)
{
    for (int numeric = 0; numeric <= 1; ++numeric) {
        Start("1.5,2", kErrorModeIgnore);
        m_data.m_bNumericText = numeric;
        Type('1');
        const ETypingOutcome comma = Type(',').eOutcome;
        Type('5');
        const ETypingOutcome dot = Type('.').eOutcome;
        const ETypingOutcome expected = numeric ? ETypingOutcome::Right : ETypingOutcome::Wrong;
        EXPECT_EQ(comma, expected) << numeric;
        EXPECT_EQ(dot, expected) << numeric;
    }
}

TEST_F(TypingEngineTest, StoppedEditorShowsMessage222FromTheFourthKey)
{
    Start("ab", kErrorModeNoTwoInARow);
    Type('a');
    EXPECT_TRUE(Type('b').bTextEnded);
    m_data.m_bEnded = 1; // the frame ended and evaluated the typing
    EXPECT_FALSE(m_engine.OnFocusLost());
    EXPECT_TRUE(m_engine.IsStopped());
    const int32_t expected[] = {0, 0, 0, kMsgTypingFinished, kMsgTypingFinished};
    for (int32_t message : expected) {
        const SKeystrokeResult r = Type('a');
        EXPECT_EQ(r.eOutcome, ETypingOutcome::Refused);
        EXPECT_EQ(r.nMessageId, message);
        EXPECT_TRUE(r.bPassOn);
        EXPECT_FALSE(r.bShowRefusal); // the typing is over: message 222, no sign of a refusal
    }
    EXPECT_FALSE(m_engine.IsMetronomeActive());
    // The next text starts afresh.
    m_engine.Initialization(&m_data, "ab", kErrorModeNoTwoInARow);
    EXPECT_FALSE(m_engine.IsStopped());
    EXPECT_EQ(m_engine.GetRefusals(), 0);
}

TEST_F(TypingEngineTest, FocusRestartsTheClock)
{
    Start("abcd", kErrorModeNoTwoInARow);
    Type('a');
    m_clock.Advance(60000); // in another window or a modal dialog
    EXPECT_TRUE(m_engine.OnFocusGained());
    Type('b', 250);
    EXPECT_EQ(m_data.m_arrTextChars[1].m_nTime, 250);

    // A clock that went backwards books nothing rather than a negative time.
    m_clock.Advance(-5000);
    EXPECT_EQ(Type('x', 0).eOutcome, ETypingOutcome::Wrong);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_nTime, 0);
    EXPECT_EQ(m_data.m_arrTextChars[2].m_arrErrors.at(0).m_nTime, 0);

    // While paused the frame is not told about focus changes.
    m_data.m_bPaused = 1;
    EXPECT_FALSE(m_engine.OnFocusLost());
    m_data.m_bPaused = 0;
    EXPECT_TRUE(m_engine.OnFocusLost());
    EXPECT_FALSE(m_engine.IsStopped());
}

TEST_F(TypingEngineTest, TimerTickAndIdle)
{
    Start("abc", kErrorModeNoTwoInARow);
    Type('a');
    m_clock.Advance(1000);
    STimerTick tick = m_engine.OnTimerTick(true);
    EXPECT_TRUE(tick.bActive);
    EXPECT_FALSE(tick.bCallIdle); // exactly 1000 ms is not idle yet
    m_clock.Advance(1);
    tick = m_engine.OnTimerTick(true);
    EXPECT_TRUE(tick.bCallIdle);
    EXPECT_EQ(tick.nIdleMs, 1001);
    EXPECT_FALSE(m_engine.OnTimerTick(false).bActive);
}

TEST_F(TypingEngineTest, IdleCountsOnlyFromAKeystroke)
{
    // Before the first keystroke of a text the student reads it: no idle report, however long.
    Start("abcd", kErrorModeNoTwoInARow);
    m_clock.Advance(60000);
    STimerTick tick = m_engine.OnTimerTick(true);
    EXPECT_TRUE(tick.bActive);
    EXPECT_FALSE(tick.bCallIdle);
    Type('a');
    m_clock.Advance(1001);
    EXPECT_TRUE(m_engine.OnTimerTick(true).bCallIdle);

    // After a pause: again only from the first keystroke after it.
    m_engine.WaitForNextKeystroke();
    EXPECT_TRUE(m_engine.OnFocusGained());
    m_clock.Advance(30000);
    EXPECT_FALSE(m_engine.OnTimerTick(true).bCallIdle);
    // A Backspace correction or a refused key is not timed and does not count either.
    Type('x');
    m_engine.WaitForNextKeystroke();
    EXPECT_EQ(Type('\b').eOutcome, ETypingOutcome::Corrected);
    m_clock.Advance(2000);
    EXPECT_FALSE(m_engine.OnTimerTick(true).bCallIdle);
    Type('b');
    m_clock.Advance(1001);
    tick = m_engine.OnTimerTick(true);
    EXPECT_TRUE(tick.bCallIdle);
    EXPECT_EQ(tick.nIdleMs, 1001);

    // A new text starts without idle counting.
    Start("abc", kErrorModeNoTwoInARow);
    m_clock.Advance(5000);
    EXPECT_FALSE(m_engine.OnTimerTick(true).bCallIdle);
}

TEST_F(TypingEngineTest, RedrawFollowsTheLayout)
{
    Start("abc", kErrorModeNoTwoInARow);
    m_data.m_arrTextChars[0].m_nLineEnd = 0;
    m_data.m_arrTextChars[1].m_nLineEnd = 1;
    EXPECT_EQ(Type('a').eRedraw, ETypingRedraw::InPlace);
    EXPECT_EQ(Type('x').eRedraw, ETypingRedraw::NewLine);
    // Backspace back onto the last character of a line marks the previous line.
    const SKeystrokeResult r = Type('\b');
    EXPECT_EQ(r.eRedraw, ETypingRedraw::Repaint);
    EXPECT_EQ(r.eSound, ETypingSound::Correction);
    EXPECT_FALSE(r.bTellFrame);
    EXPECT_TRUE(m_engine.IsPreviousLine());
    EXPECT_EQ(Type('b').eRedraw, ETypingRedraw::NewLine);
    EXPECT_FALSE(m_engine.IsPreviousLine());
    EXPECT_EQ(Type('c').eRedraw, ETypingRedraw::Repaint); // not laid out yet
}

TEST_F(TypingEngineTest, KeystrokeOutsideTheCodePageIsWrong)
{
    Start("^a", kErrorModeIgnore);
    EXPECT_FALSE(m_engine.IsRightKeystroke(kCharOutsideCodePage));
    EXPECT_EQ(Type(kCharOutsideCodePage).eOutcome, ETypingOutcome::Wrong);
    ASSERT_EQ(m_data.m_arrTextChars[0].m_arrErrors.size(), 1u);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_arrErrors[0].m_chChar, kCharOutsideCodePage);
    EXPECT_EQ(m_data.m_arrTextChars[0].m_arrErrors[0].m_nCharType, kCharOrdinary);
}

// Keys typed into the pause dialog or a refusal message: each row types the keys before it
// normally, then asks about the key typed into the dialog.
TEST_F(TypingEngineTest, KeysFromADialog)
{
    struct Case
    {
        int32_t mode;
        const char* before;
        char key;
        bool right;
        bool taken;
    };
    const Case cases[] = {
        {kErrorModeIgnore, "ab", ' ', true, true},             // the text's space
        {kErrorModeIgnore, "ab", '\r', false, false},          // Enter that only closed the dialog
        {kErrorModeIgnore, "ab", '\t', false, false},
        {kErrorModeIgnore, "ab", 'x', false, true},            // any other key: typed, right or wrong
        {kErrorModeIgnore, "ab", 'c', false, true},
        {kErrorModeIgnore, "ab c", '\r', true, true},          // Enter for the line break
        {kErrorModeIgnore, "ab c\n", 'd', true, true},
        {kErrorModeIgnore, "ab", '\b', false, true},           // Backspace: wrong, but typed
        {kErrorModeNoTwoInARow, "abx", '\b', true, true},      // the correction
        {kErrorModeNoTwoInARow, "abx", ' ', false, false},     // mode 0 would refuse it anyway
        {kErrorModeBackspace, "abx", ' ', false, false},       // only Backspace now
        {kErrorModeBackspace, "abx", 'c', false, true},        // refused when typed
        {kErrorModeBackspace, "abx", '\b', true, true},
    };
    for (const Case& c : cases) {
        Start("ab c\nd e", c.mode);
        for (const char* p = c.before; *p; ++p)
            Type(*p);
        EXPECT_EQ(m_engine.IsRightKeystroke(c.key), c.right) << c.mode << " " << c.before << " " << int(c.key);
        EXPECT_EQ(m_engine.TakesKeyFromDialog(c.key), c.taken) << c.mode << " " << c.before << " " << int(c.key);
    }
}

TEST_F(TypingEngineTest, BackspaceIsTheNextKeyWhileACorrectionIsDue)
{
    struct Case
    {
        int32_t mode;
        const char* typed;
        char next;
    };
    const Case cases[] = {
        {kErrorModeBackspace, "", 'a'},
        {kErrorModeBackspace, "a", 'b'},
        {kErrorModeBackspace, "x", '\b'},   // until the correction
        {kErrorModeBackspace, "xy", '\b'},  // a refused key changes nothing
        {kErrorModeBackspace, "x\b", 'a'},  // corrected: the character again
        {kErrorModeNoTwoInARow, "x", 'b'},  // the other modes go on with the next character
        {kErrorModeIgnore, "x", 'b'},
        {kErrorModeIgnore, "abc", 0},       // the end of the text
    };
    for (const Case& c : cases) {
        Start("abc", c.mode);
        for (const char* p = c.typed; *p; ++p)
            Type(*p);
        EXPECT_EQ(m_engine.NextKeyToShow(), c.next) << c.mode << " " << c.typed;
    }
}
