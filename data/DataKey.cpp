/*
 * Keys and keyboards are written as XML and read back through start and end callbacks. A keyboard
 * reads each key into a scratch key between the key's start and end elements, then appends a copy.
 * It also records the indices of named special keys such as Shift or Tab.
 */
#include "data/DataKey.h"

#include "format/DataXml.h"

#include <cstring>
#include <strings.h>

namespace {

const char kKeyElement[] = "_tvk_CDataKey";
const char kKeyboardElement[] = "_tvk_CDataKeyboard";

// Shift, Alt and AltShift characters round-trip as single chars. Zero is written as an empty
// attribute, and an empty attribute reads back as 0. Longer attribute values keep only their first
// character.
char FirstChar(const std::string& str)
{
    return str.empty() ? 0 : str[0];
}

std::string CharAsString(char ch)
{
    return ch ? std::string(1, ch) : std::string();
}

bool NameIs(const std::string& str, const char* pszName)
{
    // Case-insensitive, so "shift" and "SHIFT" name the same key.
    return ::strcasecmp(str.c_str(), pszName) == 0;
}

} // namespace

void WriteXml(const CDataKey& key, std::string& strOut)
{
    strOut += "<";
    strOut += kKeyElement;
    strOut += " ";
    AppendXmlAttr(strOut, "m_strMainChar", key.m_strMainChar);
    AppendXmlAttr(strOut, "m_chShiftChar", CharAsString(key.m_chShiftChar));
    AppendXmlAttr(strOut, "m_chAltChar", CharAsString(key.m_chAltChar));
    AppendXmlAttr(strOut, "m_chAltShiftChar", CharAsString(key.m_chAltShiftChar));
    AppendXmlAttrInt(strOut, "m_nFingerType", key.m_nFingerType);
    AppendXmlAttrInt(strOut, "m_nKeyPriority", key.m_nKeyPriority);
    AppendXmlAttrInt(strOut, "m_nFrequencyKeyPriority", key.m_nFrequencyKeyPriority);
    // The key element has no children and is closed on the following line.
    strOut += ">\r\n</";
    strOut += kKeyElement;
    strOut += ">\r\n";
}

void OnStartElement(CDataKey& key, const char* pszName, const char** ppAtts)
{
    // Other elements are ignored, as are unknown attributes. Missing attributes keep the values
    // the scratch key had after Reset.
    if (std::strcmp(pszName, kKeyElement) != 0)
        return;
    ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
        if (!std::strcmp(n, "m_strMainChar"))
            key.m_strMainChar = DecodeXmlText(v);
        else if (!std::strcmp(n, "m_chShiftChar"))
            key.m_chShiftChar = FirstChar(DecodeXmlText(v));
        else if (!std::strcmp(n, "m_chAltChar"))
            key.m_chAltChar = FirstChar(DecodeXmlText(v));
        else if (!std::strcmp(n, "m_chAltShiftChar"))
            key.m_chAltShiftChar = FirstChar(DecodeXmlText(v));
        else if (!std::strcmp(n, "m_nFingerType"))
            key.m_nFingerType = XmlAtoi(v);
        else if (!std::strcmp(n, "m_nKeyPriority"))
            key.m_nKeyPriority = XmlAtoi(v);
        else if (!std::strcmp(n, "m_nFrequencyKeyPriority"))
            key.m_nFrequencyKeyPriority = XmlAtoi(v);
    });
}

void OnEndElement(CDataKey&, const char*) {}
void OnCharacterData(CDataKey&, const char*, int) {}

void NoteSpecialKey(CDataKeyboard& kb, int32_t nIndex)
{
    // Indices outside the key list are ignored.
    if (nIndex < 0 || nIndex >= kb.GetKeyCount())
        return;
    const CDataKey& key = kb.m_arrKeys[nIndex];
    const std::string& name = key.m_strMainChar;
    // Finger types above 4 count as the right hand: 5 marks a right Shift or Alt, 4 a left one. A
    // later key with the same name overwrites the index noted earlier.
    const bool right = key.m_nFingerType > 4;
    if (NameIs(name, "Shift"))
        (right ? kb.m_nShiftRight : kb.m_nShiftLeft) = nIndex;
    else if (NameIs(name, "Alt"))
        (right ? kb.m_nAltRight : kb.m_nAltLeft) = nIndex;
    else if (NameIs(name, "AltGr")) // the right Alt key by its name on German keyboards
        kb.m_nAltRight = nIndex;
    else if (NameIs(name, "Tab"))
        kb.m_nTab = nIndex;
    else if (NameIs(name, "Backspace"))
        kb.m_nBackspace = nIndex;
    else if (NameIs(name, "CapsLock"))
        kb.m_nCapsLock = nIndex;
    else if (NameIs(name, "Context"))
        kb.m_nContext = nIndex;
    else if (NameIs(name, "Windows"))
        (kb.m_nWindows1 == -1 ? kb.m_nWindows1 : kb.m_nWindows2) = nIndex;
}

void WriteXml(const CDataKeyboard& kb, std::string& strOut)
{
    strOut += "<";
    strOut += kKeyboardElement;
    strOut += " ";
    AppendXmlAttr(strOut, "m_strKeyboardNr", kb.m_strKeyboardNr);
    AppendXmlAttr(strOut, "m_strKeyboardName", kb.m_strKeyboardName);
    AppendXmlAttr(strOut, "m_strKeyboardNotice", kb.m_strKeyboardNotice);
    strOut += ">\r\n";
    // Keys are written in list order, which is also the order their indices are rebuilt in when
    // read.
    for (const CDataKey& key : kb.m_arrKeys)
        WriteXml(key, strOut);
    strOut += "</";
    strOut += kKeyboardElement;
    strOut += ">\r\n";
}

void OnStartElement(CDataKeyboard& kb, const char* pszName, const char** ppAtts)
{
    if (!std::strcmp(pszName, kKeyboardElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (!std::strcmp(n, "m_strKeyboardNr"))
                kb.m_strKeyboardNr = DecodeXmlText(v);
            else if (!std::strcmp(n, "m_strKeyboardName"))
                kb.m_strKeyboardName = DecodeXmlText(v);
            else if (!std::strcmp(n, "m_strKeyboardNotice"))
                kb.m_strKeyboardNotice = DecodeXmlText(v);
        });
    } else if (!std::strcmp(pszName, kKeyElement)) {
        // Starts a new scratch key; the flag makes the same start element reach the key's callback
        // so its attributes are read.
        kb.m_bReadingKey = true;
        kb.m_dataKeyScratch.Reset();
    }
    if (kb.m_bReadingKey)
        OnStartElement(kb.m_dataKeyScratch, pszName, ppAtts);
}

void OnEndElement(CDataKeyboard& kb, const char* pszName)
{
    // The scratch key is appended as a copy, so its index is its position in m_arrKeys. That index
    // is then checked for a special-key name.
    if (!std::strcmp(pszName, kKeyElement) && kb.m_bReadingKey) {
        kb.m_arrKeys.push_back(kb.m_dataKeyScratch);
        NoteSpecialKey(kb, kb.GetKeyCount() - 1);
        kb.m_bReadingKey = false;
        return;
    }
    if (kb.m_bReadingKey)
        OnEndElement(kb.m_dataKeyScratch, pszName);
}

// Text content is not used by the keyboard.
void OnCharacterData(CDataKeyboard&, const char*, int) {}
