// The keeper of the student's record: a save that fails leaves the record waiting, with the
// reason and a log line naming the step; the next save of any kind stores everything.

#include "../shared/SwitchableStoreDevice.h"
#include "../shared/TestFiles.h"

#include "app/RecordKeeper.h"
#include "data/DataUserInfo.h"
#include "store/DataStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using EMode = CSwitchableStoreDevice::EMode;

class RecordKeeperTest : public ::testing::Test
{
protected:
    RecordKeeperTest() { m_store.SetShareRetries(1, 0); }

    static CDataUserInfo Student()
    {
        CDataUserInfo u;
        u.m_strUserName = "anna";
        u.m_strFirstName = "Anna";
        u.m_strLastName = "Lang";
        u.m_tmAccountCreation = CTvkDateTime(2020, 3, 2, 9, 5, 7);
        u.m_arrDataLessons.resize(1);
        return u;
    }
    // The number of series of the record on disk; -1 when it cannot be read.
    int StoredSeries(const CDataUserInfo& u) const
    {
        CDataUserInfo back;
        return back.LoadData(u.m_strFileName) ? static_cast<int>(back.m_arrDataLessons.size()) : -1;
    }

    testfiles::CTestProgramFolder m_folder{"keeper", {"log", "students"}};
    CSwitchableStoreDevice m_device;
    CDataStore m_store{m_device};
    CRecordKeeper m_keeper{m_store};
};

} // namespace

// Each kind of failure: the record waits with the reason for the student and the failed step in
// the log; the next save, carrying something else, stores the waiting change too.
TEST_F(RecordKeeperTest, FailedSaveWaitsUntilTheNextSaveStoresIt)
{
    struct SCase
    {
        EMode eMode;
        EStoreFailure eKind;
        const char* pszReason; // part of the text for the student
        const char* pszLog;    // part of the log line
    };
    const SCase cases[] = {
        {EMode::kNoSpace, EStoreFailure::kNoSpace, "kein Platz", "write students/anna_Anna_Lang20200302_090507.student_a: no space"},
        {EMode::kNoPermission, EStoreFailure::kNoPermission, "nicht schreiben",
         "create the new file of students/anna_Anna_Lang20200302_090507.student_a: no permission"},
        {EMode::kShareAlways, EStoreFailure::kShareGone, "antwortet nicht", ": share gone (Input/output error)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.eMode));
        CDataUserInfo u = Student();
        ASSERT_TRUE(m_keeper.Save(u, "Test::First", kUnstoredLessonChoice));
        u.m_arrDataLessons.resize(2); // the change that must not be lost

        m_device.m_eMode = c.eMode;
        const SStoreResult failed = m_keeper.Save(u, "Test::EndOfTyping", kUnstoredTry);
        EXPECT_EQ(failed.m_eFailure, c.eKind);
        EXPECT_TRUE(m_keeper.HasUnstored());
        EXPECT_EQ(m_keeper.Unstored(), unsigned(kUnstoredTry));
        EXPECT_EQ(m_keeper.UnstoredFileName(), u.m_strFileName);
        EXPECT_NE(m_keeper.LastResult().StudentText().find(c.pszReason), std::string::npos)
            << m_keeper.LastResult().StudentText();
        const std::string log = m_folder.ReadLog();
        EXPECT_NE(log.find("Test::EndOfTyping SaveData failed: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.pszLog), std::string::npos) << log;
        EXPECT_EQ(StoredSeries(u), 1);

        // Still failing: both changes wait.
        EXPECT_FALSE(m_keeper.Save(u, "Test::Settings", kUnstoredSettings));
        EXPECT_EQ(m_keeper.Unstored(), unsigned(kUnstoredTry | kUnstoredSettings));

        m_device.m_eMode = EMode::kWorks;
        EXPECT_TRUE(m_keeper.Save(u, "Test::Settings", kUnstoredSettings));
        EXPECT_FALSE(m_keeper.HasUnstored());
        EXPECT_TRUE(m_keeper.LastResult().Ok());
        EXPECT_EQ(StoredSeries(u), 2);
        EXPECT_NE(m_folder.ReadLog().find("Test::Settings stored what waited since a failed save"), std::string::npos);
        std::filesystem::remove(m_folder.Dir() / "students" / u.m_strFileName);
    }
}

// A share that drops one request: a store that tries again stores at once and nothing waits;
// one that does not fails once, and the student's "Erneut versuchen" stores it.
TEST_F(RecordKeeperTest, ShareHiccupIsRetriedByTheStoreOrByTheStudent)
{
    CDataUserInfo u = Student();
    m_device.m_eMode = EMode::kShareOnce;
    EXPECT_FALSE(m_keeper.Save(u, "Test::EndOfTyping", kUnstoredTry));
    EXPECT_TRUE(m_keeper.HasUnstored());
    EXPECT_TRUE(m_keeper.Save(u, "Test::EndOfTyping", 0));
    EXPECT_FALSE(m_keeper.HasUnstored());

    CDataStore retrying(m_device);
    retrying.SetShareRetries(3, 0);
    CRecordKeeper keeper(retrying);
    m_device.m_eMode = EMode::kShareOnce;
    EXPECT_TRUE(keeper.Save(u, "Test::EndOfTyping", kUnstoredTry));
    EXPECT_FALSE(keeper.HasUnstored());
    EXPECT_EQ(m_device.m_nFailures, 2);
}

// A deleted student is never written and never waits; neither does a record the keeper was
// told to forget.
TEST_F(RecordKeeperTest, DeletedStudentNeverWaits)
{
    CDataUserInfo u = Student();
    u.m_bDeleted = true;
    const SStoreResult result = m_keeper.Save(u, "Test::EndOfTyping", kUnstoredTry);
    EXPECT_EQ(result.m_eFailure, EStoreFailure::kMissing);
    EXPECT_FALSE(m_keeper.HasUnstored());

    CDataUserInfo v = Student();
    m_device.m_eMode = EMode::kNoSpace;
    EXPECT_FALSE(m_keeper.Save(v, "Test::EndOfTyping", kUnstoredTry));
    EXPECT_TRUE(m_keeper.HasUnstored());
    m_keeper.Forget();
    EXPECT_FALSE(m_keeper.HasUnstored());
}
