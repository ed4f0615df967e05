#pragma once

#include "data/DataKey.h"
#include "format/Data_tvkCoding.h"

#include <cstdint>
#include <string>
#include <vector>

// An alphabet: the characters of a language that lessons may teach.
class CDataAbcd
{
public:
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strAbcd;                  // every character lessons may teach
    std::string m_strAbcdLowPriority;       // taught only in the last lessons of a series
    std::string m_strWordSeparators;
    std::string m_strSentenceSeparators;
    std::string m_strLowerUpperCombination; // lower/upper pairs, colons ignored
    // Words whose full stop ends no sentence, separated by blanks: abbreviations ("Dr." "z.B.",
    // inner blanks left out) and, without a full stop, the words that make a number and full
    // stop before them an ordinal (month names). Empty in sets written before the list came.
    std::string m_strAbbreviations;

    void Reset() { *this = CDataAbcd(); }
};

// How characters are typed when one key is not enough: the n-th sequence character is
// produced by pressing the keys of the n-th sequence one after the other.
class CDataAbcdKeyboard
{
public:
    std::string m_strAbcdFileName;
    std::string m_strKeyboardFileName;
    std::string m_strSequenceChars;
    std::vector<std::string> m_arrSequences;

    void Reset() { *this = CDataAbcdKeyboard(); }

    int32_t GetSequenceCount() const { return static_cast<int32_t>(m_arrSequences.size()); }
    // Adds a sequence, or replaces the one of a character already present. Ignored when
    // either part is empty.
    void SetSequence(char chCharacter, const std::string& strSequence);
};

// The texts of the set's language, taken by position.
class CDataTextTranslation
{
public:
    std::string m_strLanguageCode;
    std::vector<int32_t> m_arrIds;
    std::vector<std::string> m_arrTexts; // parallel to m_arrIds

    void Reset() { *this = CDataTextTranslation(); }

    int32_t GetTextCount() const { return static_cast<int32_t>(m_arrTexts.size()); }
    // The text at a position, or "" past the end.
    std::string GetText(int32_t nPosition) const;
    // Adds a text, or replaces the text of an id already present (keeping its position).
    void SetText(int32_t nId, const std::string& strText);
};

// One configuration set: keyboard, alphabet, key sequences and texts of one language.
class CDataConfigSet
{
public:
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strSourceTextFileName;
    CDataAbcd m_dataAbcd;
    CDataAbcdKeyboard m_dataAbcdKeyboard;
    CDataKeyboard m_dataKeyboard;
    CDataTextTranslation m_dataTextTranslation;
    std::string m_strFileName;    // the file the set was loaded from
    int32_t m_nCurrentChild = 0;  // 0 none, 1 alphabet, 2 binding, 3 keyboard, 4 translation

    void Reset() { *this = CDataConfigSet(); }

    // Loads the file of that name (Windows-1250, extension included) from the folder
    // "config" of the program folder.
    bool LoadData(const std::string& strFileName);
    // Loads a coded file at a full path (the file system's encoding).
    bool LoadDataFromPath(const std::string& strPath);
    // Parses the lines of a coded file already read (trimmed, joined without separators).
    bool LoadDataFromLines(CData_tvkCoding& lines);
};

// XML of the records of a set.
void WriteXml(const CDataAbcd& abcd, std::string& strOut);
void OnStartElement(CDataAbcd& abcd, const char* pszName, const char** ppAtts);
void OnEndElement(CDataAbcd& abcd, const char* pszName);
void OnCharacterData(CDataAbcd& abcd, const char* pszText, int nLength);

void WriteXml(const CDataAbcdKeyboard& binding, std::string& strOut);
void OnStartElement(CDataAbcdKeyboard& binding, const char* pszName, const char** ppAtts);
void OnEndElement(CDataAbcdKeyboard& binding, const char* pszName);
void OnCharacterData(CDataAbcdKeyboard& binding, const char* pszText, int nLength);

void WriteXml(const CDataTextTranslation& translation, std::string& strOut);
void OnStartElement(CDataTextTranslation& translation, const char* pszName, const char** ppAtts);
void OnEndElement(CDataTextTranslation& translation, const char* pszName);
void OnCharacterData(CDataTextTranslation& translation, const char* pszText, int nLength);

// The whole set as the maker writes it (one element per line where the parts allow).
void WriteXml(const CDataConfigSet& set, std::string& strOut);
void OnStartElement(CDataConfigSet& set, const char* pszName, const char** ppAtts);
void OnEndElement(CDataConfigSet& set, const char* pszName);
void OnCharacterData(CDataConfigSet& set, const char* pszText, int nLength);

// Writes a set into a coded file at a full path, one XML line per container line.
bool SaveConfigSetToPath(const CDataConfigSet& set, const std::string& strPath);

// Loads every "*.config_set_a" of the folder "config" (directories skipped, files in name
// order) and appends each set that loaded. Returns the number appended.
int32_t LoadArrayDataConfigSet(std::vector<CDataConfigSet>& arrSets);
