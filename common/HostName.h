#pragma once

#include <string>

// The name of this computer as the shared data folder shows it to others (leases, per-computer
// logs). TASTINO_HOST_NAME overrides the system's name, so that several processes on one
// machine can play different computers. Characters that cannot stand in a file name are
// replaced by '_'; never empty.
std::string LocalHostName();

// The name of the user running this program, made safe for a file name as LocalHostName does;
// never empty (the user's number when the system knows no name).
std::string LocalUserName();

// True when only this user can write into the folder: it is the user's, nobody else may write
// (group write only for the user's own private group: named as the user, no other members), and
// it is not on a shared file system.
bool FolderOfThisUserAlone(const std::string& strFolder);

// True when the folder lies on a file system that other computers share (SMB/CIFS, NFS, a
// FUSE client such as smbnetfs). TASTINO_SHARED_DATA=1 or 0 overrides the detection.
bool IsSharedFileSystem(const std::string& strFolder);
