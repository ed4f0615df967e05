// A student file: container reader (or a text packed into one), then the student loader (head only and whole); a record
// that loads is written, loaded and written again and must give the same text.
#include "FuzzCommon.h"

#include "data/DataUserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInit();
    CData_tvkCoding coding;
    if (!FuzzLines(pData, nSize, coding))
        return 0;
    CData_tvkCoding headLines = coding;
    CDataUserInfo head;
    head.LoadDataFromLines(headLines, true);
    CDataUserInfo user;
    if (!user.LoadDataFromLines(coding))
        return 0;
    std::string first;
    WriteXml(user, first);
    CData_tvkCoding lines = LinesOf(first);
    CDataUserInfo again;
    if (!again.LoadDataFromLines(lines))
        FuzzExpectSame(first, "(did not load)", "student record");
    std::string second;
    WriteXml(again, second);
    FuzzExpectSame(first, second, "student record");
    return 0;
}
