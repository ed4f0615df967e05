// Writes both CSV exports for students whose log-in name, keyboard and series name are the texts
// given: "<folder>/klasse.csv" (the class overview's table, one row per text, in order) and
// "<folder>/ergebnisse_<i>.csv" (student i's tries). The texts come in as UTF-8 arguments.
#include "app/ResultProgress.h"
#include "classroom/ClassTable.h"
#include "common/Cp1250.h"
#include "data/DataUserInfo.h"
#include "data/StudentSummary.h"
#include "store/DataStore.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: csv_export_writer <folder> <text>...\n");
        return 2;
    }
    const std::string folder = argv[1];
    CDataStore store;
    std::vector<SClassRow> rows;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (!Utf8ToCp1250(argv[i], text))
            return 2;
        CDataUserInfo user;
        user.m_strUserName = text;
        CDataLessons& series = user.m_arrDataLessons.emplace_back();
        series.m_strLessonsName = text;
        series.m_strDataConfigSetName = text;
        series.m_arrDataLessonParameters.resize(1);
        CDataLessonResults r;
        r.m_fTypingSpeed = 150.0;
        r.m_tmspanDuration = 60;
        series.m_arrDataOneLessonResults.emplace_back().AddTry(r, 0, false, true);
        user.m_nSelectedDataLessonsIndex = 0;

        SClassRow row;
        row.m_bReadable = true;
        row.m_summary = MakeStudentSummary(user);
        rows.push_back(row);
        const std::string path = folder + "/ergebnisse_" + std::to_string(i - 2) + ".csv";
        if (!WriteResultsCsv(store, path, user).Ok())
            return 1;
    }
    return WriteClassTableCsv(store, folder + "/klasse.csv", rows).Ok() ? 0 : 1;
}
