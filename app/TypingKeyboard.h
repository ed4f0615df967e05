#pragma once

#include "app/LeftOutChars.h"
#include "data/DataKey.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The code a keystroke is recorded with when the character it typed has no place in the code
// page (an "ê" from the ^ dead key, say): a byte the code page leaves undefined, which no
// prepared text holds, so such a keystroke is always wrong.
inline constexpr char kCharOutsideCodePage = '\x81';

// The keyboard the typing editor works with: the keys of a configuration set and
// its composed characters with the key sequence that types each. Answers which
// characters a text may hold and which finger and how many strokes each needs.
class CTypingKeyboard
{
public:
    CTypingKeyboard() { Set({}, {}, {}); }

    // strSequenceChars[i] is typed by the keys of arrSequences[i].
    void Set(const std::vector<CDataKey>& arrKeys, const std::string& strSequenceChars,
             const std::vector<std::string>& arrSequences);

    const std::vector<CDataKey>& GetKeys() const { return m_arrKeys; }
    const std::string& GetSequenceChars() const { return m_strSequenceChars; }
    const std::vector<std::string>& GetSequences() const { return m_arrSequences; }

    // The non-empty key sequence of a composed character, or null.
    const std::string* FindSequence(char ch) const;

    // Tab, LF, space, a composed character with a key sequence, or a character
    // that a key with a one-character main character types; never kCharOutsideCodePage.
    bool IsAllowed(char ch) const;

    // Finger (-1 unknown) and strokes (at least 1) of a character of the text.
    void GetFingerAndStrokes(char ch, int32_t& nFinger, int32_t& nStrokes) const;

    // The finger of every key press of a character, as many as its strokes: for each key of
    // its sequence (or the character alone) the key's finger, then the finger of the Shift key
    // of the other hand and of the right Alt key (AltGr) where the key needs them; -1 where the
    // keyboard has no such key or no key types the character.
    std::vector<int32_t> GetStrokeFingers(char ch) const;

    // The text made ready for typing: a character that cannot be typed becomes its nearest
    // typeable form where it has one (dashes "-", typographic quotes '"' and "'", the ellipsis
    // "...", a no-break space " "), else it is removed and counted in pLeftOut (control
    // characters such as CR are removed without a count); line ends as LF; when the text has
    // blanks, a blank after a "," followed by a letter and after a "." followed by an upper-case
    // letter (numbers, addresses and file names stay as written); doubled white space collapsed,
    // white space trimmed at both ends.
    std::string PrepareText(const std::string& strText, SLeftOutChars* pLeftOut = nullptr) const;

private:
    struct SKeyHit
    {
        int8_t nFinger = -1;
        int8_t nStrokes = 0; // 0: no key types the character
        bool bShift = false; // the character needs Shift
        bool bAltGr = false; // the character needs AltGr
    };
    void FingerAndStrokesOfKey(char ch, int32_t& nFinger, int32_t& nStrokes) const;
    void AppendStrokeFingers(char ch, std::vector<int32_t>& arrFingers) const;

    std::vector<CDataKey> m_arrKeys;
    std::string m_strSequenceChars;
    std::vector<std::string> m_arrSequences;
    std::array<SKeyHit, 256> m_arrKeyHits{};    // by character: the first key that types it
    std::array<int32_t, 256> m_arrSequenceIndex{}; // by character: its composed entry, -1 none
    int32_t m_nLeftShiftFinger = -1;  // the fingers of the modifier keys, -1 when missing
    int32_t m_nRightShiftFinger = -1;
    int32_t m_nAltGrFinger = -1;
};
