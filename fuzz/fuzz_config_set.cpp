// A configuration set file: container reader (or a text packed into one), then the set's loader; a set that loads is
// written, loaded and written again and must give the same text.
#include "FuzzCommon.h"

#include "data/DataConfigSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInit();
    CData_tvkCoding coding;
    if (!FuzzLines(pData, nSize, coding))
        return 0;
    CDataConfigSet set;
    if (!set.LoadDataFromLines(coding))
        return 0;
    std::string first;
    WriteXml(set, first);
    CData_tvkCoding lines = LinesOf(first);
    CDataConfigSet again;
    if (!again.LoadDataFromLines(lines))
        FuzzExpectSame(first, "(did not load)", "configuration set");
    std::string second;
    WriteXml(again, second);
    FuzzExpectSame(first, second, "configuration set");
    return 0;
}
