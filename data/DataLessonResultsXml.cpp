/*
 * Writes the try and summary records as XML and reads them back from parser events. A try writes
 * its numbers as attributes, then its two texts as elements and one empty element per map entry;
 * the summary writes its own attributes and then every try. Reading is a small state machine: the
 * summary appends a default try at each try start tag and routes every later event to it until its
 * end tag. The try in turn collects character data only while one of its text elements is open.
 */
#include "data/DataLessonResultsXml.h"

#include "format/DataXml.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char kResultsElement[] = "_tvk_CDataLessonResults";
const char kSummaryElement[] = "_tvk_CDataOneLessonResults";
const char kOriginalText[] = "m_strOriginalText";
const char kUserText[] = "m_strUserText";
const char kErrorCharacters[] = "m_mapErrorCharacters";
const char kCharacterSpeed[] = "m_mapAverageCharacterSpeed";

bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

void AppendTextElement(std::string& out, const char* pszName, const std::string& strText)
{
    out += "<";
    out += pszName;
    out += ">";
    AppendXmlEscaped(out, strText, false);
    out += "</";
    out += pszName;
    out += ">";
}

// A stored count: a whole number from 0 on, else -1 (not known).
int64_t ReadCount(const char* pszValue)
{
    // Only text starting with a digit is taken, so a sign, a space or an empty value gives -1; the
    // whole value must also parse without overflow: "12" gives 12, while "12x" and "-3" give -1.
    if (!pszValue || *pszValue < '0' || *pszValue > '9')
        return -1;
    char* pEnd = nullptr;
    errno = 0;
    const long long nValue = std::strtoll(pszValue, &pEnd, 10);
    if (errno != 0 || !pEnd || *pEnd != '\0' || nValue < 0)
        return -1;
    return nValue;
}

} // namespace

std::string FormatXmlDate(const CTvkDateTime& dt)
{
    return dt.FormatUS();
}

void ReadXmlDate(CTvkDateTime& dt, const char* pszValue)
{
    // A date that does not parse is marked invalid, not left at its earlier value.
    if (!dt.ParseUS(DecodeXmlText(pszValue)))
        dt.SetInvalid();
}

void WriteXml(const CDataLessonResults& r, std::string& out)
{
    out += "<";
    out += kResultsElement;
    out += " ";
    AppendXmlAttrInt(out, "m_tmspanDuration", static_cast<int32_t>(r.m_tmspanDuration));
    // The rates are rounded to 3 and 1 decimals here, which is why the counts below are written
    // too.
    out += "m_fErrorRate=\"" + FormatFixed(r.m_fErrorRate, 3) + "\" ";
    out += "m_fTypingSpeed=\"" + FormatFixed(r.m_fTypingSpeed, 1) + "\" ";
    out += "m_tmLessonCompleted=\"" + EscapeXml(FormatXmlDate(r.m_tmLessonCompleted)) + "\" ";
    out += "m_nLessonType=\"" + std::to_string(r.m_nLessonType) + "\"";
    if (r.m_nTypedToEnd >= 0) // a try of a lesson: whether it was typed to its end
        out += " m_nTypedToEnd=\"" + std::to_string(r.m_nTypedToEnd) + "\"";
    if (r.HasCounts()) // the counts the rates are made of, so a read try shows the same rates
        out += " m_nStrokes=\"" + std::to_string(r.m_nStrokes) + "\" m_nErrorStrokes=\"" +
               std::to_string(r.m_nErrorStrokes) + "\" m_nTimeMs=\"" + std::to_string(r.m_nTimeMs) + "\"";
    out += ">\r\n";
    AppendTextElement(out, kOriginalText, r.m_strOriginalText);
    AppendTextElement(out, kUserText, r.m_strUserText);
    // Each map entry becomes an empty element keyed by its character; m_mapCharacterCount and the
    // reader state are not written.
    for (const auto& [ch, errors] : r.m_mapErrorCharacters) {
        out += "<m_mapErrorCharacters key=\"";
        out += EscapeXmlChar(ch);
        out += "\" errors=\"";
        AppendXmlEscaped(out, errors, true);
        out += "\"></m_mapErrorCharacters>";
    }
    for (const auto& [ch, speed] : r.m_mapAverageCharacterSpeed) {
        out += "<m_mapAverageCharacterSpeed key=\"";
        out += EscapeXmlChar(ch);
        out += "\" avg_speed=\"";
        out += std::to_string(speed);
        out += "\"></m_mapAverageCharacterSpeed>";
    }
    out += "</";
    out += kResultsElement;
    out += ">\r\n";
}

constexpr size_t kTextRoom = 256;

void OnStartElement(CDataLessonResults& r, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kResultsElement)) {
        // Unknown attributes are skipped and missing ones keep the defaults of a new try, so an
        // older record leaves m_nTypedToEnd and the counts at -1.
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_tmspanDuration"))
                r.m_tmspanDuration = XmlAtol(v);
            else if (Is(n, "m_fErrorRate"))
                r.m_fErrorRate = XmlAtof(v);
            else if (Is(n, "m_fTypingSpeed"))
                r.m_fTypingSpeed = XmlAtof(v);
            else if (Is(n, "m_tmLessonCompleted"))
                ReadXmlDate(r.m_tmLessonCompleted, v);
            else if (Is(n, "m_nLessonType"))
                r.m_nLessonType = XmlAtoi(v);
            else if (Is(n, "m_nTypedToEnd")) {
                const int32_t nValue = XmlAtoi(v);
                // Any value other than 0 or 1 is read as not known.
                r.m_nTypedToEnd = nValue == 0 || nValue == 1 ? nValue : -1;
            } else if (Is(n, "m_nStrokes"))
                r.m_nStrokes = ReadCount(v);
            else if (Is(n, "m_nErrorStrokes"))
                r.m_nErrorStrokes = ReadCount(v);
            else if (Is(n, "m_nTimeMs"))
                r.m_nTimeMs = ReadCount(v);
        });
    } else if (Is(pszName, kErrorCharacters)) {
        std::string key, errors;
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "key"))
                key = DecodeXmlText(v);
            else if (Is(n, "errors"))
                errors = DecodeXmlText(v);
        });
        // Only the first character of the key counts; an entry without a key or errors is dropped,
        // and a repeated key overwrites the earlier one.
        if (!key.empty() && !errors.empty())
            r.m_mapErrorCharacters[key[0]] = errors;
    } else if (Is(pszName, kCharacterSpeed)) {
        std::string key;
        int32_t speed = -1;
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "key"))
                key = DecodeXmlText(v);
            else if (Is(n, "avg_speed"))
                speed = XmlAtol(v);
        });
        // speed starts at -1, so a missing or negative avg_speed drops the entry.
        if (!key.empty() && speed >= 0)
            r.m_mapAverageCharacterSpeed[key[0]] = speed;
    } else if (Is(pszName, kOriginalText)) {
        // The parser hands a text over in many small pieces: room for a short lesson's text
        // from the start saves most of the string's regrowths.
        r.m_strOriginalText.clear();
        r.m_strOriginalText.reserve(kTextRoom);
        r.m_nTextState = 1;
    } else if (Is(pszName, kUserText)) {
        r.m_strUserText.clear();
        // The original text is written before the typed one, so it is complete here, and its
        // length sizes the typed text's room, since both hold one character per position.
        r.m_strUserText.reserve(std::max(kTextRoom, r.m_strOriginalText.size()));
        r.m_nTextState = 2;
    }
}

void OnEndElement(CDataLessonResults& r, const char* pszName)
{
    // The map elements have no content, so only the two text elements need an end.
    if (Is(pszName, kOriginalText) || Is(pszName, kUserText))
        r.m_nTextState = 0;
}

void OnCharacterData(CDataLessonResults& r, const char* pszText, int nLength)
{
    if (nLength <= 0)
        return;
    // Outside a text element the data is dropped, such as the line break written after the try's
    // start tag; a text arriving in several pieces is appended piece by piece.
    if (r.m_nTextState == 1)
        AppendDecodedXmlText(r.m_strOriginalText, pszText, static_cast<size_t>(nLength));
    else if (r.m_nTextState == 2)
        AppendDecodedXmlText(r.m_strUserText, pszText, static_cast<size_t>(nLength));
}

void WriteXml(const CDataOneLessonResults& s, std::string& out, const XmlDrain* pDrain)
{
    out += "<";
    out += kSummaryElement;
    out += " ";
    AppendXmlAttrInt(out, "m_nLesson", s.m_nLesson);
    AppendXmlAttrInt(out, "m_nTry", s.m_nTry);
    AppendXmlAttrFixed(out, "m_fBestErrorRate", s.m_fBestErrorRate, 3);
    AppendXmlAttrFixed(out, "m_fBestTypingSpeed", s.m_fBestTypingSpeed, 1);
    AppendXmlAttrInt(out, "m_bCompleted", s.m_bCompleted);
    AppendXmlAttrInt(out, "m_tmspanDuration", static_cast<int32_t>(s.m_tmspanDuration));
    AppendXmlAttr(out, "m_tmLastTry", FormatXmlDate(s.m_tmLastTry));
    out += ">\r\n";
    // DrainXmlPiece is called after every try rather than once at the end; pDrain may be null.
    for (const CDataLessonResults& r : s.m_arrLessonResults) {
        WriteXml(r, out);
        DrainXmlPiece(out, pDrain);
    }
    out += "</";
    out += kSummaryElement;
    out += ">\r\n";
}

// The try being read is kept at the end of the list from its start tag on; the parser
// guarantees its end tag comes before the summary's, and a summary left open is never
// appended by its series.
void OnStartElement(CDataOneLessonResults& s, const char* pszName, const char** ppAtts)
{
    // The summary's counters and best values are taken from its attributes, not rebuilt from the
    // tries that follow.
    if (Is(pszName, kSummaryElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_nLesson"))
                s.m_nLesson = XmlAtoi(v);
            else if (Is(n, "m_nTry"))
                s.m_nTry = XmlAtoi(v);
            else if (Is(n, "m_fBestErrorRate"))
                s.m_fBestErrorRate = XmlAtof(v);
            else if (Is(n, "m_fBestTypingSpeed"))
                s.m_fBestTypingSpeed = XmlAtof(v);
            else if (Is(n, "m_bCompleted"))
                s.m_bCompleted = XmlAtoi(v);
            else if (Is(n, "m_tmspanDuration"))
                s.m_tmspanDuration = XmlAtol(v);
            else if (Is(n, "m_tmLastTry"))
                ReadXmlDate(s.m_tmLastTry, v);
        });
        return;
    }
    if (Is(pszName, kResultsElement)) {
        // The new try starts as a default record, so an absent completion time stays the time of
        // reading.
        s.m_arrLessonResults.emplace_back();
        s.m_nReaderState = 1;
    }
    // The try's own start tag falls through to here too, so the try reads its attributes; elements
    // outside a try are ignored.
    if (s.m_nReaderState == 1 && !s.m_arrLessonResults.empty())
        OnStartElement(s.m_arrLessonResults.back(), pszName, ppAtts);
}

void OnEndElement(CDataOneLessonResults& s, const char* pszName)
{
    if (s.m_nReaderState != 1 || s.m_arrLessonResults.empty())
        return;
    if (Is(pszName, kResultsElement)) {
        // A text left open is closed with the try, and events stop being routed to it.
        s.m_arrLessonResults.back().m_nTextState = 0;
        s.m_nReaderState = 0;
        return;
    }
    OnEndElement(s.m_arrLessonResults.back(), pszName);
}

void OnCharacterData(CDataOneLessonResults& s, const char* pszText, int nLength)
{
    if (s.m_nReaderState == 1 && !s.m_arrLessonResults.empty())
        OnCharacterData(s.m_arrLessonResults.back(), pszText, nLength);
}
