// Registers one student through the core, as the tutor does it, with the data folder the tutor
// would open from the given program folder; prints the record's path. Used by the package test
// to put a record into the data folder of the installed tutor.
#include "store/DataFolder.h"
#include "common/ProgramPath.h"
#include "store/DataFiles.h"
#include "data/DataUserInfo.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: package_make_student PROGRAM_FOLDER USER_NAME\n";
        return 2;
    }
    SetProgramFolder(argv[1]);
    SDataFolderChoice choice;
    std::string reason;
    if (!OpenDataFolder(choice, reason)) {
        std::cerr << "package_make_student: no data folder: " << reason << "\n";
        return 1;
    }
    CDataUserInfo user;
    user.m_strUserName = argv[2];
    user.m_strFirstName = "Anna";
    user.m_strLastName = "Lang";
    user.m_bNewStudent = 1;
    if (!user.SaveData()) {
        std::cerr << "package_make_student: SaveData failed\n";
        return 1;
    }
    std::cout << GetDataFilePath("students", user.m_strFileName) << "\n";
    return 0;
}
