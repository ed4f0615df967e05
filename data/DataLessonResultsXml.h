#pragma once

#include "data/DataLessonResults.h"
#include "format/DataXml.h"

#include <string>

// XML of the result records, kept inside the lesson series of a student's record.
// "_tvk_CDataLessonResults": attributes, then the two texts as elements and one element per
// map entry; "_tvk_CDataOneLessonResults": attributes, then every try.
void WriteXml(const CDataLessonResults& results, std::string& strOut);
void OnStartElement(CDataLessonResults& results, const char* pszName, const char** ppAtts);
void OnEndElement(CDataLessonResults& results, const char* pszName);
void OnCharacterData(CDataLessonResults& results, const char* pszText, int nLength);

void WriteXml(const CDataOneLessonResults& summary, std::string& strOut, const XmlDrain* pDrain = nullptr);
void OnStartElement(CDataOneLessonResults& summary, const char* pszName, const char** ppAtts);
void OnEndElement(CDataOneLessonResults& summary, const char* pszName);
void OnCharacterData(CDataOneLessonResults& summary, const char* pszText, int nLength);

// A date attribute: written in the US form (empty when invalid), read back by it.
std::string FormatXmlDate(const CTvkDateTime& dt);
void ReadXmlDate(CTvkDateTime& dt, const char* pszValue);
