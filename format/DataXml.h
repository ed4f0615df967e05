#pragma once

#include "format/Data_tvkCoding.h"

#include <cstdint>
#include <functional>
#include <string>

// Helpers every record uses to write itself as XML and to read itself back from the events
// of the push parser.

// An 8-bit string as the text of an attribute value (UTF-8 through the Windows-1250 table,
// the markup characters as entities, other control bytes as "_", backspace as "&#x8;").
// Line ends and tabs become character references so that they survive in attribute values
// and across the line splitting of the coded file.
std::string EscapeXml(const std::string& str);
// The same for one character.
std::string EscapeXmlChar(char ch);
// The same for element text: LF and tab stay as they are (the parser keeps them in text);
// CR is still written as a reference, since the coded file would split the line there.
std::string EscapeXmlText(const std::string& str);

// Takes the XML written so far out of a string and leaves the string empty: a large record is
// written piece by piece this way, straight into the compressor, and never held whole.
using XmlDrain = std::function<void(std::string&)>;
// Hands strOut to the drain (when there is one) once it has grown past a piece's size.
void DrainXmlPiece(std::string& strOut, const XmlDrain* pDrain);

// The same, appended to strOut without a temporary (bAttribute: the EscapeXml form, else the
// EscapeXmlText form).
void AppendXmlEscaped(std::string& strOut, const std::string& str, bool bAttribute);

// An attribute value or text as the parser delivers it (UTF-8) -> 8-bit string. Characters
// outside the table are dropped and logged as "Char Code not allowed: ".
std::string DecodeXmlText(const std::string& strUtf8);
std::string DecodeXmlText(const char* pszUtf8, size_t nLength);
// The same, appended to strOut.
void AppendDecodedXmlText(std::string& strOut, const char* pszUtf8, size_t nLength);

// Removes the characters a file name cannot hold; an empty result becomes the local time.
void MakeFileNameSafe(std::string& strName);

// Attribute values as the C library would read them.
int32_t XmlAtoi(const char* pszValue);
int32_t XmlAtol(const char* pszValue);
double XmlAtof(const char* pszValue);

// Locale-independent number formats ("%.3f", "%.1f").
std::string FormatFixed(double fValue, int nDecimals);

// Appends name="value" and a blank; the value is escaped text or a number.
void AppendXmlAttr(std::string& strOut, const char* pszName, const std::string& strValue);
void AppendXmlAttrInt(std::string& strOut, const char* pszName, long long nValue);
void AppendXmlAttrFixed(std::string& strOut, const char* pszName, double fValue, int nDecimals);

// Walks an attribute list (name, value, ..., null) of a start tag.
template <class Fn>
void ForEachXmlAttr(const char** ppAtts, Fn&& fn)
{
    if (!ppAtts)
        return;
    for (int i = 0; ppAtts[i] && ppAtts[i + 1]; i += 2) {
        if (!*ppAtts[i])
            break;
        fn(ppAtts[i], ppAtts[i + 1]);
    }
}

// The event functions of a root record, handed to the parser.
struct SXmlHandlers
{
    void* m_pUser = nullptr;
    void (*m_pfnStart)(void* pUser, const char* pszName, const char** ppAtts) = nullptr;
    void (*m_pfnEnd)(void* pUser, const char* pszName) = nullptr;
    void (*m_pfnCharacters)(void* pUser, const char* pszText, int nLength) = nullptr;
};

template <class TRecord>
SXmlHandlers MakeXmlHandlers(TRecord& record)
{
    SXmlHandlers h;
    h.m_pUser = &record;
    h.m_pfnStart = [](void* p, const char* n, const char** a) {
        OnStartElement(*static_cast<TRecord*>(p), n, a);
    };
    h.m_pfnEnd = [](void* p, const char* n) { OnEndElement(*static_cast<TRecord*>(p), n); };
    h.m_pfnCharacters = [](void* p, const char* s, int len) {
        OnCharacterData(*static_cast<TRecord*>(p), s, len);
    };
    return h;
}

// Hands the lines of a coded file to a parser, one after the other and without line ends
// (trimmed of white space when bTrimLines), and routes the events to the handlers. fnStop,
// when set, is asked after every line and ends the parse early when it returns true.
// On a syntax error logs strFailurePrefix + " - XML_Parse failed: <text> at line <n>\n" and
// returns false. A document type declaration (DTD) is refused the same way: no record or set
// has one, and its entities could blow a few bytes up into millions.
bool ParseXmlLines(CData_tvkCoding& lines, bool bTrimLines, const SXmlHandlers& handlers,
                   const std::string& strFailurePrefix,
                   const std::function<bool()>& fnStop = nullptr);
