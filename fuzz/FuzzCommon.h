#pragma once

#include "common/ProgramPath.h"
#include "format/Data_tvkCoding.h"
#include "store/CodedFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The log goes to a folder that does not exist, so the targets write nothing.
inline void FuzzInit()
{
    static bool done = false;
    if (!done) {
        SetProgramFolder("/nonexistent-tastino-fuzz/");
        done = true;
    }
}

// Stops the run when a record written, read and written again does not give the same text.
inline void FuzzExpectSame(const std::string& a, const std::string& b, const char* pszWhat)
{
    if (a != b) {
        std::fprintf(stderr, "%s: the second write differs\n--- first\n%s\n--- second\n%s\n",
                     pszWhat, a.c_str(), b.c_str());
        std::abort();
    }
}

// The lines a coded file would hold for a written XML text.
inline CData_tvkCoding LinesOf(const std::string& strXml)
{
    CData_tvkCoding c;
    c.SetFromText(strXml);
    return c;
}

// The lines of an input: a coded file as it is; any other input is taken as the text of one,
// packed and read back through the container, so the loaders also see texts the fuzzer
// shapes directly.
inline bool FuzzLines(const uint8_t* pData, size_t nSize, CData_tvkCoding& coding)
{
    if (coding.LoadFromBytes(pData, nSize, kRecordReadLimits.m_bound))
        return true;
    CData_tvkCoding text;
    text.SetFromText(std::string(reinterpret_cast<const char*>(pData), nSize));
    std::vector<unsigned char> packed;
    if (!text.SaveToBytes(packed))
        return false;
    return coding.LoadFromBytes(packed.data(), packed.size(), kRecordReadLimits.m_bound);
}

// A record that loaded is written, loaded from the written lines and written again; both
// texts must be the same.
template <class TRecord>
void FuzzRoundTrip(const TRecord& loaded, const char* pszWhat)
{
    std::string first;
    WriteXml(loaded, first);
    CData_tvkCoding lines = LinesOf(first);
    TRecord again;
    if (!again.LoadDataFromLines(lines))
        FuzzExpectSame(first, "(did not load)", pszWhat);
    std::string second;
    WriteXml(again, second);
    FuzzExpectSame(first, second, pszWhat);
}
