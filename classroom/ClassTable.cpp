/*
 * Builds the teacher's class table from the student records of one folder. ReadClass lists the
 * records and has several threads call ReadClassRow, each filling its own slot of one shared
 * vector. ReadClassRow takes the summary beside a record when it is still fresh, else reads the
 * record through ReadStable and may write a new summary. MarkSharedNames runs once all rows are
 * in, and ReadConflicts can then add the tries kept in conflict files to those rows. ClassCellText
 * feeds the screen and ClassTableCsv alike, and the sorting and search work on the same rows.
 */
#include "classroom/ClassTable.h"

#include "app/ResultProgress.h"
#include "common/Log.h"
#include "common/Cp1250.h"
#include "store/DataFiles.h"
#include "data/ConflictMerge.h"
#include "data/DataUserInfo.h"
#include "data/UserLoginRules.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

std::string Lower(std::string s)
{
    // ASCII and the UTF-8 of the German capitals; enough for a name search.
    std::string out;
    // Only the two-byte UTF-8 letters led by 0xC3 get special handling: a second byte of 0x80 to
    // 0x9E becomes 0xA0 to 0xBE, so "Ä" (C3 84) turns into "ä" (C3 A4). 0x97, the multiplication
    // sign, is left alone. A lone 0xC3 at the end falls through to std::tolower.
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                d = static_cast<unsigned char>(d + 0x20);
            out += static_cast<char>(c);
            out += static_cast<char>(d);
            ++i;
            continue;
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Hours are not capped at two digits: 3725 seconds give "1:02:05", and 90000 give "25:00:00".
std::string Hours(int64_t nSeconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(nSeconds / 3600),
                  static_cast<long long>(nSeconds / 60 % 60), static_cast<long long>(nSeconds % 60));
    return buffer;
}

// Reads a record whole: its stamp before and after the read must agree, else it was replaced
// meanwhile and is read again.
template <typename Read>
SStoreResult ReadStable(CDataStore& store, const std::string& strPath, Read read, int64_t& nSize, int64_t& nMtime)
{
    const std::string name = CDataStore::ShortName(strPath);
    // At most five attempts. The size and time taken after the read are passed out through nSize
    // and nMtime, so the caller gets the stamp that matches the result it is handed. A read that
    // failed is still returned as it is when the stamps agree.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int64_t nSizeBefore = 0, nMtimeBefore = 0;
        if (!RecordFileStamp(store, strPath, nSizeBefore, nMtimeBefore))
            return SStoreResult::Failure(EStoreFailure::kMissing, "stamp " + name);
        const SStoreResult result = read();
        if (!RecordFileStamp(store, strPath, nSize, nMtime))
            return SStoreResult::Failure(EStoreFailure::kMissing, "stamp " + name);
        if (nSize == nSizeBefore && nMtime == nMtimeBefore)
            return result;
    }
    return SStoreResult::Failure(EStoreFailure::kShareGone, "read " + name + ": replaced while it was read");
}

} // namespace

std::string ClassColumnTitle(int nColumn)
{
    static const char* const titles[kClassColumnCount] = {
        "Name", "Tastatur", "Stufe", "Lektion", "Versuche", "Übungszeit", "Letzte Geschwindigkeit",
        "Beste Geschwindigkeit", "Letzte Fehlerrate [%]", "Limits erreicht", "Zuletzt geübt"};
    // A column outside 0..kClassColumnCount-1 gets an empty title rather than reading past the
    // table.
    return nColumn >= 0 && nColumn < kClassColumnCount ? titles[nColumn] : "";
}

std::string ClassCellText(const SClassRow& row, int nColumn)
{
    const SStudentSummary& s = row.m_summary;
    if (!row.m_bReadable)
        return nColumn == kColName ? "nicht lesbar: " + row.m_strSystemName : std::string();
    // Tries gate the speed, error, limits and date columns, so a student who never practised shows
    // blanks there rather than zeros.
    const bool bPractised = s.m_nTries > 0;
    switch (nColumn) {
    case kColName: {
        std::string text = Cp1250ToUtf8(s.m_strUserName);
        if (!s.m_strFullName.empty())
            text += " (" + Cp1250ToUtf8(s.m_strFullName) + ")";
        return text;
    }
    case kColKeyboard:
        return Cp1250ToUtf8(s.m_strKeyboard);
    case kColLevel:
        // The level is kept counting from 0 and is shown counting from 1; a negative level shows
        // nothing.
        return s.m_nLevel >= 0 ? std::to_string(s.m_nLevel + 1) : std::string();
    case kColLesson:
        // Shown as, for example, "12 von 40"; with no lesson count the cell stays empty.
        return s.m_nLessonCount > 0 ? std::to_string(s.m_nLessonReached) + " von " + std::to_string(s.m_nLessonCount)
                                    : std::string();
    case kColTries:
        return std::to_string(s.m_nTries);
    case kColTime:
        return Hours(s.m_nSecondsPractised);
    case kColLastSpeed:
        return bPractised ? DecimalComma(s.m_fLastSpeed, 1) : std::string();
    case kColBestSpeed:
        // The best speed counts tries typed to their end only; without one there is none.
        if (!bPractised)
            return std::string();
        return s.m_fBestSpeed > 0 ? DecimalComma(s.m_fBestSpeed, 1) : std::string(kNoBestValue);
    case kColLastError:
        return bPractised ? DecimalComma(s.m_fLastErrorPercent, 2) : std::string();
    case kColLimitsMet:
        return bPractised ? (s.m_bLastLimitsMet ? "ja" : "nein") : std::string();
    case kColLastPractice:
        return bPractised && s.m_tmLastPractice.IsValid() ? s.m_tmLastPractice.Format("%d.%m.%Y %H:%M") : std::string();
    default:
        return std::string();
    }
}

bool ClassRowLess(const SClassRow& a, const SClassRow& b, int nColumn)
{
    // Readable rows sort before unreadable ones whatever the column, and unreadable rows only
    // compare by their system name, since they carry no summary.
    if (a.m_bReadable != b.m_bReadable)
        return a.m_bReadable;
    if (!a.m_bReadable)
        return a.m_strSystemName < b.m_strSystemName;
    const SStudentSummary& x = a.m_summary;
    const SStudentSummary& y = b.m_summary;
    switch (nColumn) {
    case kColKeyboard:
        return Lower(Cp1250ToUtf8(x.m_strKeyboard)) < Lower(Cp1250ToUtf8(y.m_strKeyboard));
    case kColLevel:
        return x.m_nLevel < y.m_nLevel;
    case kColLesson:
        // Lesson reached first, then the lesson count, so "3 von 20" sorts before "3 von 30".
        return std::pair(x.m_nLessonReached, x.m_nLessonCount) < std::pair(y.m_nLessonReached, y.m_nLessonCount);
    case kColTries:
        return x.m_nTries < y.m_nTries;
    case kColTime:
        return x.m_nSecondsPractised < y.m_nSecondsPractised;
    case kColLastSpeed:
        return x.m_fLastSpeed < y.m_fLastSpeed;
    case kColBestSpeed:
        return x.m_fBestSpeed < y.m_fBestSpeed;
    case kColLastError:
        return x.m_fLastErrorPercent < y.m_fLastErrorPercent;
    case kColLimitsMet:
        return x.m_bLastLimitsMet < y.m_bLastLimitsMet;
    case kColLastPractice:
        return x.m_tmLastPractice < y.m_tmLastPractice;
    default:
        // Names are converted from CP1250 to UTF-8 before folding, so that Lower's handling of the
        // German capitals applies; the name column and any unknown column end up here.
        return Lower(Cp1250ToUtf8(x.m_strUserName)) < Lower(Cp1250ToUtf8(y.m_strUserName));
    }
}

void SortClassRows(std::vector<SClassRow>& rows, int nColumn, bool bAscending)
{
    // The readable test comes before the direction is applied: if the arguments were simply
    // swapped for a descending sort, unreadable rows would rise to the top. stable_sort keeps rows
    // that compare equal in their earlier order, for example the file name order from ReadClass.
    std::stable_sort(rows.begin(), rows.end(), [&](const SClassRow& a, const SClassRow& b) {
        if (a.m_bReadable != b.m_bReadable)
            return a.m_bReadable; // unreadable ones last either way
        return bAscending ? ClassRowLess(a, b, nColumn) : ClassRowLess(b, a, nColumn);
    });
}

bool ClassRowMatches(const SClassRow& row, const std::string& strSearchUtf8)
{
    if (strSearchUtf8.empty())
        return true;
    // The search text is folded the same way as the names, so "ö" finds "Ö".
    const std::string needle = Lower(strSearchUtf8);
    if (!row.m_bReadable)
        return Lower(row.m_strSystemName).find(needle) != std::string::npos;
    return Lower(Cp1250ToUtf8(row.m_summary.m_strUserName)).find(needle) != std::string::npos ||
           Lower(Cp1250ToUtf8(row.m_summary.m_strFullName)).find(needle) != std::string::npos;
}

SStoreResult ReadStudentRecord(CDataStore& store, const std::string& strRecordPath, CDataUserInfo& user)
{
    int64_t nSize = 0, nMtime = 0;
    return ReadStable(
        store, strRecordPath, [&] { return user.LoadDataFromPath(store, strRecordPath); }, nSize, nMtime);
}

SClassRow ReadClassRow(CDataStore& store, const std::string& strFolder, const std::string& strSystemName,
                       bool bRewriteSummary)
{
    SClassRow row;
    row.m_strSystemName = strSystemName;
    // When the system name cannot be turned into an 8-bit file name, the system name itself stands
    // in its place, so ReadConflicts cannot match this row by its record name.
    if (!FileNameFromSystem(strSystemName, row.m_strFileName))
        row.m_strFileName = strSystemName;
    std::string folder = strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string path = folder + strSystemName;

    SStudentSummary summary;
    int64_t nSummaryOwner = -1;
    const bool bHaveSummary = ReadStudentSummary(store, path, summary, &nSummaryOwner);
    int64_t nMtimeNow = -1;
    // The freshness check also reports the record's time as the share gives it now, in nMtimeNow,
    // which the tag below may take over.
    if (bHaveSummary && StudentSummaryIsFresh(store, summary, path, nSummaryOwner, &nMtimeNow)) {
        // A time in a share's steps was checked by the record's end: tagged with the time the share
        // reports, the summary fits to the nanosecond the next time and needs no such read.
        if (bRewriteSummary && nMtimeNow != summary.m_nRecordMtimeNs) {
            summary.m_nRecordMtimeNs = nMtimeNow;
            if (const SStoreResult written = WriteTaggedStudentSummary(store, path, summary); !written.Ok())
                WriteToAppLog(1, kLogLessonData, "ReadClassRow summary not tagged anew: " + written.LogText());
        }
        row.m_summary = summary;
        row.m_bReadable = row.m_bFromSummary = true;
        return row;
    }
    // From here on the summary was missing or stale, and the record itself is read.
    CDataUserInfo user;
    SStudentSummary tag;
    int64_t nSize = 0, nMtime = 0;
    if (const SStoreResult result = ReadStable(
            store, path,
            [&] {
                const SStoreResult read = user.LoadDataFromPath(store, path);
                // The tag is taken inside the same stable read as the record, so it describes the
                // version that was loaded. If tagging fails, the tag is reset to a default
                // summary.
                if (read.Ok() && !TagStudentSummary(store, path, tag))
                    tag = SStudentSummary();
                return read;
            },
            nSize, nMtime);
        !result.Ok()) {
        WriteToAppLog(1, kLogLessonData, "ReadClassRow cannot read " + strSystemName + ": " + result.LogText());
        // On failure the row keeps m_bReadable false and only its names, which ClassCellText shows
        // as "nicht lesbar".
        return row;
    }
    row.m_summary = MakeStudentSummary(user);
    row.m_summary.m_nRecordSize = nSize;
    row.m_summary.m_nRecordMtimeNs = nMtime;
    row.m_bReadable = true;
    // Set only when a summary existed but was not fresh; a missing summary is no mismatch.
    row.m_bSummaryMismatch = bHaveSummary;
    if (bHaveSummary)
        WriteToAppLog(1, kLogLessonData, "ReadClassRow the summary of " + strSystemName + " does not fit its record");
    // The tag as the record was read: a record saved meanwhile gets no summary that claims it.
    if (bRewriteSummary && tag.m_nRecordSize == nSize && tag.m_nRecordMtimeNs == nMtime) {
        // Owner and tail come from the tag of the read, not from the record's contents, since
        // MakeStudentSummary fills in only the figures.
        row.m_summary.m_nRecordOwner = tag.m_nRecordOwner;
        row.m_summary.m_strRecordTail = tag.m_strRecordTail;
        if (const SStoreResult written = WriteTaggedStudentSummary(store, path, row.m_summary); !written.Ok())
            WriteToAppLog(1, kLogLessonData, "ReadClassRow summary not written: " + written.LogText());
    }
    return row;
}

void MarkSharedNames(std::vector<SClassRow>& rows)
{
    // Names folded as SameLoginName compares them, counted once each.
    auto fold = [](const std::string& s) {
        std::string folded = s;
        for (char& c : folded)
            c = static_cast<char>(Cp1250ToLower(static_cast<unsigned char>(c)));
        return folded;
    };
    // Only readable rows are counted. Two readable rows whose folded names agree both get 2, and
    // unreadable rows keep 1.
    std::map<std::string, int> counts;
    for (const SClassRow& row : rows)
        if (row.m_bReadable)
            ++counts[fold(row.m_summary.m_strUserName)];
    for (SClassRow& row : rows)
        row.m_nSameName = row.m_bReadable ? counts[fold(row.m_summary.m_strUserName)] : 1;
}

bool ReadRecordFileFacts(const std::string& strPath, SRecordFileFacts& facts)
{
    // The facts are reset first, so a failed call leaves zeros and an empty owner name.
    facts = SRecordFileFacts();
    struct statx sx {};
    // AT_SYMLINK_NOFOLLOW reports on a link itself, not on its target. The path goes straight to
    // the system, not through the store.
    if (::statx(AT_FDCWD, strPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    facts.m_nSize = static_cast<int64_t>(sx.stx_size);
    facts.m_tModified = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
    // Not every file system reports a birth time; without it m_tCreated stays 0.
    if (sx.stx_mask & STATX_BTIME)
        facts.m_tCreated = static_cast<std::time_t>(sx.stx_btime.tv_sec);
    facts.m_nOwner = sx.stx_uid;
    struct passwd pw {};
    struct passwd* pFound = nullptr;
    char buffer[4096];
    // When the user id has no entry in the user database, or the lookup fails, the numeric id
    // stands in as the name.
    if (::getpwuid_r(sx.stx_uid, &pw, buffer, sizeof buffer, &pFound) == 0 && pFound && pFound->pw_name)
        facts.m_strOwner = pFound->pw_name;
    else
        facts.m_strOwner = std::to_string(sx.stx_uid);
    return true;
}

SStoreResult SetRecordAside(CDataStore& store, const std::string& strFolder, const std::string& strSystemName)
{
    std::string folder = strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string from = folder + strSystemName;
    const std::string to = from + kAsideSuffix;
    // The record moves first; when that fails, nothing else is touched and the store's result is
    // returned.
    const SStoreResult moved = store.MoveFile(from, to);
    WriteToAppLog(1, kLogLessonData,
                  "SetRecordAside " + strSystemName + (moved.Ok() ? std::string(" moved aside") : ": " + moved.LogText()));
    if (!moved.Ok())
        return moved;
    struct stat st {};
    if (store.Device().Lstat(StudentSummaryPath(from), st) == 0)
        store.MoveFile(StudentSummaryPath(from), StudentSummaryPath(to)); // a stray summary only costs a read
    return moved;
}

std::vector<SClassRow> ReadClass(CDataStore& store, const std::string& strFolder, int nThreads,
                                 std::atomic<int>* pDone, std::atomic<int>* pTotal, bool bRewriteSummaries)
{
    const std::vector<std::string> names = ListDataFiles(strFolder, ".student_a");
    // The total is set before any reading starts, so a progress bar knows its end from the first
    // step.
    if (pTotal)
        *pTotal = static_cast<int>(names.size());
    std::vector<SClassRow> rows(names.size());
    if (nThreads <= 0)
        nThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // There are never more threads than records, and always at least one, so an empty folder costs
    // one pass that finds nothing.
    nThreads = std::min<int>(nThreads, static_cast<int>(std::max<size_t>(1, names.size())));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out every index exactly once. Each slot of rows is written by one thread
        // only, so the rows need no lock; only the store's device is shared.
        for (size_t i; (i = next.fetch_add(1)) < names.size();) {
            rows[i] = ReadClassRow(store, strFolder, names[i], bRewriteSummaries);
            if (pDone)
                ++*pDone;
        }
    };
    std::vector<std::thread> threads;
    // Starting at 1, because the calling thread works as well.
    for (int t = 1; t < nThreads; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    // This runs after all joins, because it needs every row.
    MarkSharedNames(rows);
    return rows;
}

std::vector<SConflictRow> ReadConflicts(CDataStore& store, const std::string& strFolder, std::vector<SClassRow>& rows)
{
    std::string folder = strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<SConflictRow> conflicts;
    for (const std::string& systemName : ListDataFiles(strFolder, kConflictSuffix)) {
        SConflictRow c;
        c.m_strSystemName = systemName;
        SConflictName parts;
        // Conflict files whose names cannot be converted or parsed are left out of the result
        // entirely.
        if (!FileNameFromSystem(systemName, c.m_strFileName) || !ParseConflictFileName(c.m_strFileName, parts))
            continue;
        c.m_strRecordFileName = parts.m_strRecordFileName;
        c.m_strHost = parts.m_strHost;
        c.m_strTime = parts.m_strTime;
        CDataUserInfo kept;
        if (ReadStudentRecord(store, folder + systemName, kept).Ok()) {
            c.m_bReadable = true;
            c.m_strUserName = kept.m_strUserName;
            // Until the record is read, every try in the file counts as new; a readable record
            // narrows this to the tries it lacks.
            c.m_nTries = c.m_nNew = CountTries(kept);
            CDataUserInfo record;
            if (ReadStudentRecord(store, folder + FileNameToSystem(c.m_strRecordFileName), record).Ok())
                c.m_nNew = CountConflictTries(record, kept).m_nAdded;
        } else {
            WriteToAppLog(1, kLogLessonData, "ReadConflicts cannot read " + systemName);
        }
        // Every row with the same record file name gets the count added. An unreadable conflict
        // file adds 0, because its counts are still 0.
        for (SClassRow& row : rows)
            if (row.m_strFileName == c.m_strRecordFileName)
                row.m_nOutsideTries += c.m_nNew;
        conflicts.push_back(std::move(c));
    }
    return conflicts;
}

std::string ClassTableCsv(const std::vector<SClassRow>& rows)
{
    // The UTF-8 byte-order mark, so spreadsheet programs read the umlauts of the header correctly.
    std::string out = "\xEF\xBB\xBF";
    for (int c = 0; c < kClassColumnCount; ++c) {
        if (c)
            out += ';';
        out += CsvField(ClassColumnTitle(c));
    }
    out += "\r\n";
    for (const SClassRow& row : rows) {
        for (int c = 0; c < kClassColumnCount; ++c) {
            if (c)
                out += ';';
            // Only these columns go out as numbers. The lesson ("n von m"), the time ("h:mm:ss")
            // and the dash for a missing best speed are not plain numbers, so their cells are
            // written as text fields.
            const bool bNumber = c == kColLevel || c == kColTries || c == kColLastSpeed || c == kColBestSpeed ||
                                 c == kColLastError;
            out += bNumber ? CsvNumberField(ClassCellText(row, c)) : CsvField(ClassCellText(row, c));
        }
        out += "\r\n";
    }
    return out;
}

SStoreResult WriteClassTableCsv(CDataStore& store, const std::string& strPath, const std::vector<SClassRow>& rows)
{
    // The file is written through the store, like every other write of this code.
    return WriteCsvText(store, strPath, ClassTableCsv(rows));
}
