#pragma once

#include "app/ResultProgress.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataUserInfo;

// The figures of one student's page in the class overview, over every stored try.

// One character over all tries: how often it was to be typed, how often it was mistyped and
// the average time it took.
struct SCharacterFigure
{
    char m_ch = 0;              // 8-bit
    int64_t m_nCount = 0;
    int64_t m_nErrors = 0;
    double m_fErrorPercent = 0; // errors per 100 characters to type
    double m_fAverageMs = 0;    // milliseconds
};

// Characters in 8-bit order.
std::vector<SCharacterFigure> StudentCharacterFigures(const CDataUserInfo& user);

// One try of the list, with its series' name (8-bit).
struct STryListEntry
{
    std::string m_strSeries;
    SProgressPoint m_point;
};

// Every try of every series, oldest first.
std::vector<STryListEntry> StudentTryList(const CDataUserInfo& user);
