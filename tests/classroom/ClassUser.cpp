// One user of a class folder, for the multi-user test: run as a student or the teacher (each a
// Unix user of their own), it does what the tutor or the overview does through the core.
//   classroom_user save    FOLDER NAME      log in as NAME (registered first when new), save a try
//   classroom_user state   FOLDER           the teacher password's state: set, missing, garbled,
//                                           untrusted (with the reason)
//   classroom_user check   FOLDER PASSWORD  exit 0 when PASSWORD is the teacher's
//   classroom_user setpw   FOLDER PASSWORD  writes a teacher password as the overview would
//   classroom_user plant   FOLDER NAME      writes a record of its own that carries NAME (a decoy)
//   classroom_user class   FOLDER           reads the class as the overview does: prints the
//                                           records, those read, and those with a shared name
// The folder is named as TASTINO_DATA_DIR names it, so the tutor's own start prepares it.
#include "../shared/ClassroomFixtures.h"

#include "classroom/ClassTable.h"
#include "common/Log.h"
#include "data/DataUserInfo.h"
#include "data/UserLoginRules.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"
#include "store/TeacherPassword.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Save(const std::string& strName)
{
    std::vector<CDataUserInfo> heads;
    LoadArrayDataUserInfo(heads);
    CDataUserInfo user;
    if (FindStudentByName(heads, strName) < 0) {
        user.m_strUserName = strName;
        user.m_strFirstName = strName;
        user.m_bNewStudent = 1;
        if (!user.SaveData()) {
            std::cerr << "classroom_user: registering " << strName << " failed\n";
            return 1;
        }
        LoadArrayDataUserInfo(heads);
    }
    SStudentLeaseHolder holder;
    if (const uint32_t nMessage = CheckUserLogin(0, heads, strName, "", user, false, &holder)) {
        std::cerr << "classroom_user: log-in of " << strName << " refused: message " << nMessage << "\n";
        return 1;
    }
    classroom_fixtures::AddNumberedTry(user, 7);
    CDataStore store;
    const SStoreResult saved = user.SaveData(store);
    ReleaseStudentLeases();
    if (!saved.Ok()) {
        std::cerr << "classroom_user: saving " << strName << " failed: " << saved.LogText() << "\n";
        return 1;
    }
    WriteToAppLog(0, kLogLessonData, "classroom_user saved " + strName);
    std::cout << GetDataFilePath("students", user.m_strFileName) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "Usage: classroom_user save|state|check|setpw FOLDER [NAME|PASSWORD]\n";
        return 2;
    }
    const std::string command = argv[1];
    ::setenv(kDataFolderVariable, argv[2], 1);
    SDataFolderChoice choice;
    SDataFolderProblem problem;
    if (!OpenDataFolder(choice, problem)) {
        std::cerr << "classroom_user: no data folder: " << problem.LogText() << "\n";
        return 1;
    }
    CDataStore store;
    if (command == "save" && argc == 4)
        return Save(argv[3]);
    if (command == "state") {
        std::string why;
        switch (TeacherPasswordState(store, &why)) {
        case ETeacherPasswordState::kSet:
            std::cout << "set\n";
            break;
        case ETeacherPasswordState::kMissing:
            std::cout << "missing\n";
            break;
        case ETeacherPasswordState::kGarbled:
            std::cout << "garbled\n";
            break;
        case ETeacherPasswordState::kUntrusted:
            std::cout << "untrusted: " << why << "\n";
            break;
        }
        return 0;
    }
    if (command == "check" && argc == 4)
        return CheckTeacherPassword(store, argv[3]) ? 0 : 1;
    if (command == "setpw" && argc == 4) {
        const SStoreResult result = SetTeacherPassword(store, argv[3]);
        if (!result.Ok())
            std::cerr << "classroom_user: " << result.LogText() << "\n";
        return result.Ok() ? 0 : 1;
    }
    if (command == "plant" && argc == 4) {
        CDataUserInfo decoy;
        decoy.m_strUserName = argv[3];
        decoy.m_strLastName = "Klassenkamerad";
        const SStoreResult saved = decoy.SaveData(store);
        if (!saved.Ok())
            std::cerr << "classroom_user: " << saved.LogText() << "\n";
        return saved.Ok() ? 0 : 1;
    }
    if (command == "class") {
        const std::vector<SClassRow> rows = ReadClass(store, GetDataFilePath("students"));
        size_t nRead = 0, nShared = 0;
        for (const SClassRow& row : rows) {
            nRead += row.m_bReadable ? 1 : 0;
            nShared += row.m_nSameName > 1 ? 1 : 0;
        }
        std::cout << rows.size() << " " << nRead << " " << nShared << "\n";
        return 0;
    }
    std::cerr << "classroom_user: unknown command " << command << "\n";
    return 2;
}
