#pragma once

// Small keyboards and helpers shared by the typing engine and statistics tests.

#include "../shared/SampleKeyboard.h"
#include "../shared/TestFiles.h"

#include "app/TypingEngine.h"

#include <string>
#include <vector>

namespace typing_test {

inline CDataKey MakeKey(const std::string& main, char shift, int32_t finger, char alt = 0,
                        char altShift = 0)
{
    return sample::Key(main, finger, shift, alt, altShift);
}

// Letters a..z (Shift gives the capital), digits, "." ":" and "," ";", a dead key "^",
// AltGr "@" on q and AltGr-Shift "~" on e, and named keys that type nothing.
inline std::vector<CDataKey> SmallKeyboard()
{
    std::vector<CDataKey> keys;
    keys.push_back(MakeKey("Shift", 0, 0));
    keys.push_back(MakeKey("Backspace", 0, 9));
    const std::string left = "qwertasdfgyxcvb";
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        const int32_t finger = left.find(ch) != std::string::npos ? 3 : 6;
        char alt = ch == 'q' ? '@' : 0;
        char altShift = ch == 'e' ? '~' : 0;
        keys.push_back(MakeKey(std::string(1, ch), static_cast<char>(ch - 'a' + 'A'), finger, alt, altShift));
    }
    for (char ch = '0'; ch <= '9'; ++ch)
        keys.push_back(MakeKey(std::string(1, ch), 0, ch < '5' ? 2 : 7));
    keys.push_back(MakeKey(".", ':', 8));
    keys.push_back(MakeKey(",", ';', 7));
    keys.push_back(MakeKey("^", 0, 0));
    keys.push_back(MakeKey("a", '!', 1)); // a second key for "a": the first one wins
    return keys;
}

// Composed characters: \xE2 (a with circumflex) by "^a", \xC2 (capital) by "^A",
// \xEE (i with circumflex) has an empty sequence and cannot be typed.
inline const std::string kSequenceChars = "\xE2\xC2\xEE";
inline const std::vector<std::string> kSequences = {"^a", "^A", ""};

inline void UseSmallKeyboard(CTypingEngine& engine)
{
    engine.SelectKeyboard(0, SmallKeyboard(), kSequenceChars, kSequences);
}

// Points the program folder at a fresh temporary folder with "log" for the test's life.
using CTempProgramFolder = testfiles::CTestProgramFolder;

} // namespace typing_test
