#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A point of a key's outline on the on-screen keyboard.
struct SKeyPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// One key of a keyboard.
class CDataKey
{
public:
    std::string m_strMainChar;     // character without modifiers, or the key's name ("Shift")
    char m_chShiftChar = 0;        // with Shift, 0 = none
    char m_chAltChar = 0;          // with AltGr, 0 = none
    char m_chAltShiftChar = 0;     // with AltGr and Shift, 0 = none
    int32_t m_nFingerType = -1;    // 0 left little ... 9 right little, -1 unknown
    int32_t m_nKeyPriority = -1;   // place in the order from the middle outwards
    int32_t m_nFrequencyKeyPriority = -1; // place in the order by frequency
    std::vector<SKeyPoint> m_arrPosition; // filled by the keyboard view; not stored

    void Reset() { *this = CDataKey(); }
};

// A keyboard layout: the keys in file order and the indices of its special keys.
class CDataKeyboard
{
public:
    std::string m_strKeyboardNr;
    std::string m_strKeyboardName;
    std::string m_strKeyboardNotice;
    std::vector<CDataKey> m_arrKeys;

    // Indices into m_arrKeys, -1 when absent.
    int32_t m_nShiftLeft = -1;
    int32_t m_nShiftRight = -1;
    int32_t m_nAltLeft = -1;
    int32_t m_nAltRight = -1; // AltGr
    int32_t m_nTab = -1;
    int32_t m_nBackspace = -1;
    int32_t m_nCapsLock = -1;
    int32_t m_nWindows1 = -1;
    int32_t m_nWindows2 = -1;
    int32_t m_nContext = -1;

    // Reading state: the key whose element is open, and whether one is.
    CDataKey m_dataKeyScratch;
    bool m_bReadingKey = false;

    void Reset() { *this = CDataKeyboard(); }

    int32_t GetKeyCount() const { return static_cast<int32_t>(m_arrKeys.size()); }
    const CDataKey& GetKey(int32_t nIndex) const { return m_arrKeys.at(nIndex); }
};

// XML of the keyboard records: element "_tvk_CDataKeyboard" with "_tvk_CDataKey" children.
// The event functions follow the routing rules of all records; the writers exist for the
// tools that make configuration sets.
void WriteXml(const CDataKey& key, std::string& strOut);
void OnStartElement(CDataKey& key, const char* pszName, const char** ppAtts);
void OnEndElement(CDataKey& key, const char* pszName);
void OnCharacterData(CDataKey& key, const char* pszText, int nLength);

void WriteXml(const CDataKeyboard& keyboard, std::string& strOut);
void OnStartElement(CDataKeyboard& keyboard, const char* pszName, const char** ppAtts);
void OnEndElement(CDataKeyboard& keyboard, const char* pszName);
void OnCharacterData(CDataKeyboard& keyboard, const char* pszText, int nLength);

// Puts the key at nIndex into the special-key index its name calls for (ignoring case):
// Shift and Alt by hand (finger above 4 = right), "AltGr" as the right Alt key, Tab, Backspace,
// CapsLock, Context, and the first free of the two Windows indices (else the second).
void NoteSpecialKey(CDataKeyboard& keyboard, int32_t nIndex);
