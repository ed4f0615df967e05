/*
 * Turns every stored try of one student into per-character tallies and into one list of tries
 * ordered by time. The figures walk all series, lessons and results and sum counts, mistypings and
 * time sums into 256 slots indexed by byte; the list gathers each series' progress points and
 * sorts them by completion time.
 */
#include "classroom/StudentFigures.h"

#include "data/DataLessons.h"
#include "data/DataUserInfo.h"

#include <algorithm>
#include <array>

std::vector<SCharacterFigure> StudentCharacterFigures(const CDataUserInfo& user)
{
    // Indexed by the byte cast to unsigned char, so bytes above 127 land in 128..255 instead of at
    // a negative index.
    std::array<SCharacterFigure, 256> all{};
    std::array<int64_t, 256> ms{};
    for (const CDataLessons& series : user.m_arrDataLessons)
        for (const CDataOneLessonResults& lesson : series.m_arrDataOneLessonResults)
            for (const CDataLessonResults& r : lesson.m_arrLessonResults) {
                for (char c : r.m_strOriginalText)
                    ++all[static_cast<unsigned char>(c)].m_nCount;
                for (const auto& [c, wrong] : r.m_mapErrorCharacters)
                    all[static_cast<unsigned char>(c)].m_nErrors += static_cast<int64_t>(wrong.size());
                for (const auto& [c, sum] : r.m_mapAverageCharacterSpeed)
                    ms[static_cast<unsigned char>(c)] += sum;
            }
    std::vector<SCharacterFigure> figures;
    for (int i = 0; i < 256; ++i) {
        SCharacterFigure f = all[static_cast<size_t>(i)];
        // Characters never to be typed are left out, which also keeps both divisions below from
        // dividing by zero.
        if (f.m_nCount == 0)
            continue;
        f.m_ch = static_cast<char>(i);
        // Example: 40 to type and 3 mistyped give 100 * 3 / 40 = 7.5.
        f.m_fErrorPercent = 100.0 * static_cast<double>(f.m_nErrors) / static_cast<double>(f.m_nCount);
        f.m_fAverageMs = static_cast<double>(ms[static_cast<size_t>(i)]) / static_cast<double>(f.m_nCount);
        figures.push_back(f);
    }
    return figures;
}

std::vector<STryListEntry> StudentTryList(const CDataUserInfo& user)
{
    std::vector<STryListEntry> list;
    for (const CDataLessons& series : user.m_arrDataLessons)
        for (const SProgressPoint& p : SeriesProgress(series))
            list.push_back({series.m_strLessonsName, p});
    // The stable sort keeps series order for tries completed at the same time.
    std::stable_sort(list.begin(), list.end(), [](const STryListEntry& a, const STryListEntry& b) {
        return a.m_point.m_tmCompleted < b.m_point.m_tmCompleted;
    });
    return list;
}
