/*
 * Builds a German keyboard description for tests, listing its keys row by row and then the keypad,
 * each with its finger and its shift and Alt characters. Key fills one key, and GermanKeyboard
 * pushes the keys in layout order. SetSpecialIndices then scans the finished key list and records
 * where the modifier and editing keys sit. It must run after the last push, because the indices it
 * stores are positions in m_arrKeys.
 */
#pragma once

// A German keyboard in the order of the keyboard view's 75 layout slots, with the special-key
// indices set as the configuration-set reader sets them. Characters are Windows-1250.

#include "data/ViewTypes.h"

#include <cctype>
#include <string>

namespace sample {

// Layers given as 0 (the default) hold no character, so most keys set only a shift character and a
// few also set an Alt one.
inline CDataKey Key(const std::string& main, int finger, char shift = 0, char alt = 0, char altShift = 0)
{
    CDataKey key;
    key.m_strMainChar = main;
    key.m_chShiftChar = shift;
    key.m_chAltChar = alt;
    key.m_chAltShiftChar = altShift;
    key.m_nFingerType = finger;
    return key;
}

inline void SetSpecialIndices(CDataKeyboard& kb)
{
    // Each index is the key's position in the list, so adding or reordering keys shifts every
    // index recorded after that point.
    for (size_t i = 0; i < kb.m_arrKeys.size(); ++i) {
        // Names are lowercased before comparing, so "Shift", "CapsLock" and "Backspace" as written
        // below still match the lowercase names checked here.
        std::string name = kb.m_arrKeys[i].m_strMainChar;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int finger = kb.m_arrKeys[i].m_nFingerType;
        const int index = static_cast<int>(i);
        // Fingers above 4 count as the right hand, so the Shift with finger 0 becomes m_nShiftLeft
        // and the one with finger 9 becomes m_nShiftRight. Likewise Alt with finger 4 is left and
        // Alt with finger 5 is right. Ctrl and Enter are never recorded.
        if (name == "shift")
            (finger > 4 ? kb.m_nShiftRight : kb.m_nShiftLeft) = index;
        else if (name == "alt")
            (finger > 4 ? kb.m_nAltRight : kb.m_nAltLeft) = index;
        else if (name == "tab")
            kb.m_nTab = index;
        else if (name == "backspace")
            kb.m_nBackspace = index;
        else if (name == "capslock")
            kb.m_nCapsLock = index;
    }
}

inline SKeyboardInfo GermanKeyboard()
{
    SKeyboardInfo info;
    CDataKeyboard& kb = info.m_cKeyboard;
    kb.m_strKeyboardName = "Deutsch";
    auto& k = kb.m_arrKeys;
    // Row 1
    k.push_back(Key("^", 0, '\xB0'));
    k.push_back(Key("1", 0, '!'));
    k.push_back(Key("2", 1, '"'));
    k.push_back(Key("3", 2, '\xA7'));
    k.push_back(Key("4", 3, '$'));
    k.push_back(Key("5", 3, '%'));
    k.push_back(Key("6", 6, '&'));
    k.push_back(Key("7", 6, '/', '{'));
    k.push_back(Key("8", 7, '(', '['));
    k.push_back(Key("9", 8, ')', ']'));
    k.push_back(Key("0", 9, '=', '}'));
    k.push_back(Key("\xDF", 9, '?', '\\'));
    k.push_back(Key("\xB4", 9, '`'));
    k.push_back(Key("Backspace", 9));
    // Row 2
    k.push_back(Key("Tab", 0));
    k.push_back(Key("q", 0, 'Q', '@'));
    k.push_back(Key("w", 1, 'W'));
    k.push_back(Key("e", 2, 'E', '\x80'));
    k.push_back(Key("r", 3, 'R'));
    k.push_back(Key("t", 3, 'T'));
    k.push_back(Key("z", 6, 'Z'));
    k.push_back(Key("u", 6, 'U'));
    k.push_back(Key("i", 7, 'I'));
    k.push_back(Key("o", 8, 'O'));
    k.push_back(Key("p", 9, 'P'));
    k.push_back(Key("\xFC", 9, '\xDC'));
    k.push_back(Key("+", 9, '*', '~'));
    k.push_back(Key("Enter", 9));
    // Row 3
    k.push_back(Key("CapsLock", 0));
    k.push_back(Key("a", 0, 'A'));
    k.push_back(Key("s", 1, 'S'));
    k.push_back(Key("d", 2, 'D'));
    k.push_back(Key("f", 3, 'F'));
    k.push_back(Key("g", 3, 'G'));
    k.push_back(Key("h", 6, 'H'));
    k.push_back(Key("j", 6, 'J'));
    k.push_back(Key("k", 7, 'K'));
    k.push_back(Key("l", 8, 'L'));
    k.push_back(Key("\xF6", 9, '\xD6'));
    k.push_back(Key("\xE4", 9, '\xC4'));
    k.push_back(Key("#", 9, '\''));
    // Row 4
    k.push_back(Key("Shift", 0));
    k.push_back(Key("y", 0, 'Y'));
    k.push_back(Key("x", 1, 'X'));
    k.push_back(Key("c", 2, 'C'));
    k.push_back(Key("v", 3, 'V'));
    k.push_back(Key("b", 3, 'B'));
    k.push_back(Key("n", 6, 'N'));
    k.push_back(Key("m", 6, 'M', '\xB5'));
    k.push_back(Key(",", 7, ';'));
    k.push_back(Key(".", 8, ':'));
    k.push_back(Key("-", 9, '_'));
    k.push_back(Key("Shift", 9));
    // Row 5
    k.push_back(Key("Ctrl", 0));
    k.push_back(Key("Alt", 4));
    k.push_back(Key("Space", 4));
    k.push_back(Key("Alt", 5));
    k.push_back(Key("Ctrl", 9));
    // Keypad
    k.push_back(Key("NumLock", 6));
    k.push_back(Key("/", 7));
    k.push_back(Key("*", 8));
    k.push_back(Key("-", 9));
    k.push_back(Key("7", 6));
    k.push_back(Key("8", 7));
    k.push_back(Key("9", 8));
    k.push_back(Key("+", 9));
    k.push_back(Key("4", 6));
    k.push_back(Key("5", 7));
    k.push_back(Key("6", 8));
    k.push_back(Key("1", 6));
    k.push_back(Key("2", 7));
    k.push_back(Key("3", 8));
    k.push_back(Key("Enter", 9));
    k.push_back(Key("0", 5));
    k.push_back(Key(",", 8));
    // This call comes last so that it sees every key, keypad included, in its final position.
    SetSpecialIndices(kb);
    // Dead keys: e with a circumflex is typed as ^ then e.
    info.m_strSequenceChars = "\xEA";
    info.m_arrSequences = {"^e"};
    return info;
}

} // namespace sample
