/*
 * Writes a lesson series with its lessons and results as XML and reads it back from parser events.
 * The writer puts out the series' attributes, then every summary of results, every lesson and the
 * alphabet. The reader keeps one child open at a time in m_nCurrentChild: a start tag of a
 * summary, a lesson or the alphabet selects it and resets its target, and later events go to that
 * target. The child's end tag moves a finished summary or lesson from its scratch object into the
 * series' list.
 */
#include "data/DataLessons.h"

#include "data/DataLessonResultsXml.h"
#include "format/DataXml.h"

#include <cstring>

namespace {

const char kLessonElement[] = "_tvk_CDataLessonParameters";
const char kSeriesElement[] = "_tvk_CDataLessons";
const char kSummaryElement[] = "_tvk_CDataOneLessonResults";
const char kAbcdElement[] = "_tvk_CDataAbcd";
const char kNewCharElement[] = "m_arrstrNewCharacters";

bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

} // namespace

void WriteXml(const CDataLessonParameters& l, std::string& out)
{
    out += "<";
    out += kLessonElement;
    out += " ";
    AppendXmlAttrInt(out, "m_nLessonNumber", l.m_nLessonNumber);
    AppendXmlAttr(out, "m_strLessonDescription", l.m_strLessonDescription);
    AppendXmlAttrInt(out, "m_nSpeedLimit", l.m_nSpeedLimit);
    AppendXmlAttrInt(out, "m_nErrorRateLimit", l.m_nErrorRateLimit);
    AppendXmlAttrInt(out, "m_nLessonType", l.m_nLessonType);
    AppendXmlAttrInt(out, "m_nLessonMinuteLength", l.m_nLessonMinuteLength);
    out += ">\r\n";
    for (const std::string& ch : l.m_arrstrNewCharacters) {
        out += "<m_arrstrNewCharacters char=\"" + EscapeXml(ch) + "\"></m_arrstrNewCharacters>";
    }
    out += "</";
    out += kLessonElement;
    out += ">\r\n";
}

void OnStartElement(CDataLessonParameters& l, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kLessonElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_nLessonNumber"))
                l.m_nLessonNumber = XmlAtoi(v);
            else if (Is(n, "m_strLessonDescription"))
                l.m_strLessonDescription = DecodeXmlText(v);
            else if (Is(n, "m_nSpeedLimit"))
                l.m_nSpeedLimit = XmlAtol(v);
            else if (Is(n, "m_nErrorRateLimit"))
                l.m_nErrorRateLimit = XmlAtol(v);
            else if (Is(n, "m_nLessonType"))
                l.m_nLessonType = XmlAtoi(v);
            else if (Is(n, "m_nLessonMinuteLength"))
                l.m_nLessonMinuteLength = XmlAtoi(v);
        });
    } else if (Is(pszName, kNewCharElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            // Every "char" element adds one entry in file order; repeated characters are kept.
            if (Is(n, "char"))
                l.m_arrstrNewCharacters.push_back(DecodeXmlText(v));
        });
    }
}

// A lesson has no text content and no open state, so its end tags and character data need no
// handling.
void OnEndElement(CDataLessonParameters&, const char*) {}
void OnCharacterData(CDataLessonParameters&, const char*, int) {}

void WriteXml(const CDataLessons& s, std::string& out, const XmlDrain* pDrain)
{
    out += "<";
    out += kSeriesElement;
    out += " ";
    AppendXmlAttr(out, "m_strKeyboardNr", s.m_strKeyboardNr);
    AppendXmlAttrInt(out, "m_nLessonLevel", s.m_nLessonLevel);
    AppendXmlAttrInt(out, "m_bUseFrequencyPriority", s.m_bUseFrequencyPriority);
    AppendXmlAttr(out, "m_strLessonsName", s.m_strLessonsName);
    AppendXmlAttrInt(out, "m_nSelectedLessonIndex", s.m_nSelectedLessonIndex);
    AppendXmlAttr(out, "m_strDataConfigSetName", s.m_strDataConfigSetName);
    AppendXmlAttr(out, "m_strSourceTextFileName", s.m_strSourceTextFileName);
    out += ">\r\n";
    // Summaries get pDrain and drain after each of their tries, lessons drain one by one, and the
    // alphabet is written without a drain.
    for (const CDataOneLessonResults& r : s.m_arrDataOneLessonResults)
        WriteXml(r, out, pDrain);
    for (const CDataLessonParameters& l : s.m_arrDataLessonParameters) {
        WriteXml(l, out);
        DrainXmlPiece(out, pDrain);
    }
    WriteXml(s.m_dataAbcd, out);
    out += "</";
    out += kSeriesElement;
    out += ">\r\n";
}

void OnStartElement(CDataLessons& s, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kSeriesElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_strKeyboardNr"))
                s.m_strKeyboardNr = DecodeXmlText(v);
            else if (Is(n, "m_nLessonLevel"))
                s.m_nLessonLevel = XmlAtoi(v);
            else if (Is(n, "m_bUseFrequencyPriority"))
                s.m_bUseFrequencyPriority = XmlAtoi(v);
            else if (Is(n, "m_strLessonsName"))
                s.m_strLessonsName = DecodeXmlText(v);
            else if (Is(n, "m_nSelectedLessonIndex"))
                s.m_nSelectedLessonIndex = XmlAtoi(v);
            else if (Is(n, "m_strDataConfigSetName"))
                s.m_strDataConfigSetName = DecodeXmlText(v);
            else if (Is(n, "m_strSourceTextFileName"))
                s.m_strSourceTextFileName = DecodeXmlText(v);
        });
    } else if (Is(pszName, kSummaryElement)) {
        // A summary or lesson is read into a scratch object that is reset here, so the previous
        // child leaves nothing behind.
        s.m_nCurrentChild = 1;
        s.m_dataOneLessonResultsScratch.Reset();
    } else if (Is(pszName, kLessonElement)) {
        s.m_nCurrentChild = 2;
        s.m_dataLessonParametersScratch.Reset();
    } else if (Is(pszName, kAbcdElement)) {
        s.m_nCurrentChild = 3;
        // The alphabet is read in place: a series has only one, and its start tag resets it.
        s.m_dataAbcd.Reset();
    }
    // The child's own start tag falls through to here, so it reads its attributes; the series' own
    // tag is handled only above while no child is open.
    switch (s.m_nCurrentChild) {
    case 1: OnStartElement(s.m_dataOneLessonResultsScratch, pszName, ppAtts); break;
    case 2: OnStartElement(s.m_dataLessonParametersScratch, pszName, ppAtts); break;
    case 3: OnStartElement(s.m_dataAbcd, pszName, ppAtts); break;
    default: break;
    }
}

void OnEndElement(CDataLessons& s, const char* pszName)
{
    if (Is(pszName, kSummaryElement)) {
        // Only a summary whose start tag opened the current child is kept; after the move, the
        // scratch is reset to a known state for the next one.
        if (s.m_nCurrentChild == 1)
            s.m_arrDataOneLessonResults.push_back(std::move(s.m_dataOneLessonResultsScratch));
        s.m_dataOneLessonResultsScratch.Reset();
        s.m_nCurrentChild = 0;
        return;
    }
    if (Is(pszName, kLessonElement)) {
        if (s.m_nCurrentChild == 2)
            s.m_arrDataLessonParameters.push_back(std::move(s.m_dataLessonParametersScratch));
        s.m_dataLessonParametersScratch.Reset();
        s.m_nCurrentChild = 0;
        return;
    }
    // The alphabet is already read in place, so its end only closes the child.
    if (Is(pszName, kAbcdElement)) {
        s.m_nCurrentChild = 0;
        return;
    }
    // End tags inside a summary reach it so its tries can close their texts; lessons and the
    // alphabet receive no end or character events.
    if (s.m_nCurrentChild == 1)
        OnEndElement(s.m_dataOneLessonResultsScratch, pszName);
}

void OnCharacterData(CDataLessons& s, const char* pszText, int nLength)
{
    if (s.m_nCurrentChild == 1)
        OnCharacterData(s.m_dataOneLessonResultsScratch, pszText, nLength);
}
