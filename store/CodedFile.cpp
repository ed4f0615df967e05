/*
 * Reads and writes coded files through a CDataStore. A read fetches the bytes with the file size
 * capped by the limits, then Load or LoadStart uncompresses them within the limits' text bound. A
 * write encodes the lines to bytes and passes them to the store's WriteFile. Store failures are
 * logged to the lesson-data log and returned unchanged; decoding faults become kTooLarge or
 * kCorrupt results.
 */
#include "store/CodedFile.h"

#include "common/Log.h"

#include <cstring>

namespace {

void LogLessonData(const std::string& strMessage)
{
    WriteToAppLog(1, kLogLessonData, strMessage);
}

// The log line of a failed step: the system's error text first, as the container always
// logged it, then the step.
std::string FailureText(const SStoreResult& result)
{
    // A nonzero errno means a system call failed, so its text leads; for example a step "open
    // students/anna.tvk" gives "Exception error: <system text> (open students/anna.tvk)".
    // Otherwise the result's own LogText follows "failed: ".
    if (result.m_nErrno != 0)
        return std::string("Exception error: ") + std::strerror(result.m_nErrno) + " (" + result.m_strStep + ")";
    return "failed: " + result.LogText();
}

} // namespace

SStoreResult ReadCodedFile(CDataStore& store, const std::string& strPath, const SCodedReadLimits& limits,
                           CData_tvkCoding& lines)
{
    // Cleared first, so a failed store read returns with the list empty.
    lines.RemoveAll();
    std::vector<unsigned char> bytes;
    SStoreResult result = store.ReadFile(strPath, limits.m_nMaxFileBytes, bytes);
    if (!result.Ok()) {
        LogLessonData("CData_tvkCoding::ReadFile " + FailureText(result));
        return result;
    }
    // The bound comes from the limits, never from sizes written in the stored bytes.
    const CData_tvkCoding::EFault eFault = lines.Load(bytes.data(), bytes.size(), limits.m_bound);
    if (eFault == CData_tvkCoding::EFault::kNone)
        return SStoreResult::Success();
    // ShortName keeps the last folder and the file, so "/data/students/anna.tvk" becomes
    // "students/anna.tvk".
    const std::string name = CDataStore::ShortName(strPath);
    if (eFault == CData_tvkCoding::EFault::kTooLarge) {
        result = SStoreResult::Failure(EStoreFailure::kTooLarge, "uncompress " + name + ": the text exceeds its bound");
        // Only the too-large fault is logged here; a corrupt file returns kCorrupt without a log
        // line.
        LogLessonData("CData_tvkCoding::ReadFile failed: " + result.LogText());
        return result;
    }
    return SStoreResult::Failure(EStoreFailure::kCorrupt, "uncompress " + name);
}

SStoreResult ReadCodedFileStart(CDataStore& store, const std::string& strPath, const SCodedReadLimits& limits,
                                size_t nStartBytes, CData_tvkCoding& lines, bool& bWhole)
{
    lines.RemoveAll();
    std::vector<unsigned char> bytes;
    const SStoreResult result = store.ReadFileStart(strPath, limits.m_nMaxFileBytes, nStartBytes, bytes, bWhole);
    if (!result.Ok()) {
        LogLessonData("CData_tvkCoding::ReadFile " + FailureText(result));
        return result;
    }
    // bWhole true means the file fit within nStartBytes, so it is loaded as a complete file;
    // otherwise LoadStart decodes only the cut-off prefix.
    const CData_tvkCoding::EFault eFault = bWhole ? lines.Load(bytes.data(), bytes.size(), limits.m_bound)
                                                  : lines.LoadStart(bytes.data(), bytes.size(), limits.m_bound);
    if (eFault == CData_tvkCoding::EFault::kNone)
        return SStoreResult::Success();
    const std::string name = CDataStore::ShortName(strPath);
    // Unlike ReadCodedFile, neither decoding fault is logged here.
    if (eFault == CData_tvkCoding::EFault::kTooLarge)
        return SStoreResult::Failure(EStoreFailure::kTooLarge, "uncompress " + name + ": the text exceeds its bound");
    return SStoreResult::Failure(EStoreFailure::kCorrupt, "uncompress " + name);
}

SStoreResult WriteCodedBytes(CDataStore& store, const std::string& strPath, const std::vector<unsigned char>& arrBytes,
                             mode_t nNewMode)
{
    const SStoreResult result = store.WriteFile(strPath, arrBytes, nNewMode);
    if (!result.Ok())
        LogLessonData("CData_tvkCoding::SaveFile " + FailureText(result));
    return result;
}

SStoreResult WriteCodedFile(CDataStore& store, const std::string& strPath, const CData_tvkCoding& lines,
                            mode_t nNewMode)
{
    std::vector<unsigned char> bytes;
    // A failed encoding is reported as kOther with no errno and is not logged.
    if (!lines.SaveToBytes(bytes))
        return SStoreResult::Failure(EStoreFailure::kOther, "compress " + CDataStore::ShortName(strPath));
    return WriteCodedBytes(store, strPath, bytes, nNewMode);
}
