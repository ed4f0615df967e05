/*
 * Turns a keyboard configuration set into a lesson series. BuildKeyGroups orders the keys by
 * priority and gathers their characters into key groups: plain, Shift, Alt, Alt+Shift and dead-key
 * sequences. GenerateLessonSeries spreads the groups over lessons, with speed and error limits
 * that change along the series, and DescribeKeyGroup writes each group's instructions from the
 * set's translated texts. CreateLessonSeries ties these together for one of the levels in kLevels,
 * and refuses a series the student already has with the same level, order and name.
 */
#include "lessons/LessonGenerator.h"

#include "data/DeadKeys.h"

#include "common/Log.h"
#include "common/StringTable.h"

#include <algorithm>
#include <cmath>

namespace {

// GetLessonLevel indexes this table, so the order of its rows defines level numbers 0 to 2.
const SLessonLevel kLevels[kLessonLevelCount] = {
    {300, "F\xfcr Anf\xe4nger", 201, 50, 12, 5, 1, 1},
    {301, "Standard", 301, 30, 8, 5, 5, 7},
    {302, "F\xfcr Fortgeschrittene", 251, 30, 10, 7, 1, 2},
};

// Fills the first "%s" of a text from the data files with the argument; "%%" becomes "%".
// Anything else is copied as it stands, so a text can never reach a printf format.
std::string FormatText(const std::string& strFormat, const std::string& strArgument)
{
    std::string out;
    bool bFilled = false;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        // The i + 1 test leaves a lone '%' at the end as a literal. FormatText("%s: 50%%", "a")
        // gives "a: 50%", and a second "%s" is copied unchanged.
        if (strFormat[i] == '%' && i + 1 < strFormat.size()) {
            if (strFormat[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (strFormat[i + 1] == 's' && !bFilled) {
                out += strArgument;
                bFilled = true;
                ++i;
                continue;
            }
        }
        out += strFormat[i];
    }
    return out;
}

SKeyGroup MakeGroup(const std::string& strText, int32_t nFinger, uint8_t nModifier)
{
    SKeyGroup group;
    group.m_strText = strText;
    // The finger type is truncated to uint8_t.
    group.m_arrFingers.push_back(static_cast<uint8_t>(nFinger));
    group.m_arrModifiers.push_back(nModifier);
    return group;
}

bool OnlyMainKey(const SKeyGroup& group)
{
    // True only for a single-step group typed without any modifier.
    return group.m_arrModifiers.size() == 1 && group.m_arrModifiers[0] == 0;
}

} // namespace

void BuildKeyGroups(const CDataConfigSet& set, bool bByFrequency, std::vector<SKeyGroup>& arrList1,
                    std::vector<SKeyGroup>& arrList2)
{
    arrList1.clear();
    arrList2.clear();
    const std::vector<CDataKey>& keys = set.m_dataKeyboard.m_arrKeys;
    auto priority = [&](const CDataKey& key) {
        return bByFrequency ? key.m_nFrequencyKeyPriority : key.m_nKeyPriority;
    };

    // Keys by rising priority; of keys with equal priority only the first counts.
    std::vector<const CDataKey*> chosen;
    // Each pass picks the lowest priority that is above the previous pick, and a tie goes to the
    // first key in list order. For priorities 3, 1, 3, 2 the picks are 1, 2 and the first 3. A key
    // with a priority of -1 or less is never picked.
    int32_t nLast = -1;
    for (size_t n = 0; n < keys.size(); ++n) {
        const CDataKey* pBest = nullptr;
        for (const CDataKey& key : keys) {
            const int32_t p = priority(key);
            if (p > nLast && (!pBest || p < priority(*pBest)))
                pBest = &key;
        }
        if (!pBest)
            break;
        chosen.push_back(pBest);
        nLast = priority(*pBest);
    }

    std::vector<SKeyGroup> mainList, shiftList, sequenceList, altList, altShiftList;
    for (const CDataKey* pKey : chosen) {
        const int32_t f = pKey->m_nFingerType;
        // The main text can be longer than one character, for example "Space".
        mainList.push_back(MakeGroup(pKey->m_strMainChar, f, 0));
        if (pKey->m_chShiftChar != 0)
            shiftList.push_back(MakeGroup(std::string(1, pKey->m_chShiftChar), f, 1));
        if (pKey->m_chAltChar != 0)
            altList.push_back(MakeGroup(std::string(1, pKey->m_chAltChar), f, 2));
        if (pKey->m_chAltShiftChar != 0)
            altShiftList.push_back(MakeGroup(std::string(1, pKey->m_chAltShiftChar), f, 3));
    }

    const CDataAbcdKeyboard& binding = set.m_dataAbcdKeyboard;
    // The sequences as this desktop types them (the acute alone is its dead key twice on X).
    std::vector<std::string> sequences = binding.m_arrSequences;
    AdaptSequencesToDesktop(sequences, binding.m_strSequenceChars, kThisDesktop);
    // min protects against the two lists having different lengths.
    const size_t nSequences = std::min(binding.m_strSequenceChars.size(), sequences.size());
    for (size_t i = 0; i < nSequences; ++i) {
        SKeyGroup group;
        group.m_strText = std::string(1, binding.m_strSequenceChars[i]);
        // Every key that produces a sequence character adds one step, so a character found on two
        // keys adds two steps.
        for (char x : sequences[i]) {
            for (const CDataKey& key : keys) {
                auto add = [&](uint8_t nModifier) {
                    group.m_arrFingers.push_back(static_cast<uint8_t>(key.m_nFingerType));
                    group.m_arrModifiers.push_back(nModifier);
                    group.m_arrSteps.push_back(std::string(1, x));
                };
                // A dead key gives its accent alone with Space after it: the space bar is a step.
                if (x == ' ' && key.m_strMainChar == "Space") {
                    add(0);
                    continue;
                }
                // Other multi-character key names cannot match a sequence character.
                if (key.m_strMainChar.size() != 1)
                    continue;
                if (key.m_strMainChar[0] == x)
                    add(0);
                if (key.m_chShiftChar == x)
                    add(1);
                if (key.m_chAltChar == x)
                    add(2);
                if (key.m_chAltShiftChar == x)
                    add(3);
            }
        }
        // A sequence with no matching key is dropped.
        if (!group.m_arrFingers.empty())
            sequenceList.push_back(std::move(group));
    }

    // Lists are merged in this order, and only the first group with a given text is kept. The sole
    // exception is a sequence group, which replaces an earlier group with the same text in that
    // group's position.
    for (std::vector<SKeyGroup>* pList : {&mainList, &shiftList, &sequenceList, &altList, &altShiftList}) {
        for (SKeyGroup& group : *pList) {
            auto seen = std::find_if(arrList1.begin(), arrList1.end(),
                                     [&](const SKeyGroup& g) { return g.m_strText == group.m_strText; });
            if (seen == arrList1.end())
                arrList1.push_back(std::move(group));
            else if (pList == &sequenceList)
                // The character of a dead key is typed by its sequence (the key, then Space): the
                // sequence describes it, in the place the key had.
                *seen = std::move(group);
        }
    }

    const CDataAbcd& abcd = set.m_dataAbcd;
    // The walk runs backwards, so erasing does not shift entries not yet visited, and inserting at
    // the front keeps list 2 in list 1's order. Groups found in both m_strAbcd and
    // m_strAbcdLowPriority move to list 2. Single characters missing from m_strAbcd are dropped,
    // while longer texts such as "Space" stay. find is a substring search.
    for (size_t i = arrList1.size(); i-- > 0;) {
        const std::string& text = arrList1[i].m_strText;
        const bool bInAbcd = abcd.m_strAbcd.find(text) != std::string::npos;
        if (bInAbcd && abcd.m_strAbcdLowPriority.find(text) != std::string::npos) {
            arrList2.insert(arrList2.begin(), std::move(arrList1[i]));
            arrList1.erase(arrList1.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!bInAbcd && text.size() == 1) {
            arrList1.erase(arrList1.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Builds one description line per group: text 14 first when the group has several steps, then one
// sentence per step made of a finger text and any modifier texts, then text 15, then CR LF. A text
// position at or beyond GetTextCount is skipped.
std::string DescribeKeyGroup(const CDataTextTranslation& texts, const SKeyGroup& group,
                             const CDataLessons& series)
{
    constexpr int32_t kSpaceBarText = 17;
    static const int32_t kFingerText[10] = {7, 5, 3, 0, 2, 2, 1, 4, 6, 8};
    const int32_t nTexts = texts.GetTextCount();
    // rfind with position 0 tests for a "num" prefix.
    const bool bNumeric = series.m_strSourceTextFileName.rfind("num", 0) == 0;
    const bool bSeveral = group.m_arrFingers.size() > 1;
    auto has = [&](int32_t nPosition) { return nPosition < nTexts; };

    std::string out;
    if (bSeveral && nTexts > 14)
        out += FormatText(texts.GetText(14), group.m_strText);
    for (size_t i = 0; i < group.m_arrFingers.size(); ++i) {
        const int32_t nFinger = group.m_arrFingers[i];
        // Finger types above 9 get no finger text, but their modifier texts and ". " are still
        // written.
        if (nFinger <= 9) {
            const int32_t nPosition = (nFinger == 5 && bNumeric) ? 16 : kFingerText[nFinger];
            if (has(nPosition)) {
                std::string what = i < group.m_arrSteps.size() ? group.m_arrSteps[i] : group.m_strText;
                // The space bar, as a step of a key sequence or as a key of its own, is named by
                // text 17 when the set has it (not by the key's internal name "Space").
                if ((what == " " || what == "Space") && has(kSpaceBarText))
                    what = texts.GetText(kSpaceBarText);
                out += FormatText(texts.GetText(nPosition), what);
            }
        }
        const uint8_t nModifier = i < group.m_arrModifiers.size() ? group.m_arrModifiers[i] : 0;
        // The Shift text depends on whether the finger type is 4 or below.
        const int32_t nShiftText = nFinger <= 4 ? 11 : 10;
        if (nModifier == 1 && has(nShiftText))
            out += texts.GetText(nShiftText);
        if ((nModifier == 2 || nModifier == 3) && has(13))
            out += texts.GetText(13);
        if (nModifier == 3 && has(nShiftText))
            out += texts.GetText(nShiftText);
        out += ". ";
    }
    if (bSeveral && nTexts > 15)
        out += texts.GetText(15);
    out += "\r\n";
    return out;
}

// The series has N lessons, and every fourth one (u = 3, 7, ...) is a review lesson, which leaves
// m = N - N/4 lessons that get characters. For N = 20: m = 15, A = 9, C = 1 and B = 5, so A + B +
// C = m. The A lessons take groups from list 1, the B lessons take the rest of list 1, and the C
// lessons take list 2.
void GenerateLessonSeries(CDataLessons& series, int32_t nLessons, int32_t b, int32_t c, int32_t d, int32_t e,
                          int32_t nMinutes, const std::vector<SKeyGroup>& arrList1,
                          const std::vector<SKeyGroup>& arrList2, const CDataTextTranslation& texts)
{
    std::vector<CDataLessonParameters>& lessons = series.m_arrDataLessonParameters;
    lessons.assign(static_cast<size_t>(std::max(0, nLessons)), CDataLessonParameters());

    const int32_t N = static_cast<int32_t>(lessons.size());
    const int32_t m = N - N / 4;
    int32_t A = (3 * m) / 5;
    const int32_t C0 = m / 8;
    int32_t C = C0;
    int32_t B = m - C0 - A;
    const int32_t L1 = static_cast<int32_t>(arrList1.size());
    const int32_t L2 = static_cast<int32_t>(arrList2.size());
    int32_t nCount = 0;
    while (nCount < L1 && OnlyMainKey(arrList1[nCount]))
        ++nCount;
    int32_t j = 0;
    int32_t k = 0;

    for (int32_t u = 0; u < N; ++u) {
        CDataLessonParameters& lesson = lessons[u];
        lesson.m_nLessonNumber = u + 1;
        lesson.m_nLessonMinuteLength = nMinutes;
        const double uu = static_cast<double>(u) * u;
        // Lesson 0 gets b + 10, and the limit rises toward c + 10 as u grows.
        lesson.m_nSpeedLimit = static_cast<int32_t>(std::trunc(
            (c + 10.0) - (static_cast<double>(c) - b) / (uu / (3.0 * N) + 1.0)));
        // Lesson 0 gets d, and the limit tends toward e. For d = 5, e = 1, N = 20 and u = 10: (5 -
        // 1) / (100/20 + 1) + 1 = 1.67, which truncates to 1.
        lesson.m_nErrorRateLimit = static_cast<int32_t>(std::trunc(
            (static_cast<double>(d) - e) / (uu / N + 1.0) + e));

        if ((u + 1) % 4 == 0) {
            lesson.m_nLessonType = 1;
            // A review lesson gets a description only if the set has text 9. Otherwise it stays
            // empty and is removed at the end.
            if (texts.GetTextCount() > 9)
                lesson.m_strLessonDescription = texts.GetText(9);
            continue;
        }
        lesson.m_nLessonType = 0;

        const std::vector<SKeyGroup>* pList = &arrList1;
        int32_t* pCursor = &j;
        int32_t nTake = 0;
        if (A > 0) {
            // The plain main-key groups are spread evenly over the remaining A lessons, and the
            // first lesson gets at least 3. With nCount = 20 and A = 9, K = 2, raised to 3. If j
            // has passed nCount, K is zero or negative and the lesson takes nothing.
            int32_t K = (nCount - j) / A;
            if (j == 0 && K < 3)
                K = 3;
            nTake = std::min(K, L1 - j);
            --A;
        } else if (B > 0) {
            // Integer division spreads the rest of list 1 over the remaining B lessons. When B is
            // 1, the lesson takes everything that is left.
            nTake = std::min((L1 - j) / B, L1 - j);
            --B;
        } else if (C > 0) {
            pList = &arrList2;
            pCursor = &k;
            nTake = std::min((L2 - k) / C, L2 - k);
            --C;
        }
        for (int32_t t = 0; t < nTake; ++t) {
            const SKeyGroup& group = (*pList)[static_cast<size_t>(*pCursor + t)];
            lesson.m_arrstrNewCharacters.push_back(group.m_strText);
            lesson.m_strLessonDescription += DescribeKeyGroup(texts, group, series);
        }
        *pCursor += std::max(0, nTake);
    }

    // Lessons with neither a description nor new characters are removed, and the rest are then
    // renumbered from 1 without gaps.
    for (size_t i = lessons.size(); i-- > 0;) {
        if (lessons[i].m_strLessonDescription.empty() && lessons[i].m_arrstrNewCharacters.empty())
            lessons.erase(lessons.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = 0; i < lessons.size(); ++i)
        lessons[i].m_nLessonNumber = static_cast<int32_t>(i) + 1;
}

const SLessonLevel* GetLessonLevel(int32_t nLevel)
{
    // Only levels 0 to kLessonLevelCount - 1 are valid.
    if (nLevel < 0 || nLevel >= kLessonLevelCount)
        return nullptr;
    return &kLevels[nLevel];
}

std::string GetLessonLevelName(int32_t nLevel)
{
    const SLessonLevel* pLevel = GetLessonLevel(nLevel);
    if (!pLevel)
        return std::string();
    std::string name;
    // A string resource takes precedence over the built-in name. An invalid level gives an empty
    // name.
    if (LoadStringResource(pLevel->m_nNameId, name))
        return name;
    return pLevel->m_pszDefaultName;
}

// Returns -1 for an invalid level, kMsgSeriesExists for a duplicate, and 0 once series has been
// filled. Both checks come before series.Reset(), so on either failure series is left untouched.
int32_t CreateLessonSeries(const std::vector<CDataLessons>& arrStudentSeries, const CDataConfigSet& set,
                           int32_t nLevel, int32_t nOrderOption, CDataLessons& series)
{
    const SLessonLevel* pLevel = GetLessonLevel(nLevel);
    if (!pLevel) {
        WriteToAppLog(1, kLogLessonData, "CreateLessonSeries wrong lesson level");
        return -1;
    }
    const bool bByFrequency = nOrderOption == 0;
    const std::string name = set.m_strName + " - " + GetLessonLevelName(nLevel);
    for (const CDataLessons& existing : arrStudentSeries) {
        if (existing.m_nLessonLevel == nLevel && (existing.m_bUseFrequencyPriority != 0) == bByFrequency &&
            existing.m_strLessonsName == name)
            return static_cast<int32_t>(kMsgSeriesExists);
    }

    series.Reset();
    series.m_nLessonLevel = nLevel;
    series.m_bUseFrequencyPriority = bByFrequency ? 1 : 0;
    series.m_dataAbcd = set.m_dataAbcd;
    series.m_strDataConfigSetName = set.m_strName;
    series.m_strSourceTextFileName = set.m_strSourceTextFileName;

    std::vector<SKeyGroup> list1, list2;
    BuildKeyGroups(set, bByFrequency, list1, list2);
    series.m_strLessonsName = name;

    // The lesson count depends on the level and on the number of groups in list 1.
    const int32_t nLessons = pLevel->LessonCount(static_cast<int32_t>(list1.size()));
    // kStartSpeedBase is the first lesson's speed base (b), and the level's m_nSpeedBase is the
    // value the limits approach (c).
    GenerateLessonSeries(series, nLessons, kStartSpeedBase, pLevel->m_nSpeedBase, pLevel->m_nFirstErrorLimit,
                         pLevel->m_nFinalErrorLimit, pLevel->m_nMinutes, list1, list2, set.m_dataTextTranslation);
    series.m_strKeyboardNr = set.m_dataKeyboard.m_strKeyboardNr;
    return 0;
}
