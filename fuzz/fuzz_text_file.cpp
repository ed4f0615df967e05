// A student's text file: the bytes as the reader converts them, then prepared for typing on a
// German keyboard (with and without the keys of the typeable forms) and typed through to its
// end. The prepared text holds only characters the keyboard types, begins and ends with no
// white space, and every right keystroke is taken.
#include "FuzzCommon.h"

#include "app/LessonFlow.h"
#include "app/TypingEngine.h"

namespace {

CDataKey Key(const char* pszMain, int32_t nFinger, char chShift = 0, char chAlt = 0)
{
    CDataKey key;
    key.m_strMainChar = pszMain;
    key.m_nFingerType = nFinger;
    key.m_chShiftChar = chShift;
    key.m_chAltChar = chAlt;
    return key;
}

// Letters with capitals, umlauts, digits and some signs; bForms adds "-", '"' and "'".
std::vector<CDataKey> Keyboard(bool bForms)
{
    std::vector<CDataKey> keys;
    keys.push_back(Key("Shift", 0));
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        const char main[2] = {ch, 0};
        keys.push_back(Key(main, ch < 'm' ? 3 : 6, static_cast<char>(ch - 'a' + 'A'), ch == 'q' ? '@' : 0));
    }
    keys.push_back(Key("\xE4", 9, '\xC4'));
    keys.push_back(Key("\xF6", 8, '\xD6'));
    keys.push_back(Key("\xFC", 9, '\xDC'));
    keys.push_back(Key("\xDF", 9, '?'));
    const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    const char shifted[] = "!\"\xA7$%&/()=";
    for (int i = 0; i < 10; ++i)
        keys.push_back(Key(digits[i], 1 + i % 8, bForms || shifted[i] != '"' ? shifted[i] : 0));
    keys.push_back(Key(".", 8, ':'));
    keys.push_back(Key(",", 7, ';'));
    keys.push_back(Key("^", 0));
    if (bForms) {
        keys.push_back(Key("-", 9, '_'));
        keys.push_back(Key("#", 9, '\''));
    }
    return keys;
}

const std::string kSequenceChars = "\xE2\xC2\xEE";
const std::vector<std::string> kSequences = {"^a", "^A", ""};

void Fail(const char* pszWhat, const std::string& strText)
{
    std::fprintf(stderr, "%s\n--- prepared\n%s\n", pszWhat, strText.c_str());
    std::abort();
}

bool IsWhite(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInit();
    if (nSize == 0)
        return 0;
    // The first byte chooses the keyboard and whether the read limit cut the bytes.
    const bool bForms = (pData[0] & 1) != 0;
    const bool bCut = (pData[0] & 2) != 0;
    const std::string strBytes(reinterpret_cast<const char*>(pData) + 1, nSize - 1);

    SLeftOutChars leftOut;
    const std::string strText = TextFileToTypingText(strBytes, bCut, &leftOut);
    if (leftOut.m_nCount < 0 || static_cast<size_t>(leftOut.m_nCount) > strBytes.size())
        Fail("the reader counted more characters than the file has", strText);

    static const std::vector<CDataKey> kKeys[2] = {Keyboard(false), Keyboard(true)};
    CManualTypingClock clock;
    CTypingEngine engine(&clock);
    engine.SelectKeyboard(0, kKeys[bForms ? 1 : 0], kSequenceChars, kSequences);
    CDataMainFrame data;
    engine.Initialization(&data, strText, kErrorModeNoTwoInARow);

    std::string strPrepared;
    for (const STextChar& tc : data.m_arrTextChars)
        strPrepared += tc.m_chChar;
    for (char ch : strPrepared)
        if (!engine.GetKeyboard().IsAllowed(ch) || ch == '\r')
            Fail("a character the keyboard cannot type was kept", strPrepared);
    if (!strPrepared.empty() && (IsWhite(strPrepared.front()) || IsWhite(strPrepared.back())))
        Fail("white space at an end", strPrepared);
    if (strPrepared.find("  ") != std::string::npos)
        Fail("two blanks in a row", strPrepared);
    if (engine.GetLeftOut().m_strChars.size() > SLeftOutChars::kMaxListed)
        Fail("the list of left-out characters grew past its limit", strPrepared);

    engine.OnFocusGained();
    for (size_t i = 0; i < data.m_arrTextChars.size(); ++i) {
        clock.Advance(120);
        if (engine.OnChar(data.m_arrTextChars[i].m_chChar).eOutcome != ETypingOutcome::Right)
            Fail("a right keystroke was not taken", strPrepared);
    }
    if (data.m_nPosition != static_cast<int32_t>(data.m_arrTextChars.size()))
        Fail("the typing did not reach the end", strPrepared);
    return 0;
}
