#pragma once

#include "data/DataConfigSet.h"
#include "data/DataLessonResults.h"
#include "format/DataXml.h"

#include <cstdint>
#include <string>
#include <vector>

// One lesson of a series.
class CDataLessonParameters
{
public:
    int32_t m_nLessonNumber = -1;         // 1-based number in the series
    std::string m_strLessonDescription;   // lines ending in CR LF
    int32_t m_nSpeedLimit = 0;            // strokes per minute
    int32_t m_nErrorRateLimit = 0;        // tenths of a per cent (50 = 5.0 %)
    int32_t m_nLessonType = 0;            // 0 new characters, 1 review
    int32_t m_nLessonMinuteLength = 8;    // planned length in minutes
    std::vector<std::string> m_arrstrNewCharacters; // one character or a key name each

    void Reset() { *this = CDataLessonParameters(); }
};

// A lesson series of one student, with the student's results.
class CDataLessons
{
public:
    std::string m_strKeyboardNr;
    int32_t m_nLessonLevel = 1;           // 0, 1 or 2
    int32_t m_bUseFrequencyPriority = 1;  // 1 by frequency, 0 from the middle outwards
    std::string m_strLessonsName;
    int32_t m_nSelectedLessonIndex = 0;
    std::string m_strDataConfigSetName;
    std::string m_strSourceTextFileName;  // "num..." marks a numeric-keypad series
    std::vector<CDataOneLessonResults> m_arrDataOneLessonResults;
    std::vector<CDataLessonParameters> m_arrDataLessonParameters;
    CDataAbcd m_dataAbcd;

    // Reading state: 0 none, 1 one-lesson results, 2 lesson parameters, 3 alphabet.
    int32_t m_nCurrentChild = 0;
    CDataOneLessonResults m_dataOneLessonResultsScratch;
    CDataLessonParameters m_dataLessonParametersScratch;

    void Reset() { *this = CDataLessons(); }

    // Builds the text of a lesson from the lesson text file of that name (extension included)
    // in the folder "config/text" (lessons/LessonText.cpp).
    bool GenerateLessonTextFromCodedFile(std::string& strText, int32_t nLessonIndex,
                                         const std::string& strFileName) const;
};

void WriteXml(const CDataLessonParameters& lesson, std::string& strOut);
void OnStartElement(CDataLessonParameters& lesson, const char* pszName, const char** ppAtts);
void OnEndElement(CDataLessonParameters& lesson, const char* pszName);
void OnCharacterData(CDataLessonParameters& lesson, const char* pszText, int nLength);

void WriteXml(const CDataLessons& series, std::string& strOut, const XmlDrain* pDrain = nullptr);
void OnStartElement(CDataLessons& series, const char* pszName, const char** ppAtts);
void OnEndElement(CDataLessons& series, const char* pszName);
void OnCharacterData(CDataLessons& series, const char* pszText, int nLength);
