#include "format/DataXml.h"

#include "common/Cp1250.h"
#include "common/Fields.h"
#include "common/Log.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The parser rejects "&#x8;" (not a character of XML 1.0), which the writer uses for a
// backspace. Before parsing it is turned into a private-use character that decoding maps back.
const char kBackspaceRef[] = "&#x8;";
const char kBackspaceStandIn[] = "&#xE008;";
const uint32_t kBackspacePacked = 0xEE8088; // U+E008 in UTF-8

// The bytes written as they are in text and attribute values: printable ASCII but the markup
// characters.
struct SPlainBytes
{
    // Indexed by the unsigned byte and zero-initialised, so every byte outside 0x20...0x7E reads
    // false, as do the five markup characters.
    bool m_arrPlain[256] = {};
    constexpr SPlainBytes()
    {
        for (int c = 0x20; c < 0x7F; ++c)
            m_arrPlain[c] = c != '<' && c != '>' && c != '&' && c != '\'' && c != '"';
    }
};
// Built at compile time, so the fast path in AppendXmlEscaped costs one lookup per byte.
constexpr SPlainBytes kPlainBytes;

inline bool IsPlainXmlByte(unsigned char c)
{
    return kPlainBytes.m_arrPlain[c];
}

// The longest form written here is six bytes ("&quot;", "&apos;"); the table in AppendXmlEscaped
// relies on that bound. Bytes from 0x80 up go through the Windows-1250 table as UTF-8.
void AppendEscaped(std::string& out, unsigned char c, bool bAttribute)
{
    switch (c) {
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '&': out += "&amp;"; return;
    case '\'': out += "&apos;"; return;
    case '"': out += "&quot;"; return;
    // Backspace is not an XML 1.0 character, so it is written as a reference, which ParseXmlLines
    // rewrites before parsing.
    case 0x08: out += "&#x8;"; return;
    case 0x0D: out += "&#xD;"; return;
    // The parser normalises a raw LF or tab in an attribute value to a blank, so in attributes
    // these become references; in element text they pass through.
    case 0x0A:
        if (bAttribute)
            out += "&#xA;";
        else
            out += '\n';
        return;
    case 0x09:
        if (bAttribute)
            out += "&#x9;";
        else
            out += '\t';
        return;
    // Byte 0xA0 is written as "_" instead of going through the table.
    case 0xA0: out += '_'; return;
    default: break;
    }
    if (c < 0x20) {
        out += '_';
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // The packed value holds the UTF-8 bytes in its low 24 bits, lead byte highest: above
        // 0xFFFF it is three bytes, else its low two bytes are the sequence.
        const uint32_t packed = Cp1250PackedUtf8(c);
        char bytes[3] = {static_cast<char>((packed >> 16) & 0xFF), static_cast<char>((packed >> 8) & 0xFF),
                         static_cast<char>(packed & 0xFF)};
        if (packed > 0xFFFF)
            out.append(bytes, 3);
        else
            out.append(bytes + 1, 2);
    }
}

std::string Escape(const std::string& str, bool bAttribute)
{
    std::string out;
    // Room for the input plus a few entities; the string still grows when more is needed.
    out.reserve(str.size() + str.size() / 8 + 8);
    AppendXmlEscaped(out, str, bAttribute);
    return out;
}

std::string TrimWhite(const std::string& s)
{
    // Strips isspace characters from both ends; a line of white space only becomes empty.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// What the parser's events reach: the record's handlers, and the parser itself so that a
// document type declaration can stop it.
struct SParseState
{
    const SXmlHandlers* m_pHandlers = nullptr;
    XML_Parser m_parser = nullptr;
    // Set by ExpatDoctype, so that after XML_Parse fails ParseXmlLines can tell a refused
    // declaration from a syntax error.
    bool m_bDoctype = false;
};

void XMLCALL ExpatStart(void* pUser, const XML_Char* pszName, const XML_Char** ppAtts)
{
    // The parser's user data is the whole state, not the handlers, so that ExpatDoctype can reach
    // the parser; a null handler drops its event.
    const SXmlHandlers* h = static_cast<const SParseState*>(pUser)->m_pHandlers;
    if (h->m_pfnStart)
        h->m_pfnStart(h->m_pUser, pszName, ppAtts);
}

void XMLCALL ExpatEnd(void* pUser, const XML_Char* pszName)
{
    const SXmlHandlers* h = static_cast<const SParseState*>(pUser)->m_pHandlers;
    if (h->m_pfnEnd)
        h->m_pfnEnd(h->m_pUser, pszName);
}

void XMLCALL ExpatCharacters(void* pUser, const XML_Char* pszText, int nLength)
{
    const SXmlHandlers* h = static_cast<const SParseState*>(pUser)->m_pHandlers;
    if (h->m_pfnCharacters)
        h->m_pfnCharacters(h->m_pUser, pszText, nLength);
}

// No record or set of ours has a document type: one in a file (with entities that expand a
// few bytes into millions) ends the parse before its declarations are read.
void XMLCALL ExpatDoctype(void* pUser, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    SParseState* pState = static_cast<SParseState*>(pUser);
    pState->m_bDoctype = true;
    // XML_FALSE makes the stop final: the current XML_Parse call returns an error and takes no
    // more input.
    XML_StopParser(pState->m_parser, XML_FALSE);
}

} // namespace

void AppendXmlEscaped(std::string& strOut, const std::string& str, bool bAttribute)
{
    // Every byte's written form from a table made once; the output is sized for the longest
    // form and cut back.
    struct SForms
    {
        // Seven bytes per form, one more than the longest escape, so the fixed six-byte copy below
        // stays inside each entry.
        char m_arrForm[2][256][7];
        unsigned char m_arrLength[2][256];
        SForms()
        {
            for (int mode = 0; mode < 2; ++mode)
                for (int c = 0; c < 256; ++c) {
                    std::string form;
                    AppendEscaped(form, static_cast<unsigned char>(c), mode == 1);
                    std::memcpy(m_arrForm[mode][c], form.data(), form.size());
                    m_arrLength[mode][c] = static_cast<unsigned char>(form.size());
                }
        }
    };
    // A function-local static is built once, on first use, and the language makes that
    // initialisation thread-safe.
    static const SForms forms;
    const int mode = bAttribute ? 1 : 0;
    // Pieces of the input are written into a buffer on the stack and appended, so the output
    // grows by what is written and nothing is filled first.
    constexpr size_t kPiece = 512;
    // Each input byte writes at most six bytes, so a full piece of 512 input bytes always fits.
    char buffer[kPiece * 6 + 8];
    for (const char* p = str.data(), *end = p + str.size(); p < end;) {
        const char* pieceEnd = p + std::min<size_t>(kPiece, static_cast<size_t>(end - p));
        char* pOut = buffer;
        for (; p < pieceEnd; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (IsPlainXmlByte(c)) {
                *pOut++ = static_cast<char>(c);
            } else {
                // A fixed six-byte copy needs no per-length branch; only the form's real length is
                // kept, so the surplus is overwritten by the next byte or left out of the append.
                std::memcpy(pOut, forms.m_arrForm[mode][c], 6);
                pOut += forms.m_arrLength[mode][c];
            }
        }
        strOut.append(buffer, static_cast<size_t>(pOut - buffer));
    }
}

void DrainXmlPiece(std::string& strOut, const XmlDrain* pDrain)
{
    constexpr size_t kPiece = 64 * 1024;
    // Without a drain, or below 64 KiB, the string simply keeps growing.
    if (pDrain && strOut.size() >= kPiece)
        (*pDrain)(strOut);
}

std::string EscapeXml(const std::string& str)
{
    return Escape(str, true);
}

std::string EscapeXmlChar(char ch)
{
    std::string out;
    // Attribute form, so LF and tab become references.
    AppendEscaped(out, static_cast<unsigned char>(ch), true);
    return out;
}

std::string EscapeXmlText(const std::string& str)
{
    return Escape(str, false);
}

namespace {

// How many bytes at the start of p[0..n) are ASCII, eight at a time where it can.
size_t AsciiPrefix(const char* p, size_t n)
{
    // Example: "Grüße" is shorter than eight bytes, so only the byte loop runs; it counts 'G' and
    // 'r' and stops at the first lead byte, giving a prefix of 2.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        // The mask tests the top bit of each of the eight bytes; memcpy reads them without any
        // alignment requirement.
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

// Two-byte UTF-8 sequences (U+0080...U+07FF) -> Windows-1250 byte, or -1.
struct STwoByteTable
{
    int16_t m_arrByte[0x800];
    STwoByteTable()
    {
        // The index is the 11-bit code point, re-encoded as a two-byte sequence and looked up
        // packed. Example: cp 0xFC gives (0xC0|0x03)<<8 | (0x80|0x3C) = 0xC3BC. Below 0x80 there
        // is no two-byte form, so those entries are -1.
        for (uint32_t cp = 0; cp < 0x800; ++cp)
            m_arrByte[cp] = cp < 0x80 ? int16_t(-1)
                                      : static_cast<int16_t>(Cp1250FromPackedUtf8(
                                            ((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F))));
    }
};

} // namespace

void AppendDecodedXmlText(std::string& strOut, const char* p, size_t n)
{
    // Text without non-ASCII bytes is appended whole and returns here, never reaching the byte
    // loop.
    size_t plain = AsciiPrefix(p, n);
    strOut.append(p, plain);
    if (plain == n)
        return;
    // No character comes out longer than it went in: the rest is written in place into room
    // made for all of it, and the string is cut back to what was written.
    const size_t nOld = strOut.size();
    // Every branch writes at most as many bytes as it consumes (one for one, two or three, or none
    // when dropped), so writing in place never outruns the room made.
    strOut.resize(nOld + (n - plain));
    char* const pStart = strOut.data();
    char* pOut = pStart + nOld;
    static const STwoByteTable twoByte;
    std::vector<uint32_t> notAllowed;
    size_t i = plain;
    while (i < n) {
        // Bytes are sorted by lead byte: ASCII as is, lead bytes 0xC2...0xC5 through the table,
        // three-byte sequences behind 0xE2 and 0xEE, the other listed two-byte leads through the
        // slower lookup, and anything else copied unchanged.
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            *pOut++ = static_cast<char>(c);
            ++i;
        } else if (c >= 0xC2 && c <= 0xC5 && i + 1 < n &&
                   (static_cast<unsigned char>(p[i + 1]) & 0xC0) == 0x80 &&
                   twoByte.m_arrByte[((c & 0x1F) << 6) | (static_cast<unsigned char>(p[i + 1]) & 0x3F)] >= 0) {
            // The common case, umlauts and ß among them.
            *pOut++ = static_cast<char>(
                twoByte.m_arrByte[((c & 0x1F) << 6) | (static_cast<unsigned char>(p[i + 1]) & 0x3F)]);
            i += 2;
        } else if ((c == 0xE2 || c == 0xEE) && i + 2 < n) {
            // Only the remaining length is checked; the three bytes are packed as the lookup and
            // kBackspacePacked expect, lead byte highest.
            uint32_t packed = (uint32_t(c) << 16) | (uint32_t(static_cast<unsigned char>(p[i + 1])) << 8) |
                              static_cast<unsigned char>(p[i + 2]);
            if (c == 0xEE) {
                // Only the stand-in of a backspace is taken from this range.
                if (packed == kBackspacePacked) {
                    *pOut++ = '\b';
                    i += 3;
                } else {
                    *pOut++ = static_cast<char>(c);
                    ++i;
                }
                continue;
            }
            int b = Cp1250FromPackedUtf8(packed);
            if (b >= 0)
                *pOut++ = static_cast<char>(b);
            else
                notAllowed.push_back(packed);
            i += 3;
        } else if ((c == 0xC2 || c == 0xC3 || c == 0xC4 || c == 0xC5 || c == 0xCB) && i + 1 < n) {
            // 0xCB is looked up only here, since the fast path takes lead bytes 0xC2...0xC5 alone;
            // those four land here only when the fast path refused them.
            uint32_t packed = (uint32_t(c) << 8) | static_cast<unsigned char>(p[i + 1]);
            int b = Cp1250FromPackedUtf8(packed);
            if (b >= 0)
                *pOut++ = static_cast<char>(b);
            else
                notAllowed.push_back(packed);
            i += 2;
        } else {
            *pOut++ = static_cast<char>(c);
            ++i;
        }
    }
    // Cut back from the room made above to what was actually written.
    strOut.resize(static_cast<size_t>(pOut - pStart));
    if (!notAllowed.empty()) {
        std::string msg = "Char Code not allowed: ";
        for (uint32_t v : notAllowed)
            msg += std::to_string(static_cast<long>(v)) + "; ";
        WriteToAppLog(1, kLogLessonData, msg);
    }
}

std::string DecodeXmlText(const char* p, size_t n)
{
    std::string out;
    // Decoding never lengthens the text, so n bytes are always enough.
    out.reserve(n);
    AppendDecodedXmlText(out, p, n);
    return out;
}

std::string DecodeXmlText(const std::string& strUtf8)
{
    return DecodeXmlText(strUtf8.data(), strUtf8.size());
}

void MakeFileNameSafe(std::string& strName)
{
    // Drops the characters of kForbiddenUserNameChars and NUL; every other byte is kept.
    std::string out;
    out.reserve(strName.size());
    for (char c : strName) {
        switch (c) {
        case ' ': case '/': case '<': case '>': case '?': case '\\':
        case '"': case '*': case '|': case ':': case '\0':
            break;
        default:
            out += c;
        }
    }
    // A name made only of dropped characters is replaced by the local time: day, month, four-digit
    // year, an underscore, then hours, minutes and seconds.
    if (out.empty()) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char buf[64];
        std::strftime(buf, sizeof buf, "%d%m%Y_%H%M%S", &local);
        out = buf;
    }
    strName = out;
}

int32_t XmlAtoi(const char* pszValue)
{
    // A missing attribute value reads as 0.
    return pszValue ? AtoiLike(pszValue) : 0;
}

int32_t XmlAtol(const char* pszValue)
{
    // The same 32-bit result as XmlAtoi.
    return XmlAtoi(pszValue);
}

double XmlAtof(const char* pszValue)
{
    if (!pszValue)
        return 0.0;
    // White space and the sign are handled here, because std::from_chars accepts neither leading
    // blanks nor '+'; a second sign, as in "+-1", reads as 0.
    const char* p = pszValue;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p == '+' || *p == '-')
        return 0.0;
    double value = 0.0;
    // Text after the number is ignored, since from_chars stops at the first character that does
    // not fit.
    auto res = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // The C library saturates: huge magnitudes overflow, tiny ones become 0.
        value = HUGE_VAL;
        // Example: "1e400" gives HUGE_VAL, while "1e-400" gives 0 because a '-' follows the 'e';
        // the sign taken above is applied afterwards.
        for (const char* q = p; q < res.ptr; ++q) {
            if ((*q == 'e' || *q == 'E') && q[1] == '-')
                value = 0.0;
        }
    } else if (res.ec != std::errc()) {
        // A value with no number at all, empty or letters, reads as 0.
        return 0.0;
    }
    return negative ? -value : value;
}

std::string FormatFixed(double fValue, int nDecimals)
{
    char buf[512];
    // to_chars uses no locale, so the decimal point is always '.'; a result longer than 512 bytes
    // yields "0".
    auto res = std::to_chars(buf, buf + sizeof buf, fValue, std::chars_format::fixed, nDecimals);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

void AppendXmlAttr(std::string& strOut, const char* pszName, const std::string& strValue)
{
    strOut += pszName;
    strOut += "=\"";
    AppendXmlEscaped(strOut, strValue, true);
    // Every attribute ends in a blank, so the next one can be appended straight after.
    strOut += "\" ";
}

void AppendXmlAttrInt(std::string& strOut, const char* pszName, long long nValue)
{
    strOut += pszName;
    strOut += "=\"";
    strOut += std::to_string(nValue);
    strOut += "\" ";
}

void AppendXmlAttrFixed(std::string& strOut, const char* pszName, double fValue, int nDecimals)
{
    strOut += pszName;
    strOut += "=\"";
    strOut += FormatFixed(fValue, nDecimals);
    strOut += "\" ";
}

bool ParseXmlLines(CData_tvkCoding& lines, bool bTrimLines, const SXmlHandlers& handlers,
                   const std::string& strFailurePrefix, const std::function<bool()>& fnStop)
{
    // A null encoding lets the parser take it from the document's declaration, else UTF-8.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        WriteToAppLog(1, kLogLessonData, strFailurePrefix + " - XML_ParserCreate failed");
        return false;
    }
    SParseState state;
    state.m_pHandlers = &handlers;
    state.m_parser = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(parser, ExpatCharacters);
    // Only the start of a declaration is watched, so the parse stops before any of its entities
    // are declared.
    XML_SetStartDoctypeDeclHandler(parser, ExpatDoctype);

    bool ok = true;
    // Reused for every changed line, so its buffer is kept.
    std::string copy;
    while (const std::string* pStored = lines.NextLine()) {
        // A line is copied only when it has to change.
        const std::string* pLine = pStored;
        // A stored line is parsed in place unless it must be trimmed or carries a backspace
        // reference.
        if (bTrimLines || pStored->find(kBackspaceRef) != std::string::npos) {
            copy = bTrimLines ? TrimWhite(*pStored) : *pStored;
            size_t pos = 0;
            while ((pos = copy.find(kBackspaceRef, pos)) != std::string::npos) {
                copy.replace(pos, sizeof kBackspaceRef - 1, kBackspaceStandIn);
                pos += sizeof kBackspaceStandIn - 1;
            }
            pLine = &copy;
        }
        const std::string& line = *pLine;
        // XML_Parse takes the length as an int; a longer line ends the parse as a failure.
        if (line.size() > static_cast<size_t>(INT32_MAX / 2)) {
            ok = false;
        } else if (XML_Parse(parser, line.data(), static_cast<int>(line.size()), 0) ==
                   XML_STATUS_ERROR) {
            ok = false;
        }
        // A stop from ExpatDoctype also makes XML_Parse fail; the flag picks the matching log text
        // instead of the generic report.
        if (!ok && state.m_bDoctype) {
            WriteToAppLog(1, kLogLessonData,
                          strFailurePrefix + " - XML_Parse failed: a document type declaration is refused at line " +
                              std::to_string(XML_GetCurrentLineNumber(parser)) + "\n");
            break;
        }
        if (!ok) {
            const int nLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
            const char* pszError = XML_ErrorString(XML_GetErrorCode(parser));
            WriteToAppLog(1, kLogLessonData,
                          strFailurePrefix + " - XML_Parse failed: " +
                              (pszError ? pszError : "") + " at line " + std::to_string(nLine) +
                              "\n");
            break;
        }
        // fnStop is asked only after a line parsed without error; stopping early still returns
        // true.
        if (fnStop && fnStop())
            break;
    }
    // The parser is freed on every way out of the loop.
    XML_ParserFree(parser);
    return ok;
}
