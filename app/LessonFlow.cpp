/*
 * Prepares a lesson's start from the student's selected series and lesson, books an ended typing
 * as a try of that lesson, turns a student's text file into the tutor's 8-bit text and reads the
 * error limit typed on the limits page. PrepareLessonStart and RecordLessonTry both go through the
 * user's selected series index and that series' selected lesson index, checking each against its
 * array; ApplyLessonEndChoice moves the selected lesson on. A text file is read up to
 * kMaxTextFileBytes and decoded sequence by sequence from UTF-8 into Windows-1250, falling back to
 * the raw bytes when any sequence is malformed.
 */
#include "app/LessonFlow.h"

#include "common/Cp1250.h"
#include "data/DataLessons.h"
#include "data/UserLoginRules.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

std::string GetUserDisplayName(const CDataUserInfo& user)
{
    std::string strName = JoinFullName(user);
    if (!user.m_strUserName.empty()) {
        if (!strName.empty())
            strName += ' ';
        // A blank goes in only when a name comes first; a user with no names but user name "x"
        // gives "[x]".
        strName += "[" + user.m_strUserName + "]";
    }
    return strName;
}

std::string LessonSourceName(const CDataLessons& series)
{
    if (!series.m_strSourceTextFileName.empty())
        return series.m_strSourceTextFileName;
    const std::string& nr = series.m_strKeyboardNr;
    // Keyboard number "12345" gives "2345"; four characters or fewer are returned whole.
    return nr.size() > 4 ? nr.substr(nr.size() - 4) : nr;
}

namespace {
std::string Trimmed(const std::string& str)
{
    const char* blanks = " \t\r\n";
    const size_t first = str.find_first_not_of(blanks);
    // A string of blanks only gives an empty string.
    if (first == std::string::npos)
        return std::string();
    return str.substr(first, str.find_last_not_of(blanks) - first + 1);
}

const CDataLessons* SelectedSeries(const CDataUserInfo& user)
{
    const int32_t n = user.m_nSelectedDataLessonsIndex;
    if (n < 0 || n >= static_cast<int32_t>(user.m_arrDataLessons.size()))
        return nullptr;
    return &user.m_arrDataLessons[static_cast<size_t>(n)];
}
} // namespace

ELessonPrepareResult PrepareLessonStart(const CDataUserInfo& user, SLessonPreparation& out)
{
    // Reset first, so every failure returns defaults apart from the trimmed text of a failed
    // generation.
    out = SLessonPreparation();
    const CDataLessons* pSeries = SelectedSeries(user);
    if (!pSeries)
        return ELessonPrepareResult::BadSeriesIndex;
    const int32_t nLesson = pSeries->m_nSelectedLessonIndex;
    if (nLesson < 0 || nLesson >= static_cast<int32_t>(pSeries->m_arrDataLessonParameters.size()))
        return ELessonPrepareResult::BadLessonIndex;
    const CDataLessonParameters& lesson = pSeries->m_arrDataLessonParameters[static_cast<size_t>(nLesson)];

    const std::string strSource = LessonSourceName(*pSeries);
    // compare also works on shorter names: "nu" does not match.
    out.m_bNumeric = strSource.compare(0, 3, "num") == 0 ? 1 : 0;
    // The coded file is named after the source with ".text_a" appended.
    if (!pSeries->GenerateLessonTextFromCodedFile(out.m_strText, nLesson, strSource + ".text_a")) {
        out.m_strText = Trimmed(out.m_strText);
        return ELessonPrepareResult::GenerationFailed;
    }
    out.m_strConfigSetName = pSeries->m_strDataConfigSetName;
    out.m_nSpeedLimit = lesson.m_nSpeedLimit;
    // The series keeps the limit in tenths of a per cent: 25 becomes 2.5.
    out.m_fErrorLimit = lesson.m_nErrorRateLimit * 0.1;

    SLessonStartInfo& info = out.m_info;
    info.m_bLesson = 1;
    info.m_strLessonsName = pSeries->m_strLessonsName;
    info.m_nLessonNumber = lesson.m_nLessonNumber;
    info.m_fErrorRateLimit = out.m_fErrorLimit;
    info.m_nSpeedLimit = lesson.m_nSpeedLimit;
    info.m_strLessonDescription = lesson.m_strLessonDescription;
    info.m_strStudentName = GetUserDisplayName(user);
    // The summaries can be shorter than the lessons; without one, no error words and no time are
    // filled in.
    if (nLesson < static_cast<int32_t>(pSeries->m_arrDataOneLessonResults.size())) {
        const CDataOneLessonResults& summary = pSeries->m_arrDataOneLessonResults[static_cast<size_t>(nLesson)];
        info.m_strErrorWords = CollectErrorWords(summary, out.m_strText);
        info.m_nSecondsSpent = static_cast<int32_t>(summary.m_tmspanDuration);
    }
    return ELessonPrepareResult::Ok;
}

bool HasKeystrokes(const CDataMainFrame& data)
{
    // Any move of the position counts; otherwise a character with booked time or a wrong keystroke
    // does.
    if (data.m_nPosition != 0)
        return true;
    return std::any_of(data.m_arrTextChars.begin(), data.m_arrTextChars.end(),
                       [](const STextChar& c) { return c.m_nTime != 0 || !c.m_arrErrors.empty(); });
}

bool SelectedLessonForTry(CDataUserInfo& user, CDataLessons*& pSeries, int32_t& nLesson, std::string& strLog)
{
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    if (nSeries < 0 || nSeries >= static_cast<int32_t>(user.m_arrDataLessons.size())) {
        strLog = "wrong m_nSelectedDataLessonsIndex";
        return false;
    }
    CDataLessons& series = user.m_arrDataLessons[static_cast<size_t>(nSeries)];
    nLesson = series.m_nSelectedLessonIndex;
    if (nLesson < 0 || nLesson >= static_cast<int32_t>(series.m_arrDataLessonParameters.size())) {
        strLog = "wrong m_nSelectedLessonIndex";
        return false;
    }
    // Grows the summaries so that index nLesson exists, leaving the existing entries as they are.
    if (static_cast<int32_t>(series.m_arrDataOneLessonResults.size()) < nLesson + 1)
        series.m_arrDataOneLessonResults.resize(static_cast<size_t>(nLesson) + 1);
    pSeries = &series;
    return true;
}

bool RecordLessonTry(CDataUserInfo& user, const CDataMainFrame& data, bool bCompleted,
                     CDataLessonResults& results, bool& bLimitsMet, std::string& strLog)
{
    CDataLessons* pSeries = nullptr;
    int32_t nLesson = 0;
    if (!SelectedLessonForTry(user, pSeries, nLesson, strLog))
        return false;
    CDataLessons& series = *pSeries;
    const CDataLessonParameters& lesson = series.m_arrDataLessonParameters[static_cast<size_t>(nLesson)];
    // A fresh record, since GetLessonResults adds to the record's maps.
    results = CDataLessonResults();
    data.GetLessonResults(results);
    // The limits go in as the series stores them: the error limit in tenths of a per cent.
    bLimitsMet = LimitsMet(results, lesson.m_nErrorRateLimit, lesson.m_nSpeedLimit, bCompleted);
    series.m_arrDataOneLessonResults[static_cast<size_t>(nLesson)].AddTry(results, nLesson, bLimitsMet, bCompleted);
    return true;
}

namespace {
// Length of the UTF-8 sequence starting at p (1 ... 4), 0 when it is not well-formed there;
// -1 when it is well-formed so far but runs past the end.
int Utf8SequenceLength(const unsigned char* p, size_t nLeft, uint32_t& nCode)
{
    const unsigned char c = p[0];
    int n = 0;
    if (c < 0x80) {
        nCode = c;
        return 1;
    }
    // 0xC0 and 0xC1 are refused as lead bytes because they only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        nCode = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        nCode = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        nCode = c & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        // -1 is returned only when every byte present so far is a continuation byte.
        if (static_cast<size_t>(i) >= nLeft)
            return -1;
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong three- and four-byte forms, surrogates and codes past 0x10FFFF; E0 80 80
    // decodes to 0 and is refused.
    if ((n == 3 && (nCode < 0x800 || (nCode >= 0xD800 && nCode <= 0xDFFF))) || (n == 4 && (nCode < 0x10000 || nCode > 0x10FFFF)))
        return 0;
    return n;
}
} // namespace

namespace {
// The Windows-1250 form of a character the code page lacks: a string (maybe empty), or null when
// there is none.
const char* NearestCp1250Form(uint32_t nCode)
{
    switch (nCode) {
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2015: // horizontal bar
    case 0x2212: // minus sign
        return "-";
    case 0x201F: // double high-reversed-9 quotation mark
    case 0x2033: // double prime
        return "\"";
    case 0x201B: // single high-reversed-9 quotation mark
    case 0x2032: // prime
        return "'";
    case 0x200B: // zero-width space, joiners, word joiner, byte-order mark inside the text
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return "";
    default:
        break;
    }
    if ((nCode >= 0x2000 && nCode <= 0x200A) || nCode == 0x202F || nCode == 0x205F || nCode == 0x3000)
        return " "; // the typographic blanks
    return nullptr;
}
} // namespace

std::string TextFileToTypingText(const std::string& strBytes, bool bCut, SLeftOutChars* pLeftOut)
{
    // A UTF-8 byte-order mark at the start is skipped.
    size_t nStart = strBytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string strOut;
    strOut.reserve(strBytes.size());
    SLeftOutChars leftOut; // counted only for a text that turns out to be UTF-8
    const auto* p = reinterpret_cast<const unsigned char*>(strBytes.data());
    for (size_t i = nStart; i < strBytes.size();) {
        uint32_t nCode = 0;
        const int n = Utf8SequenceLength(p + i, strBytes.size() - i, nCode);
        // Only at the read limit is an incomplete last sequence dropped; anywhere else it makes
        // the whole text 8-bit.
        if (n == -1 && bCut)
            break; // the read limit cut the last character
        // The original bytes come back, the mark included, and nothing is added to pLeftOut.
        if (n <= 0)
            return strBytes; // not UTF-8: 8-bit text as it is
        // A negative result means the code page lacks the character.
        const int nByte = UnicodeToCp1250(nCode);
        if (nByte >= 0)
            strOut += static_cast<char>(nByte);
        else if (const char* pszForm = NearestCp1250Form(nCode))
            strOut += pszForm;
        else
            leftOut.Add(static_cast<char32_t>(nCode));
        i += static_cast<size_t>(n);
    }
    // Merged only once the whole text has decoded, so an 8-bit fallback leaves pLeftOut unchanged.
    if (pLeftOut)
        pLeftOut->Add(leftOut);
    return strOut;
}

bool ReadTextFileForTyping(const std::string& strPath, std::string& strText, std::string& strError,
                           SLeftOutChars* pLeftOut)
{
    // Cleared so that an old errno is not reported; ENOENT stands in when the stream sets none.
    errno = 0;
    std::ifstream file(strPath, std::ios::binary);
    if (!file) {
        strError = std::strerror(errno ? errno : ENOENT);
        if (strError.size() > 500)
            strError.resize(500);
        return false;
    }
    // One byte more than the limit is read so that a longer file can be told from one of exactly
    // the limit.
    std::string strBytes(static_cast<size_t>(kMaxTextFileBytes) + 1, '\0');
    file.read(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    // Only bad() is an error; the end-of-file and fail bits that a short read sets are expected.
    if (file.bad()) {
        strError = std::strerror(errno ? errno : EIO);
        if (strError.size() > 500)
            strError.resize(500);
        return false;
    }
    strBytes.resize(static_cast<size_t>(file.gcount()));
    const bool bCut = strBytes.size() > static_cast<size_t>(kMaxTextFileBytes);
    if (bCut)
        strBytes.resize(static_cast<size_t>(kMaxTextFileBytes));
    strText = TextFileToTypingText(strBytes, bCut, pLeftOut);
    return true;
}

double ParseErrorLimitPercent(const std::string& strText)
{
    std::string str = strText;
    for (char& ch : str)
        if (ch == ',')
            ch = '.';
    // Read with '.' whatever the process locale says.
    const char* p = str.c_str();
    // Leading blanks, a sign, digits and an optional fraction; parsing stops at the first other
    // character. "-1,5" gives -1.5, "3.5%" gives 3.5 and "abc" gives 0.
    while (*p == ' ' || *p == '\t')
        ++p;
    bool bNegative = false;
    if (*p == '-' || *p == '+')
        bNegative = *p++ == '-';
    double fValue = 0;
    while (*p >= '0' && *p <= '9')
        fValue = fValue * 10 + (*p++ - '0');
    if (*p == '.') {
        double fScale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, fScale *= 0.1)
            fValue += (*p - '0') * fScale;
    }
    return bNegative ? -fValue : fValue;
}

int32_t ErrorLimitTenths(double fPercent)
{
    // A small allowance so that a typed "2,3" (2.2999... in binary) stays 23 tenths.
    const double fTenths = fPercent * 10.0;
    // 2.3 * 10 can come out as 22.999999999999996; the allowance lifts it to 23 before the cut.
    return static_cast<int32_t>(std::trunc(fTenths + (fTenths >= 0 ? 1e-7 : -1e-7)));
}

ELessonEndAction ApplyLessonEndChoice(CDataUserInfo& user, int32_t nChoice)
{
    // Any choice other than 1 or 2 is taken as going on.
    if (nChoice == 1)
        return ELessonEndAction::SameLesson;
    if (nChoice == 2)
        return ELessonEndAction::OtherLesson;
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    if (nSeries < 0 || nSeries >= static_cast<int32_t>(user.m_arrDataLessons.size()))
        return ELessonEndAction::SeriesFinished;
    CDataLessons& series = user.m_arrDataLessons[static_cast<size_t>(nSeries)];
    const int32_t nNext = series.m_nSelectedLessonIndex + 1;
    // The lower check matters only when the selected index is below -1.
    if (nNext >= 0 && nNext < static_cast<int32_t>(series.m_arrDataLessonParameters.size())) {
        series.m_nSelectedLessonIndex = nNext;
        return ELessonEndAction::NextLesson;
    }
    return ELessonEndAction::SeriesFinished;
}

SLiveValues IdleLiveValues(const CDataMainFrame& data, int32_t nSpeedLimit, double fErrorLimit, int64_t nIdleMs)
{
    // A negative idle time counts as 0. The second call, with no idle time, gives the booked
    // seconds, since the first one's seconds include the idle time.
    SLiveValues values = data.GetLiveValues(nSpeedLimit, fErrorLimit, std::max<int64_t>(0, nIdleMs));
    values.m_nElapsedSeconds = data.GetLiveValues(nSpeedLimit, fErrorLimit, 0).m_nElapsedSeconds;
    return values;
}
