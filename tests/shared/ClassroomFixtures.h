#pragma once

// Generated students for the classroom tests and benchmarks: one series each, tries spread
// over its lessons, every try telling its own number in its text.

#include "data/DataLessons.h"
#include "data/DataUserInfo.h"

#include <cstdio>
#include <string>

namespace classroom_fixtures {

inline constexpr int kLessonsPerSeries = 20;

// The try number nTry of a generated student: its text names the number, so a check can tell
// which tries a record holds.
inline CDataLessonResults MakeNumberedTry(int nTry, int nTextLength = 120)
{
    CDataLessonResults r;
    char head[32];
    std::snprintf(head, sizeof head, "try%05d ", nTry);
    std::string text = head;
    unsigned seed = static_cast<unsigned>(nTry) * 2654435761u + 1u;
    const char* const alphabet = "asdfjkl\xF6 ghqwertzuiop";
    while (static_cast<int>(text.size()) < nTextLength) {
        seed = seed * 1103515245u + 12345u;
        text += alphabet[(seed >> 16) % 20];
    }
    r.m_strOriginalText = text;
    r.m_strUserText = text;
    if (nTry % 3 == 0) {
        r.m_strUserText[10] = 'x';
        r.m_mapErrorCharacters[text[10]] = "x";
    }
    for (char c : text)
        r.m_mapAverageCharacterSpeed[c] += 180 + nTry % 50;
    r.m_tmspanDuration = 40 + nTry % 30;
    r.m_fTypingSpeed = 100.0 + (nTry * 7) % 150;
    r.m_fErrorRate = (nTry % 3 == 0) ? 1.0 / nTextLength : 0.0;
    r.m_tmLessonCompleted = CTvkDateTime(2026, 1 + (nTry / 500) % 12, 1 + (nTry / 20) % 28, 8 + nTry % 10, nTry % 60, 0);
    return r;
}

// Adds try nTry to the student's first series (made on first use), in lesson nTry / 3.
inline void AddNumberedTry(CDataUserInfo& user, int nTry, int nTextLength = 120)
{
    if (user.m_arrDataLessons.empty()) {
        CDataLessons series;
        series.m_strKeyboardNr = "0407";
        series.m_nLessonLevel = 1;
        series.m_strLessonsName = "Deutsch - Standard";
        series.m_strDataConfigSetName = "Deutsch";
        series.m_strSourceTextFileName = "0407.text_a";
        for (int i = 0; i < kLessonsPerSeries; ++i) {
            CDataLessonParameters p;
            p.m_nLessonNumber = i + 1;
            p.m_strLessonDescription = "Lektion\r\n";
            p.m_nSpeedLimit = 120;
            p.m_nErrorRateLimit = 50;
            p.m_arrstrNewCharacters = {"f", "j"};
            series.m_arrDataLessonParameters.push_back(p);
        }
        user.m_arrDataLessons.push_back(series);
        user.m_nSelectedDataLessonsIndex = 0;
    }
    CDataLessons& series = user.m_arrDataLessons.front();
    const int nLesson = (nTry / 3) % kLessonsPerSeries;
    CDataOneLessonResults* pSummary = nullptr;
    for (auto& s : series.m_arrDataOneLessonResults)
        if (s.m_nLesson == nLesson)
            pSummary = &s;
    if (!pSummary) {
        pSummary = &series.m_arrDataOneLessonResults.emplace_back();
        pSummary->m_nLesson = nLesson;
    }
    const CDataLessonResults r = MakeNumberedTry(nTry, nTextLength);
    pSummary->AddTry(r, nLesson, LimitsMet(r, 50, 120, true), true);
    series.m_nSelectedLessonIndex = nLesson;
}

// A generated student "sNNNN" with nTries tries.
inline CDataUserInfo MakeClassStudent(int nIndex, int nTries, int nTextLength = 120)
{
    CDataUserInfo u;
    char name[16];
    std::snprintf(name, sizeof name, "s%04d", nIndex);
    u.m_strUserName = name;
    u.m_strFirstName = "Sch\xFCler";
    u.m_strLastName = std::to_string(nIndex);
    u.m_tmAccountCreation = CTvkDateTime(2026, 9, 1, 8, nIndex / 60 % 60, nIndex % 60);
    for (int t = 0; t < nTries; ++t)
        AddNumberedTry(u, t, nTextLength);
    return u;
}

} // namespace classroom_fixtures
