/*
 * Builds, explains and books practice lessons on the student's weakest characters. SelectedSeries
 * and the weakness figures decide whether practice can start, and PracticeUnavailableNote gives
 * the reason when it cannot. PreparePracticeStart reads the series' source text, then
 * PreparePracticeStartFromSource generates the practice text and fills the preparation and
 * start-page information from the selected lesson. After typing, RecordPracticeTry appends the try
 * to that lesson's results through AddPracticeTry, marked with the practice lesson type.
 */
#include "app/PracticeLesson.h"

#include "app/DataMainFrame.h"
#include "app/LessonFlow.h"
#include "data/DataLessonResults.h"
#include "data/DataUserInfo.h"
#include "lessons/PracticeText.h"

namespace {

// Returns null both for a text file lesson and for a series index outside the list, so callers
// treat the two alike as having no series.
const CDataLessons* SelectedSeries(const CDataUserInfo& user)
{
    const int32_t n = user.m_nSelectedDataLessonsIndex;
    if (user.m_bTextFileLesson || n < 0 || n >= static_cast<int32_t>(user.m_arrDataLessons.size()))
        return nullptr;
    return &user.m_arrDataLessons[static_cast<size_t>(n)];
}

// Space, line end and tab get a German name; every other byte stands for itself.
std::string CharName(char ch)
{
    switch (ch) {
    case ' ':
        return "Leertaste";
    case '\n':
        return "Eingabetaste";
    case '\t':
        return "Tabulator";
    default:
        return std::string(1, ch);
    }
}

} // namespace

// results is taken by value and moved into the list, so the last try time and the duration are
// read back from the stored element. Of the summary, only the lesson, the try count, the last try
// time and the total duration change here.
void AddPracticeTry(CDataOneLessonResults& summary, CDataLessonResults results, int32_t nLesson)
{
    results.m_nLessonType = kLessonTypePractice;
    summary.m_arrLessonResults.push_back(std::move(results));
    summary.m_nLesson = nLesson;
    summary.m_nTry += 1;
    summary.m_tmLastTry = summary.m_arrLessonResults.back().m_tmLessonCompleted;
    summary.m_tmspanDuration += summary.m_arrLessonResults.back().m_tmspanDuration;
}

SWeaknessFigures CurrentSeriesWeakness(const CDataUserInfo& user, const StrokeTable& strokes)
{
    const CDataLessons* pSeries = SelectedSeries(user);
    return pSeries ? SeriesWeakness(*pSeries, strokes) : SWeaknessFigures();
}

std::string PracticeCharacters(const SWeaknessFigures& figures)
{
    return figures.Weakest(kPracticeCharCount, kPracticeWeaknessFloor);
}

std::string PracticeUnavailableNote(const CDataUserInfo& user, const SWeaknessFigures& figures)
{
    // The checks run in this order: a text file is reported before missing figures, and missing
    // figures before the lack of a weak character. The last check uses the same selection that
    // makes PreparePracticeStartFromSource fail with GenerationFailed when it is empty.
    if (!SelectedSeries(user))
        return "Schw\xE4" "chen \xFC" "ben gibt es f\xFC" "r die Lektionen einer Lektionsreihe, nicht f\xFC" "r "
               "eine Textdatei.";
    if (!figures.HasData())
        return "Noch zu wenig geschrieben: Schw\xE4" "chen \xFC" "ben ist m\xF6" "glich, sobald Sie die "
               "gelernten Zeichen in dieser Lektionsreihe je mindestens " +
               std::to_string(kWeaknessMinOccurrences) + "-mal geschrieben haben.";
    if (PracticeCharacters(figures).empty())
        return "Keine Schw\xE4" "che zu \xFC" "ben: Kein gelerntes Zeichen hat eine Schw\xE4" "che von 2 oder "
               "mehr (die Ziffer auf den Tasten der Seite \x84Tastatur\x93 in der Auswertung). Schreiben Sie mit "
               "der n\xE4" "chsten Lektion weiter.";
    return std::string();
}

std::string PractisedCharactersLine(const std::string& strChars)
{
    std::string line = "Ge\xFC" "bt werden:";
    for (char ch : strChars)
        line += " " + CharName(ch);
    return line;
}

ELessonPrepareResult PreparePracticeStartFromSource(const CDataUserInfo& user, const SWeaknessFigures& figures,
                                                    uint64_t nSeed, const std::string& strSource,
                                                    SLessonPreparation& out, std::string& strPractised)
{
    // Both outputs are reset first, so every failing return leaves an empty preparation and no
    // practised characters.
    out = SLessonPreparation();
    strPractised.clear();
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    if (nSeries < 0 || nSeries >= static_cast<int32_t>(user.m_arrDataLessons.size()))
        return ELessonPrepareResult::BadSeriesIndex;
    const CDataLessons& series = user.m_arrDataLessons[static_cast<size_t>(nSeries)];
    const int32_t nLesson = series.m_nSelectedLessonIndex;
    if (nLesson < 0 || nLesson >= static_cast<int32_t>(series.m_arrDataLessonParameters.size()))
        return ELessonPrepareResult::BadLessonIndex;
    const CDataLessonParameters& lesson = series.m_arrDataLessonParameters[static_cast<size_t>(nLesson)];

    strPractised = PracticeCharacters(figures);
    if (strPractised.empty() || !GeneratePracticeLessonText(series, nLesson, strSource, strPractised, nSeed, out.m_strText))
        return ELessonPrepareResult::GenerationFailed;

    const std::string strSourceName = LessonSourceName(series);
    // A series counts as numeric when its source name begins with "num".
    out.m_bNumeric = strSourceName.compare(0, 3, "num") == 0 ? 1 : 0;
    out.m_strConfigSetName = series.m_strDataConfigSetName;
    out.m_nSpeedLimit = lesson.m_nSpeedLimit;
    // The lesson keeps its error limit in tenths of a per cent, so 25 gives 2.5 per cent, the unit
    // the start pages show.
    out.m_fErrorLimit = lesson.m_nErrorRateLimit * 0.1;

    SLessonStartInfo& info = out.m_info;
    info.m_bLesson = 1;
    info.m_strLessonsName = series.m_strLessonsName;
    info.m_nLessonNumber = lesson.m_nLessonNumber;
    info.m_fErrorRateLimit = out.m_fErrorLimit;
    info.m_nSpeedLimit = lesson.m_nSpeedLimit;
    info.m_strPractised = PractisedCharactersLine(strPractised);
    info.m_strLessonDescription =
        "Schw\xE4" "chen \xFC" "ben: ein Text aus W\xF6" "rtern mit Ihren schw\xE4" "chsten Zeichen.\r\n" +
        info.m_strPractised +
        "\r\nDiese \xDC" "bung schlie\xDF" "t keine Lektion ab und f\xFC" "hrt nicht zur n\xE4" "chsten Lektion.\r\n";
    info.m_strStudentName = GetUserDisplayName(user);
    // The seconds spent come from the lesson's result summary only when one exists at this index;
    // otherwise they stay 0.
    if (nLesson < static_cast<int32_t>(series.m_arrDataOneLessonResults.size()))
        info.m_nSecondsSpent =
            static_cast<int32_t>(series.m_arrDataOneLessonResults[static_cast<size_t>(nLesson)].m_tmspanDuration);
    return ELessonPrepareResult::Ok;
}

ELessonPrepareResult PreparePracticeStart(const CDataUserInfo& user, const SWeaknessFigures& figures, uint64_t nSeed,
                                          SLessonPreparation& out, std::string& strPractised)
{
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    std::string strSource;
    // The source file is read only for a valid series index. With an invalid index the empty
    // source is passed on, and PreparePracticeStartFromSource returns BadSeriesIndex.
    if (nSeries >= 0 && nSeries < static_cast<int32_t>(user.m_arrDataLessons.size()) &&
        !ReadLessonTextSource(LessonSourceName(user.m_arrDataLessons[static_cast<size_t>(nSeries)]) + ".text_a",
                              strSource)) {
        // A source that cannot be read resets both outputs, as the inner function does on its own
        // failures.
        out = SLessonPreparation();
        strPractised.clear();
        return ELessonPrepareResult::GenerationFailed;
    }
    return PreparePracticeStartFromSource(user, figures, nSeed, strSource, out, strPractised);
}

bool RecordPracticeTry(CDataUserInfo& user, const CDataMainFrame& data, CDataLessonResults& results,
                       std::string& strLog)
{
    CDataLessons* pSeries = nullptr;
    int32_t nLesson = 0;
    // SelectedLessonForTry picks the series and lesson and sets strLog when it fails; results
    // stays untouched in that case.
    if (!SelectedLessonForTry(user, pSeries, nLesson, strLog))
        return false;
    CDataLessons& series = *pSeries;
    results = CDataLessonResults();
    data.GetLessonResults(results);
    // The type is also set on the caller's results, not only on the copy that AddPracticeTry
    // stores, so the caller can tell this was a practice try.
    results.m_nLessonType = kLessonTypePractice;
    AddPracticeTry(series.m_arrDataOneLessonResults[static_cast<size_t>(nLesson)], results, nLesson);
    return true;
}
