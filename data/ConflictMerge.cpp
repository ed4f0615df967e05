/*
 * Brings the tries stored in conflict copies of a student record back into the record.
 * ConflictFilesOf finds the copies that belong to one record file, ordered by the time in their
 * names; MergeConflictFile loads one, merges it into a copy of the record, saves when tries were
 * added and then renames the conflict file with kMergedSuffix. Merge matches each series of the
 * copy with the record's by SameSeries and each try by SameTry, inserting only unknown tries
 * through LessonSummary and InsertTry. CountConflictTries runs the same matching without changing
 * the record, to tell how many tries a merge would add.
 */
#include "data/ConflictMerge.h"

#include "common/Log.h"
#include "format/DataXml.h"
#include "store/DataFiles.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"

#include <algorithm>

namespace {

// Conflict file names are the record name, this suffix, a dot, a host, a dot, a time and
// kConflictSuffix; ParseConflictFileName splits them at this marker.
constexpr const char kRecordSuffix[] = ".student_a";

// A rate as the record file keeps it, so that a try in memory and the same try read back agree.
std::string Stored(double fValue, int nDecimals)
{
    // Speed is compared with 1 decimal and error rate with 3, so 12.31 and 12.3 as speeds both
    // give "12.3" and a try in memory matches the same try read back.
    return FormatFixed(fValue, nDecimals);
}

bool SameSeries(const CDataLessons& a, const CDataLessons& b)
{
    // Two series are the same only when all six fields agree; a series that differs in any of
    // them, the frequency flag included, is merged as a separate series.
    return a.m_strLessonsName == b.m_strLessonsName && a.m_strKeyboardNr == b.m_strKeyboardNr &&
           a.m_nLessonLevel == b.m_nLessonLevel && a.m_bUseFrequencyPriority == b.m_bUseFrequencyPriority &&
           a.m_strDataConfigSetName == b.m_strDataConfigSetName &&
           a.m_strSourceTextFileName == b.m_strSourceTextFileName;
}

// The lesson's summary in the series, made where the series has none yet. The tutor keeps the
// summary of lesson j at position j; a summary found elsewhere with that lesson is used as it is.
CDataOneLessonResults& LessonSummary(CDataLessons& series, int32_t nLesson)
{
    auto& all = series.m_arrDataOneLessonResults;
    for (CDataOneLessonResults& s : all)
        if (s.m_nLesson == nLesson)
            return s;
    // A negative lesson number has no position and is appended. Otherwise the list grows to reach
    // position j, and slot j is taken only when it has no lesson number and no tries; an occupied
    // slot sends the summary to the end.
    if (nLesson >= 0) {
        const size_t j = static_cast<size_t>(nLesson);
        if (j >= all.size())
            all.resize(j + 1);
        if (all[j].m_nLesson < 0 && all[j].m_arrLessonResults.empty()) {
            all[j].m_nLesson = nLesson;
            return all[j];
        }
    }
    CDataOneLessonResults& s = all.emplace_back();
    s.m_nLesson = nLesson;
    return s;
}

bool HasTry(const CDataOneLessonResults& summary, const CDataLessonResults& t)
{
    // A try is known when any try of the summary matches it in every field SameTry compares.
    return std::any_of(summary.m_arrLessonResults.begin(), summary.m_arrLessonResults.end(),
                       [&](const CDataLessonResults& r) { return SameTry(r, t); });
}

// Puts the try among the summary's tries by its time (after tries of the same time) and counts
// it as AddTry counts a try.
void InsertTry(CDataOneLessonResults& summary, const CDataLessonResults& t, const CDataOneLessonResults& from,
               const CDataLessonParameters* pLesson)
{
    auto& tries = summary.m_arrLessonResults;
    // upper_bound expects the tries in ascending time and places the new try after all of equal
    // time, so the order stays ascending.
    const auto at = std::upper_bound(tries.begin(), tries.end(), t,
                                     [](const CDataLessonResults& a, const CDataLessonResults& b) {
                                         return a.m_tmLessonCompleted < b.m_tmLessonCompleted;
                                     });
    tries.insert(at, t);
    summary.m_nTry += 1;
    summary.m_tmspanDuration += t.m_tmspanDuration;
    // The default value of m_tmLastTry is tested apart from the comparison; otherwise the last try
    // only moves to a later time.
    if (summary.m_tmLastTry == CDataOneLessonResults::DefaultLastTry() || summary.m_tmLastTry < t.m_tmLessonCompleted)
        summary.m_tmLastTry = t.m_tmLessonCompleted;
    // With the lesson's parameters the try is checked against their error-rate and speed limits;
    // without them the conflict summary's completed flag decides. A completed summary is never
    // reset by a try that missed.
    const bool bMet = pLesson ? StoredTryMetLimits(t, from, pLesson->m_nErrorRateLimit, pLesson->m_nSpeedLimit)
                              : from.m_bCompleted != 0;
    if (bMet)
        summary.m_bCompleted = 1;
    // A try typed to its end contributes its own rates; one with m_nTypedToEnd 0 leaves the best
    // values unchanged.
    if (t.m_nTypedToEnd > 0) {
        summary.m_fBestErrorRate = std::min(summary.m_fBestErrorRate, TryErrorRate(t));
        summary.m_fBestTypingSpeed = std::max(summary.m_fBestTypingSpeed, TryTypingSpeed(t));
    } else if (t.m_nTypedToEnd < 0) {
        // A try that does not tell whether it was typed to its end: the best values of its own
        // lesson's summary say what it can have reached.
        summary.m_fBestErrorRate = std::min(summary.m_fBestErrorRate, from.m_fBestErrorRate);
        summary.m_fBestTypingSpeed = std::max(summary.m_fBestTypingSpeed, from.m_fBestTypingSpeed);
    }
}

SMergeCount Merge(CDataUserInfo& record, const CDataUserInfo& conflict, bool bApply)
{
    SMergeCount count;
    // With bApply false the record is left as it is and only the counts are made, along the same
    // path as a real merge.
    for (const CDataLessons& theirs : conflict.m_arrDataLessons) {
        auto mine = std::find_if(record.m_arrDataLessons.begin(), record.m_arrDataLessons.end(),
                                 [&](const CDataLessons& s) { return SameSeries(s, theirs); });
        // A series the record lacks is taken whole and all its tries count as added; one without
        // any try is skipped.
        if (mine == record.m_arrDataLessons.end()) {
            int nTries = 0;
            for (const CDataOneLessonResults& lesson : theirs.m_arrDataOneLessonResults)
                nTries += static_cast<int>(lesson.m_arrLessonResults.size());
            if (nTries == 0)
                continue;
            count.m_nAdded += nTries;
            if (bApply)
                record.m_arrDataLessons.push_back(theirs);
            continue;
        }
        CDataLessons& series = *mine;
        for (const CDataOneLessonResults& lesson : theirs.m_arrDataOneLessonResults) {
            if (lesson.m_arrLessonResults.empty())
                continue;
            const CDataLessonParameters* pLesson = nullptr;
            // Parameters are looked up by lesson number as a position in the record's series; an
            // out-of-range number leaves pLesson null and InsertTry falls back to the completed
            // flag.
            if (lesson.m_nLesson >= 0 &&
                lesson.m_nLesson < static_cast<int32_t>(series.m_arrDataLessonParameters.size()))
                pLesson = &series.m_arrDataLessonParameters[static_cast<size_t>(lesson.m_nLesson)];
            for (const CDataLessonResults& t : lesson.m_arrLessonResults) {
                // Searched again for each try because InsertTry may have added the summary or
                // grown the list, which would leave an earlier pointer dangling; the last summary
                // with the lesson number is the one checked.
                const CDataOneLessonResults* pFound = nullptr;
                for (const CDataOneLessonResults& s : series.m_arrDataOneLessonResults)
                    if (s.m_nLesson == lesson.m_nLesson)
                        pFound = &s;
                if (pFound && HasTry(*pFound, t)) {
                    ++count.m_nKnown;
                    continue;
                }
                ++count.m_nAdded;
                if (bApply)
                    InsertTry(LessonSummary(series, lesson.m_nLesson), t, lesson, pLesson);
            }
        }
    }
    return count;
}

} // namespace

bool ParseConflictFileName(const std::string& strName, SConflictName& parts)
{
    const std::string suffix = kConflictSuffix;
    // The name must be longer than kConflictSuffix and end with it.
    if (strName.size() <= suffix.size() || strName.compare(strName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string marker = std::string(kRecordSuffix) + ".";
    const size_t at = strName.find(marker);
    // The first occurrence of the marker counts; it may not open the name, since the record name
    // before it would be empty.
    if (at == std::string::npos || at == 0)
        return false;
    // "x.student_a.pc.7" followed by kConflictSuffix gives record "x.student_a", host "pc" and
    // time "7"; the last dot splits host from time, so a host may hold dots. A rest without a dot,
    // or with the dot first, is rejected.
    const std::string rest = strName.substr(at + marker.size(), strName.size() - suffix.size() - at - marker.size());
    const size_t dot = rest.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    parts.m_strRecordFileName = strName.substr(0, at + marker.size() - 1);
    parts.m_strHost = rest.substr(0, dot);
    parts.m_strTime = rest.substr(dot + 1);
    return true;
}

bool SameTry(const CDataLessonResults& a, const CDataLessonResults& b)
{
    // Every field must agree; rates compare as the file stores them, so rounding from a save and
    // reload does not make two records of one try differ.
    return a.m_tmLessonCompleted == b.m_tmLessonCompleted && a.m_tmspanDuration == b.m_tmspanDuration &&
           a.m_nStrokes == b.m_nStrokes && a.m_nErrorStrokes == b.m_nErrorStrokes && a.m_nTimeMs == b.m_nTimeMs &&
           Stored(a.m_fTypingSpeed, 1) == Stored(b.m_fTypingSpeed, 1) &&
           Stored(a.m_fErrorRate, 3) == Stored(b.m_fErrorRate, 3) &&
           a.m_nLessonType == b.m_nLessonType && a.m_strOriginalText == b.m_strOriginalText &&
           a.m_strUserText == b.m_strUserText;
}

int CountTries(const CDataUserInfo& user)
{
    int n = 0;
    for (const CDataLessons& series : user.m_arrDataLessons)
        for (const CDataOneLessonResults& lesson : series.m_arrDataOneLessonResults)
            n += static_cast<int>(lesson.m_arrLessonResults.size());
    return n;
}

SMergeCount MergeConflictTries(CDataUserInfo& record, const CDataUserInfo& conflict)
{
    return Merge(record, conflict, true);
}

SMergeCount CountConflictTries(const CDataUserInfo& record, const CDataUserInfo& conflict)
{
    // Merge takes the record by non-const reference, so the const record is copied; with bApply
    // false the copy is not changed.
    CDataUserInfo copy = record;
    return Merge(copy, conflict, false);
}

SStoreResult MergeConflictFile(CDataStore& store, CDataUserInfo& record, const std::string& strConflictFileName,
                               SMergeCount& count)
{
    // Reset first so that a failed load leaves the counts at zero.
    count = SMergeCount();
    const std::string path = GetDataFilePath("students", strConflictFileName);
    CDataUserInfo conflict;
    if (SStoreResult read = conflict.LoadDataFromPath(store, path); !read.Ok())
        return read;
    // Merged into a copy so that the caller's record stays as it was when saving fails.
    CDataUserInfo merged = record;
    count = MergeConflictTries(merged, conflict);
    // Saved only when something was added; a file whose tries are all known is still renamed
    // below.
    if (count.m_nAdded > 0) {
        if (SStoreResult saved = merged.SaveData(store); !saved.Ok()) {
            WriteToAppLog(1, kLogLessonData, "MergeConflictFile " + strConflictFileName + ": " + saved.LogText());
            return saved;
        }
        record = std::move(merged);
    }
    // The rename's result is what the caller gets, so a failed rename after a successful save
    // returns that failure with the counts already set.
    const SStoreResult moved = store.MoveFile(path, GetDataFilePath("students", strConflictFileName + kMergedSuffix));
    WriteToAppLog(1, kLogLessonData,
                  "MergeConflictFile " + strConflictFileName + ": " + std::to_string(count.m_nAdded) + " tries added, " +
                      std::to_string(count.m_nKnown) + " known" + (moved.Ok() ? "" : "; " + moved.LogText()));
    return moved;
}

std::vector<std::string> ConflictFilesOf(const std::string& strRecordFileName)
{
    std::vector<std::string> files;
    // Only names that convert from the system form and parse as conflict files of exactly this
    // record are kept.
    for (const std::string& systemName : ListDataFiles(GetDataFilePath("students"), kConflictSuffix)) {
        std::string name;
        SConflictName parts;
        if (FileNameFromSystem(systemName, name) && ParseConflictFileName(name, parts) &&
            parts.m_strRecordFileName == strRecordFileName)
            files.push_back(name);
    }
    // Times compare as text; stable_sort keeps the listing order of files with equal times.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        SConflictName x, y;
        ParseConflictFileName(a, x);
        ParseConflictFileName(b, y);
        return x.m_strTime < y.m_strTime;
    });
    return files;
}
