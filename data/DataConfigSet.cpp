/*
 * Configuration sets are written to and read from XML kept in coded files. Each record type has a
 * WriteXml function that appends its element and three parser callbacks that fill the record from
 * start-element events. CDataConfigSet's callbacks route events to one child record at a time,
 * chosen by m_nCurrentChild, which a child's start element sets and its end element clears to 0.
 * Loading always resets the set first. LoadArrayDataConfigSet runs this load for every set file in
 * the folder "config".
 */
#include "data/DataConfigSet.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "store/DataFiles.h"
#include "format/DataXml.h"
#include "store/CodedFile.h"

#include <cstring>

namespace {

// Element names that WriteXml emits and the start and end callbacks compare against, so each pair
// must stay identical.
const char kSetElement[] = "_tvk_CDataConfigSet";
const char kAbcdElement[] = "_tvk_CDataAbcd";
const char kBindingElement[] = "_tvk_CDataAbcdKeyboard";
const char kKeyboardElement[] = "_tvk_CDataKeyboard";
const char kTranslationElement[] = "_tvk_CDataTextTranslation";
const char kSequenceElement[] = "Key_Sequence";
const char kTextElement[] = "translation";

// Exact, case-sensitive comparison, used for both element and attribute names.
bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Leaves the tag open so attributes can be appended; every writer finishes it with ">\r\n" itself.
void OpenTag(std::string& out, const char* pszElement)
{
    out += "<";
    out += pszElement;
    out += " ";
}

void CloseTag(std::string& out, const char* pszElement)
{
    out += "</";
    out += pszElement;
    out += ">\r\n";
}

} // namespace

// --- CDataAbcdKeyboard, CDataTextTranslation ------------------------------------------------

void CDataAbcdKeyboard::SetSequence(char chCharacter, const std::string& strSequence)
{
    // A zero character or an empty sequence leaves the binding unchanged.
    if (chCharacter == 0 || strSequence.empty())
        return;
    // A character's position in m_strSequenceChars is also the index of its sequence, so a
    // character already present has its sequence replaced in place. For example, with "ab",
    // SetSequence('a', "y") overwrites index 0.
    size_t pos = m_strSequenceChars.find(chCharacter);
    if (pos != std::string::npos && pos < m_arrSequences.size()) {
        m_arrSequences[pos] = strSequence;
        return;
    }
    m_strSequenceChars += chCharacter;
    // Sizing by the character string rather than pushing keeps both lists the same length even if
    // they were out of step. For example, "ab" plus 'c' gives three slots, and "x" lands at index
    // 2 beside 'c'.
    m_arrSequences.resize(m_strSequenceChars.size());
    m_arrSequences.back() = strSequence;
}

std::string CDataTextTranslation::GetText(int32_t nPosition) const
{
    // Looks up by position, not by id; positions follow the order in which ids were first added.
    if (nPosition < 0 || nPosition >= GetTextCount())
        return std::string();
    return m_arrTexts[nPosition];
}

void CDataTextTranslation::SetText(int32_t nId, const std::string& strText)
{
    // Linear search by id; a new id goes to the end, so a repeated id keeps its first position and
    // takes the latest text.
    for (size_t i = 0; i < m_arrIds.size(); ++i) {
        if (m_arrIds[i] == nId) {
            m_arrTexts[i] = strText;
            return;
        }
    }
    m_arrIds.push_back(nId);
    m_arrTexts.push_back(strText);
}

// --- CDataAbcd ----------------------------------------------------------------------------

void WriteXml(const CDataAbcd& a, std::string& out)
{
    // Element has no children, so it is closed directly after its attributes.
    OpenTag(out, kAbcdElement);
    AppendXmlAttr(out, "m_strName", a.m_strName);
    AppendXmlAttr(out, "m_strDescription", a.m_strDescription);
    AppendXmlAttr(out, "m_strAbcd", a.m_strAbcd);
    AppendXmlAttr(out, "m_strAbcdLowPriority", a.m_strAbcdLowPriority);
    AppendXmlAttr(out, "m_strWordSeparators", a.m_strWordSeparators);
    AppendXmlAttr(out, "m_strSentenceSeparators", a.m_strSentenceSeparators);
    AppendXmlAttr(out, "m_strLowerUpperCombination", a.m_strLowerUpperCombination);
    // Written only when there is a list, so a set or record without one reads as before.
    if (!a.m_strAbbreviations.empty())
        AppendXmlAttr(out, "m_strAbbreviations", a.m_strAbbreviations);
    out += ">\r\n";
    CloseTag(out, kAbcdElement);
}

void OnStartElement(CDataAbcd& a, const char* pszName, const char** ppAtts)
{
    // Ignores any other element and unknown attributes. Attributes missing from the file leave the
    // fields as they were, which is why the set resets this record before reading it.
    if (!Is(pszName, kAbcdElement))
        return;
    ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
        if (Is(n, "m_strName"))
            a.m_strName = DecodeXmlText(v);
        else if (Is(n, "m_strDescription"))
            a.m_strDescription = DecodeXmlText(v);
        else if (Is(n, "m_strAbcd"))
            a.m_strAbcd = DecodeXmlText(v);
        else if (Is(n, "m_strAbcdLowPriority"))
            a.m_strAbcdLowPriority = DecodeXmlText(v);
        else if (Is(n, "m_strWordSeparators"))
            a.m_strWordSeparators = DecodeXmlText(v);
        else if (Is(n, "m_strSentenceSeparators"))
            a.m_strSentenceSeparators = DecodeXmlText(v);
        else if (Is(n, "m_strLowerUpperCombination"))
            a.m_strLowerUpperCombination = DecodeXmlText(v);
        else if (Is(n, "m_strAbbreviations"))
            a.m_strAbbreviations = DecodeXmlText(v);
    });
}

// The alphabet has no nested elements or text content.
void OnEndElement(CDataAbcd&, const char*) {}
void OnCharacterData(CDataAbcd&, const char*, int) {}

// --- CDataAbcdKeyboard --------------------------------------------------------------------

void WriteXml(const CDataAbcdKeyboard& b, std::string& out)
{
    OpenTag(out, kBindingElement);
    AppendXmlAttr(out, "m_strAbcdFileName", b.m_strAbcdFileName);
    AppendXmlAttr(out, "m_strKeyboardFileName", b.m_strKeyboardFileName);
    out += ">\r\n";
    // Stops at the shorter of the two lists. All Key_Sequence elements go on one line, followed by
    // a single line break only when there is at least one.
    for (size_t i = 0; i < b.m_arrSequences.size() && i < b.m_strSequenceChars.size(); ++i) {
        // The key attribute holds the single character at the same index.
        out += "<Key_Sequence key=\"" + EscapeXmlChar(b.m_strSequenceChars[i]) +
               "\" sequence=\"" + EscapeXml(b.m_arrSequences[i]) + "\"></Key_Sequence>";
    }
    if (!b.m_arrSequences.empty())
        out += "\r\n";
    CloseTag(out, kBindingElement);
}

void OnStartElement(CDataAbcdKeyboard& b, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kBindingElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_strAbcdFileName"))
                b.m_strAbcdFileName = DecodeXmlText(v);
            else if (Is(n, "m_strKeyboardFileName"))
                b.m_strKeyboardFileName = DecodeXmlText(v);
        });
    } else if (Is(pszName, kSequenceElement)) {
        std::string key, sequence;
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "key"))
                key = DecodeXmlText(v);
            else if (Is(n, "sequence"))
                sequence = DecodeXmlText(v);
        });
        // Only the first character of the decoded key is used, and entries with an empty key or
        // sequence are dropped. Through SetSequence, a key that appears twice keeps the later
        // sequence.
        if (!key.empty() && !sequence.empty())
            b.SetSequence(key[0], sequence);
    }
}

void OnEndElement(CDataAbcdKeyboard&, const char*) {}
void OnCharacterData(CDataAbcdKeyboard&, const char*, int) {}

// --- CDataTextTranslation -----------------------------------------------------------------

void WriteXml(const CDataTextTranslation& t, std::string& out)
{
    OpenTag(out, kTranslationElement);
    AppendXmlAttr(out, "m_strLanguageCode", t.m_strLanguageCode);
    out += ">\r\n";
    // One translation per line; the loop stops at the shorter of the id and text lists.
    for (size_t i = 0; i < t.m_arrIds.size() && i < t.m_arrTexts.size(); ++i) {
        out += "<translation id=\"" + std::to_string(t.m_arrIds[i]) + "\" text=\"" +
               EscapeXml(t.m_arrTexts[i]) + "\"></translation>\r\n";
    }
    CloseTag(out, kTranslationElement);
}

void OnStartElement(CDataTextTranslation& t, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kTranslationElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_strLanguageCode"))
                t.m_strLanguageCode = DecodeXmlText(v);
        });
    } else if (Is(pszName, kTextElement)) {
        // A translation without an id attribute is stored under id 0. A repeated id replaces the
        // earlier text but keeps its position.
        int32_t id = 0;
        std::string text;
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "id"))
                id = XmlAtol(v);
            else if (Is(n, "text"))
                text = DecodeXmlText(v);
        });
        t.SetText(id, text);
    }
}

void OnEndElement(CDataTextTranslation&, const char*) {}
void OnCharacterData(CDataTextTranslation&, const char*, int) {}

// --- CDataConfigSet -----------------------------------------------------------------------

void WriteXml(const CDataConfigSet& s, std::string& out)
{
    // Children are written as alphabet, binding, keyboard, translation. Reading does not depend on
    // this order, because dispatch goes by element name.
    OpenTag(out, kSetElement);
    AppendXmlAttr(out, "m_strName", s.m_strName);
    AppendXmlAttr(out, "m_strDescription", s.m_strDescription);
    AppendXmlAttr(out, "m_strSourceTextFileName", s.m_strSourceTextFileName);
    out += ">\r\n";
    WriteXml(s.m_dataAbcd, out);
    WriteXml(s.m_dataAbcdKeyboard, out);
    WriteXml(s.m_dataKeyboard, out);
    WriteXml(s.m_dataTextTranslation, out);
    CloseTag(out, kSetElement);
}

void OnStartElement(CDataConfigSet& s, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kSetElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_strName"))
                s.m_strName = DecodeXmlText(v);
            else if (Is(n, "m_strDescription"))
                s.m_strDescription = DecodeXmlText(v);
            else if (Is(n, "m_strSourceTextFileName"))
                s.m_strSourceTextFileName = DecodeXmlText(v);
        });
    } else if (Is(pszName, kAbcdElement)) {
        // Each child start resets that child, so a second element of the same kind replaces the
        // first rather than merging with it.
        s.m_nCurrentChild = 1;
        s.m_dataAbcd.Reset();
    } else if (Is(pszName, kBindingElement)) {
        s.m_nCurrentChild = 2;
        s.m_dataAbcdKeyboard.Reset();
    } else if (Is(pszName, kKeyboardElement)) {
        s.m_nCurrentChild = 3;
        s.m_dataKeyboard.Reset();
    } else if (Is(pszName, kTranslationElement)) {
        s.m_nCurrentChild = 4;
        s.m_dataTextTranslation.Reset();
    }
    // The child's own start element is forwarded too, so the child reads its attributes. Nested
    // elements such as Key_Sequence or keys go to whichever child is open. Elements outside any
    // child are ignored.
    switch (s.m_nCurrentChild) {
    case 1: OnStartElement(s.m_dataAbcd, pszName, ppAtts); break;
    case 2: OnStartElement(s.m_dataAbcdKeyboard, pszName, ppAtts); break;
    case 3: OnStartElement(s.m_dataKeyboard, pszName, ppAtts); break;
    case 4: OnStartElement(s.m_dataTextTranslation, pszName, ppAtts); break;
    default: break;
    }
}

void OnEndElement(CDataConfigSet& s, const char* pszName)
{
    // A child's end element only closes dispatch and is not passed on; the child callbacks act
    // only on the ends of nested elements.
    if (Is(pszName, kAbcdElement) || Is(pszName, kBindingElement) ||
        Is(pszName, kKeyboardElement) || Is(pszName, kTranslationElement)) {
        s.m_nCurrentChild = 0;
        return;
    }
    switch (s.m_nCurrentChild) {
    case 1: OnEndElement(s.m_dataAbcd, pszName); break;
    case 2: OnEndElement(s.m_dataAbcdKeyboard, pszName); break;
    case 3: OnEndElement(s.m_dataKeyboard, pszName); break;
    case 4: OnEndElement(s.m_dataTextTranslation, pszName); break;
    default: break;
    }
}

// Character data is ignored in every record of the set.
void OnCharacterData(CDataConfigSet&, const char*, int) {}

bool CDataConfigSet::LoadDataFromLines(CData_tvkCoding& lines)
{
    // Clears earlier contents, including m_strFileName and m_nCurrentChild, so one set object can
    // be loaded again.
    Reset();
    return ParseXmlLines(lines, true, MakeXmlHandlers(*this), "CDataConfigSet::LoadData");
}

bool CDataConfigSet::LoadDataFromPath(const std::string& strPath)
{
    CData_tvkCoding cRedFile;
    CDataStore store;
    // A failed read leaves the set reset and logs the failure.
    if (!ReadCodedFile(store, strPath, kSetReadLimits, cRedFile)) {
        Reset();
        WriteToAppLog(1, kLogLessonData, "CDataConfigSet::LoadData cRedFile.ReadFile() failed");
        return false;
    }
    return LoadDataFromLines(cRedFile);
}

bool CDataConfigSet::LoadData(const std::string& strFileName)
{
    // The name is assigned after loading, because loading resets the set and would otherwise clear
    // it. It is kept even when the load fails.
    bool ok = LoadDataFromPath(DataFilePath("config", strFileName));
    m_strFileName = strFileName;
    return ok;
}

bool SaveConfigSetToPath(const CDataConfigSet& set, const std::string& strPath)
{
    // The whole set is built as one XML string and then handed to the coding before writing; only
    // the write's Ok result is returned.
    std::string xml;
    WriteXml(set, xml);
    CData_tvkCoding coding;
    coding.SetFromText(xml);
    CDataStore store;
    return WriteCodedFile(store, strPath, coding).Ok();
}

int32_t LoadArrayDataConfigSet(std::vector<CDataConfigSet>& arrSets)
{
    int32_t loaded = 0;
    const std::string folder = GetProgramFilePath("config");
    // The vector is appended to, not cleared, so the count returned covers only this call.
    for (const std::string& systemName : ListDataFiles(folder, ".config_set_a")) {
        CDataConfigSet cData;
        bool ok;
        std::string name;
        // A name that converts from the file system's form loads through LoadData, which rebuilds
        // the path from it. Otherwise the file is loaded by its full path and keeps the system
        // name. That name is also set after loading, since loading resets it.
        if (FileNameFromSystem(systemName, name)) {
            ok = cData.LoadData(name);
        } else {
            ok = cData.LoadDataFromPath(folder + "/" + systemName);
            cData.m_strFileName = systemName;
        }
        // A set that fails to load is logged and skipped; the others still load.
        if (!ok) {
            WriteToAppLog(1, kLogLessonData, "LoadArrayDataConfigSet cData.LoadData() failed");
            continue;
        }
        arrSets.push_back(cData);
        ++loaded;
    }
    return loaded;
}
