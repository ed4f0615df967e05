#pragma once

#include "data/DataConfigSet.h"
#include "data/DataLessons.h"

#include <cstdint>
#include <string>
#include <vector>

// One unit a lesson teaches: a character (or a key name such as "Space") and the key presses
// that type it.
struct SKeyGroup
{
    std::string m_strText;               // the character (one byte) or the key name
    std::vector<uint8_t> m_arrFingers;   // finger type of each key press, 0 ... 9
    std::vector<uint8_t> m_arrModifiers; // parallel: 0 none, 1 Shift, 2 AltGr, 3 AltGr and Shift
    std::vector<std::string> m_arrSteps; // parallel, for key sequences: the character of each press
};

// The key groups of a set in teaching order (by m_nFrequencyKeyPriority when bByFrequency,
// else by m_nKeyPriority). List 1 holds main, Shift, sequence, AltGr and AltGr-Shift groups;
// list 2 the low-priority characters of the alphabet.
void BuildKeyGroups(const CDataConfigSet& set, bool bByFrequency, std::vector<SKeyGroup>& arrList1,
                    std::vector<SKeyGroup>& arrList2);

// The line of a lesson description that tells how to type one group (ends in CR LF).
std::string DescribeKeyGroup(const CDataTextTranslation& texts, const SKeyGroup& group,
                             const CDataLessons& series);

// Replaces the lessons of the series by nLessons generated lessons: new groups spread over
// them in three phases, every fourth lesson a review, limits rising from the start speed base b
// to c + 10 and the error limit falling from d to e (tenths of a per cent).
void GenerateLessonSeries(CDataLessons& series, int32_t nLessons, int32_t b, int32_t c, int32_t d, int32_t e,
                          int32_t nMinutes, const std::vector<SKeyGroup>& arrList1,
                          const std::vector<SKeyGroup>& arrList2, const CDataTextTranslation& texts);

// The figures of a lesson level (0 beginners, 1 standard, 2 advanced).
struct SLessonLevel
{
    uint32_t m_nNameId;  // string resource of the level's name
    const char* m_pszDefaultName; // its text when no string table is registered
    int32_t m_nSpeedBase;  // c: the speed limit approaches c + 10
    int32_t m_nFirstErrorLimit; // d
    int32_t m_nFinalErrorLimit; // e
    int32_t m_nMinutes;
    int32_t m_nCountFactor;  // number of lessons: (factor x groups in list 1) / divisor
    int32_t m_nCountDivisor;
    int32_t LessonCount(int32_t nGroups) const { return (m_nCountFactor * nGroups) / m_nCountDivisor; }
};
inline constexpr int32_t kLessonLevelCount = 3;
inline constexpr int32_t kStartSpeedBase = 60;
// The level's figures; nullptr for a level outside 0 ... 2.
const SLessonLevel* GetLessonLevel(int32_t nLevel);
// The level's name from the string table (the built-in German name when none is registered).
std::string GetLessonLevelName(int32_t nLevel);

// Message shown when the student already has a series of that kind.
inline constexpr uint32_t kMsgSeriesExists = 144;

// Creates a new series for a student from a set, a level and an order option (0 by frequency,
// otherwise from the middle outwards). Returns 0 on success; kMsgSeriesExists (nothing made)
// when one of arrStudentSeries has the same level, order and name; -1 for a level outside
// 0 ... 2.
int32_t CreateLessonSeries(const std::vector<CDataLessons>& arrStudentSeries, const CDataConfigSet& set,
                           int32_t nLevel, int32_t nOrderOption, CDataLessons& series);
