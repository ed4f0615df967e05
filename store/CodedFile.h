#pragma once

#include "format/Data_tvkCoding.h"
#include "store/DataStore.h"

#include <cstddef>
#include <string>

// Coded files (the container of format/Data_tvkCoding.h) read and written through the data
// folder's store, with limits on what a read may take: a file larger than a record or set of
// ours can be is refused before it is read, and its text is uncompressed only up to a bound
// that follows from that size, never from the stored bytes (a few bytes of a hostile stream,
// padded to any size, expand to gigabytes).
struct SCodedReadLimits
{
    size_t m_nMaxFileBytes = 0;       // the largest file read at all
    CData_tvkCoding::SBound m_bound;  // what its text and lines may take once uncompressed
};

// A student record: the largest one a student makes in years of daily practice, with room to
// spare. Measured with the record code itself (WriteXml, WriteRecordBytes, the container's load):
// five years of 250 school days with 8 tries a day of 1200 characters each (the longest lesson
// text; 10,000 tries, about 45 minutes of typing every school day) make a record of 88 MB of
// text (words of the shipped lesson texts) to 110 MB (random characters, the least
// compressible), stored in 14 MB to 19.4 MB, in 21,225 lines; it loads in 4 to 8 s and 90 to
// 110 MB of memory. A normal record (one try a day for a year) is 2.2 to 2.8 MB of text, 0.4 to
// 0.5 MB stored.
//
// The maximum file is 24 MiB (a quarter above the least compressible measured). The text bound
// follows from it: 8 times the maximum (records store their text 5.7 to 6.3 times smaller, so
// 8 keeps every record of the maximum size readable), 192 MiB, 1.75 times the largest text
// measured; the lines are bounded at 64 Ki, three times the measured 21,225 (and as many as a
// record of the largest text has): a text of empty lines costs a vector of 2 MiB at most. A larger
// file, or one whose text would pass the bound, is no record of ours and is refused as unreadable.
inline constexpr size_t kMaxRecordFileBytes = size_t(24) << 20;
inline constexpr SCodedReadLimits kRecordReadLimits{kMaxRecordFileBytes,
                                                    {8 * kMaxRecordFileBytes, size_t(64) << 10}};

// Configuration sets and lesson source texts: a few kB each as shipped (sets 2.6 kB, the largest
// lesson text 36 kB stored, 75 kB and 325 lines of text); a set made with the maker stays far
// below the maximum of 4 MiB. The text bound is the same multiple, the lines as many as a record's.
inline constexpr size_t kMaxSetFileBytes = size_t(4) << 20;
inline constexpr SCodedReadLimits kSetReadLimits{kMaxSetFileBytes, {8 * kMaxSetFileBytes, size_t(64) << 10}};

// Reads the coded file at strPath into lines. A file over the limits gives kTooLarge, one that is
// no coded file or does not uncompress kCorrupt, and every failure of the store its own kind; the
// list is then empty. Failures are logged ("CData_tvkCoding::ReadFile ...").
SStoreResult ReadCodedFile(CDataStore& store, const std::string& strPath, const SCodedReadLimits& limits,
                           CData_tvkCoding& lines);

// Reads the lines at the start of the coded file at strPath: from its first nStartBytes only
// (bWhole false), or the whole file when it is no longer (bWhole true, read as ReadCodedFile
// does). For what lies at a file's start (a record's head) without reading or uncompressing
// all of it.
SStoreResult ReadCodedFileStart(CDataStore& store, const std::string& strPath, const SCodedReadLimits& limits,
                                size_t nStartBytes, CData_tvkCoding& lines, bool& bWhole);

// Writes the lines as a coded file through the store's atomic write (the old file stays whole
// when it fails). Failures are logged ("CData_tvkCoding::SaveFile Exception error: ...").
SStoreResult WriteCodedFile(CDataStore& store, const std::string& strPath, const CData_tvkCoding& lines,
                            mode_t nNewMode = 0644);
// The same for bytes already coded (CData_tvkCoding::SaveToBytes or CTvkCompressor).
SStoreResult WriteCodedBytes(CDataStore& store, const std::string& strPath, const std::vector<unsigned char>& arrBytes,
                             mode_t nNewMode = 0644);
