#include "../shared/ClassroomFixtures.h"
#include "../shared/TestFiles.h"

#include "data/ConflictMerge.h"
#include "store/DataFiles.h"
#include "store/DataStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace classroom_fixtures;

namespace {

// The lessons' tries and figures, to compare two records as the tutor and the overview see them.
void ExpectSameLessons(const CDataUserInfo& actual, const CDataUserInfo& expected)
{
    ASSERT_EQ(actual.m_arrDataLessons.size(), expected.m_arrDataLessons.size());
    for (size_t s = 0; s < expected.m_arrDataLessons.size(); ++s) {
        const auto& a = actual.m_arrDataLessons[s].m_arrDataOneLessonResults;
        const auto& e = expected.m_arrDataLessons[s].m_arrDataOneLessonResults;
        ASSERT_EQ(a.size(), e.size());
        for (size_t j = 0; j < e.size(); ++j) {
            SCOPED_TRACE("lesson " + std::to_string(e[j].m_nLesson));
            EXPECT_EQ(a[j].m_nLesson, e[j].m_nLesson);
            EXPECT_EQ(a[j].m_nTry, e[j].m_nTry);
            EXPECT_EQ(a[j].m_tmspanDuration, e[j].m_tmspanDuration);
            EXPECT_EQ(a[j].m_tmLastTry, e[j].m_tmLastTry);
            EXPECT_EQ(a[j].m_bCompleted, e[j].m_bCompleted);
            EXPECT_DOUBLE_EQ(a[j].m_fBestTypingSpeed, e[j].m_fBestTypingSpeed);
            EXPECT_DOUBLE_EQ(a[j].m_fBestErrorRate, e[j].m_fBestErrorRate);
            ASSERT_EQ(a[j].m_arrLessonResults.size(), e[j].m_arrLessonResults.size());
            for (size_t t = 0; t < e[j].m_arrLessonResults.size(); ++t)
                EXPECT_TRUE(SameTry(a[j].m_arrLessonResults[t], e[j].m_arrLessonResults[t])) << "try " << t;
        }
    }
}

// A student with tries 0 … 4 logs in on computer A, types tries 5 and 6 there; A freezes, the
// student is taken over on computer B and types tries 7 and 8, which go into the record. A comes
// back and keeps its whole record (tries 0 … 6) beside the record.
struct STakenOverSession
{
    CDataUserInfo m_record;   // what B saved
    CDataUserInfo m_conflict; // what A kept
    CDataUserInfo m_expected; // every try once, in the order they were typed
};

STakenOverSession MakeTakenOverSession()
{
    STakenOverSession s;
    s.m_record = MakeClassStudent(1, 5);
    s.m_conflict = s.m_record;
    AddNumberedTry(s.m_conflict, 5);
    AddNumberedTry(s.m_conflict, 6);
    AddNumberedTry(s.m_record, 7);
    AddNumberedTry(s.m_record, 8);
    s.m_expected = MakeClassStudent(1, 9);
    return s;
}

} // namespace

TEST(ConflictMerge, TakenOverSessionMergesEveryTryOnceAndASecondMergeChangesNothing)
{
    STakenOverSession s = MakeTakenOverSession();
    EXPECT_EQ(CountConflictTries(s.m_record, s.m_conflict).m_nAdded, 2);

    const SMergeCount first = MergeConflictTries(s.m_record, s.m_conflict);
    EXPECT_EQ(first.m_nAdded, 2);
    EXPECT_EQ(first.m_nKnown, 5);
    EXPECT_EQ(CountTries(s.m_record), 9);
    ExpectSameLessons(s.m_record, s.m_expected);

    const CDataUserInfo once = s.m_record;
    const SMergeCount second = MergeConflictTries(s.m_record, s.m_conflict);
    EXPECT_EQ(second.m_nAdded, 0);
    EXPECT_EQ(second.m_nKnown, 7);
    ExpectSameLessons(s.m_record, once);
}

// Two tries at the same minute are told apart by their figures: neither is lost.
TEST(ConflictMerge, TryOfTheSameTimeWithOtherFiguresIsKept)
{
    CDataUserInfo record = MakeClassStudent(2, 3);
    CDataUserInfo conflict = record;
    CDataLessonResults other = MakeNumberedTry(2);
    other.m_fTypingSpeed += 1.0;
    conflict.m_arrDataLessons[0].m_arrDataOneLessonResults[0].AddTry(other, 0, false, true);
    const SMergeCount count = MergeConflictTries(record, conflict);
    EXPECT_EQ(count.m_nAdded, 1);
    EXPECT_EQ(CountTries(record), 4);
    EXPECT_EQ(record.m_arrDataLessons[0].m_arrDataOneLessonResults[0].m_nTry, 4);
}

// A series started on the frozen computer comes over whole.
TEST(ConflictMerge, SeriesTheRecordLacksComesOverWhole)
{
    CDataUserInfo record = MakeClassStudent(3, 2);
    CDataUserInfo conflict = record;
    CDataLessons other = conflict.m_arrDataLessons[0];
    other.m_strLessonsName = "Deutsch - Zahlen";
    conflict.m_arrDataLessons.push_back(other);
    const SMergeCount count = MergeConflictTries(record, conflict);
    EXPECT_EQ(count.m_nAdded, 2);
    ASSERT_EQ(record.m_arrDataLessons.size(), 2u);
    EXPECT_EQ(record.m_arrDataLessons[1].m_strLessonsName, "Deutsch - Zahlen");
}

TEST(ConflictMerge, ConflictFileNames)
{
    struct SCase
    {
        const char* name;
        bool ok;
        const char* record;
        const char* host;
        const char* time;
    } cases[] = {
        {"anna_A_B20260901_080000.student_a.PC-02.20261012_101500.conflict_a", true,
         "anna_A_B20260901_080000.student_a", "PC-02", "20261012_101500"},
        {"anna.student_a.pc.schule.local.20261012_101500.conflict_a", true, "anna.student_a", "pc.schule.local",
         "20261012_101500"},
        {"anna.student_a", false, "", "", ""},
        {"anna.student_a.conflict_a", false, "", "", ""},
        {"anna.student_a.PC-02.20261012_101500.conflict_a.merged_a", false, "", "", ""},
    };
    for (const SCase& c : cases) {
        SConflictName parts;
        EXPECT_EQ(ParseConflictFileName(c.name, parts), c.ok) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(parts.m_strRecordFileName, c.record);
        EXPECT_EQ(parts.m_strHost, c.host);
        EXPECT_EQ(parts.m_strTime, c.time);
    }
}

// The files: the record is saved with the tries, the conflict file moves aside, the record read
// back holds every try once; merging a second copy of the same file adds nothing.
TEST(ConflictMerge, ConflictFileMergesIntoTheStoredRecord)
{
    testfiles::CTestProgramFolder folder("conflictmerge", {"log", "students"});
    CDataStore store;
    STakenOverSession s = MakeTakenOverSession();
    ASSERT_TRUE(s.m_record.SaveData(store).Ok());
    const std::string conflictName = s.m_record.m_strFileName + ".PC-02.20261012_101500.conflict_a";
    s.m_conflict.m_strFileName = s.m_record.m_strFileName;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(WriteRecordBytes(s.m_conflict, bytes));
    const fs::path students = folder.Dir() / "students";
    ASSERT_TRUE(store.WriteFile((students / FileNameToSystem(conflictName)).string(), bytes).Ok());
    EXPECT_EQ(ConflictFilesOf(s.m_record.m_strFileName), std::vector<std::string>{conflictName});

    SMergeCount count;
    ASSERT_TRUE(MergeConflictFile(store, s.m_record, conflictName, count).Ok());
    EXPECT_EQ(count.m_nAdded, 2);
    EXPECT_FALSE(fs::exists(students / FileNameToSystem(conflictName)));
    EXPECT_TRUE(fs::exists(students / FileNameToSystem(conflictName + kMergedSuffix)));
    EXPECT_TRUE(ConflictFilesOf(s.m_record.m_strFileName).empty());

    CDataUserInfo stored;
    ASSERT_TRUE(stored.LoadData(store, s.m_record.m_strFileName).Ok());
    EXPECT_EQ(CountTries(stored), 9);

    ASSERT_TRUE(store.WriteFile((students / FileNameToSystem(conflictName)).string(), bytes).Ok());
    const auto before = fs::last_write_time(students / FileNameToSystem(s.m_record.m_strFileName));
    ASSERT_TRUE(MergeConflictFile(store, stored, conflictName, count).Ok());
    EXPECT_EQ(count.m_nAdded, 0);
    EXPECT_EQ(fs::last_write_time(students / FileNameToSystem(s.m_record.m_strFileName)), before);
}
