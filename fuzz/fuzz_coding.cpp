// The container reader on arbitrary bytes; what it reads must save and read back the same.
#include "FuzzCommon.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInit();
    CData_tvkCoding coding;
    if (!coding.LoadFromBytes(pData, nSize, kRecordReadLimits.m_bound))
        return 0;
    std::vector<unsigned char> saved;
    if (!coding.SaveToBytes(saved))
        std::abort();
    CData_tvkCoding again;
    if (!again.LoadFromBytes(saved.data(), saved.size(), kRecordReadLimits.m_bound))
        std::abort();
    // Lines never hold a CR, so the saved text splits into the same lines again (a first line
    // that starts with the byte-order mark is the one exception: it turns into blanks).
    if (again.Lines() != coding.Lines() && !(coding.GetSize() > 0 &&
                                             coding.GetAt(0).rfind("\xEF\xBB\xBF", 0) == 0))
        std::abort();
    return 0;
}
