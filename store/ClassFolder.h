#pragma once

#include <string>
#include <sys/types.h>

// A class folder for the administrator's command `tastino-klasse --einrichten`: the data folder
// of a class with its folders "students" and "log", which every student writes, and the teacher
// folder "teacher", which only the teacher (or root) writes and which holds the teacher's
// password. Made (or put right, when they exist) with these modes:
//
//   folder          owner    group      mode   with a group      without a group
//   <class folder>  admin    the class  2750 / 0755    students read it, none writes
//   students, log   admin    the class  3770 / 1777    everybody writes, the sticky bit keeps a
//                                                       student from removing or replacing
//                                                       another's files
//   teacher         teacher  the class  2750 / 0755    only the teacher writes
//
// (the teacher folder's owner is the teacher's account when one is named, else the one that
// runs the command). The files in them are left as they are.

struct SClassFolderSetup
{
    std::string m_strFolder;  // absolute
    std::string m_strGroup;   // the students' (and the teacher's) group; empty: everybody
    std::string m_strTeacher; // the teacher's account; empty: the one running the command
};

// One folder as it was made: path, owner and group names, mode.
struct SClassFolderEntry
{
    std::string m_strPath;
    std::string m_strOwner;
    std::string m_strGroup;
    mode_t m_nMode = 0;
};

// The modes the table above gives (with or without a group).
mode_t ClassFolderMode(bool bGroup);
mode_t ClassSharedSubFolderMode(bool bGroup);
mode_t ClassTeacherFolderMode(bool bGroup);

// Makes or puts right the four folders. False with a German message for the administrator (the
// folder and the system's reason, or an unknown group or account). strReport lists the folders
// as they are now.
bool SetUpClassFolder(const SClassFolderSetup& setup, std::string& strReport, std::string& strError);

// What the administrator must do next and what the server side must look like, in German: the
// teacher password command, the line of datafolder.conf, an smb.conf share block, the client
// mount options for SMB (multiuser, each user's own credentials) and NFS.
std::string ClassFolderAdvice(const SClassFolderSetup& setup);
