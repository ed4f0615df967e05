/*
 * Creates a class folder with its subfolders students, log and teacher on the local file system.
 * Each folder is made if missing and then given its owner, group and mode. The mode set depends on
 * whether a group is named. With a group, the folder is 2750 and the shared subfolders 3770;
 * without one, they are 0755 and 1777. SetUpClassFolder checks the input, resolves the group and
 * the teacher, and makes the folders in order through MakeOne. It then reports what stat reads
 * back. ClassFolderAdvice writes the German next steps and the sharing settings for Samba, SMB
 * clients and NFS.
 */
#include "store/ClassFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the setuid, setgid and sticky bits and drops the file-type bits. For example, a
// directory's 043770 becomes "3770".
std::string ModeText(mode_t mode)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
    return buffer;
}

// Without a passwd entry the numeric id is shown instead, for example "1001".
std::string UserName(uid_t uid)
{
    if (const passwd* entry = ::getpwuid(uid))
        return entry->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    if (const group* entry = ::getgrgid(gid))
        return entry->gr_name;
    return std::to_string(gid);
}

// Trailing slashes are stripped but a lone "/" is kept. For example, "/srv/klasse/" with "log"
// gives "/srv/klasse/log". A null pszSub returns just the trimmed folder.
std::string Joined(const std::string& strFolder, const char* pszSub)
{
    std::string path = strFolder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return pszSub ? path + "/" + pszSub : path;
}

// Makes the folder (its parents with the system's modes), then gives it owner, group and mode.
bool MakeOne(const std::string& strPath, uid_t owner, gid_t group, mode_t mode, std::string& strError)
{
    // An existing folder is not skipped: it falls through to the checks below and is re-owned and
    // re-moded like a new one.
    struct stat st{};
    if (::stat(strPath.c_str(), &st) != 0) {
        // The parents of the class folder: as the system makes them.
        const size_t slash = strPath.find_last_of('/');
        // "slash > 0" stops the recursion at the root. "/srv" has its slash at 0, so it has no
        // parent to make. Missing parents are made with owner and group -1, which chown leaves
        // unchanged, and mode 0755.
        if (slash != std::string::npos && slash > 0) {
            const std::string parent = strPath.substr(0, slash);
            struct stat parentStat{};
            if (::stat(parent.c_str(), &parentStat) != 0 && !MakeOne(parent, static_cast<uid_t>(-1),
                                                                     static_cast<gid_t>(-1), 0755, strError))
                return false;
        }
        // The folder is created as 0700, so it is closed to others until chmod gives it its final
        // mode. Because chmod sets the mode exactly, the umask has no effect on the result. EEXIST
        // is accepted when another process made the folder in between, and the stat that follows
        // confirms it.
        if (::mkdir(strPath.c_str(), 0700) != 0 && errno != EEXIST) {
            strError = strPath + ": " + std::strerror(errno);
            return false;
        }
        if (::stat(strPath.c_str(), &st) != 0) {
            strError = strPath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        strError = strPath + ": " + std::strerror(ENOTDIR);
        return false;
    }
    // Giving a folder to another user, or to a group the caller is not in, needs privileges. A
    // failure here ends the setup, and the folders made before it stay as they are.
    if (::chown(strPath.c_str(), owner, group) != 0) {
        strError = strPath + ": Besitzer oder Gruppe nicht änderbar: " + std::strerror(errno);
        return false;
    }
    // chown clears setgid for some; the mode is set after it.
    if (::chmod(strPath.c_str(), mode) != 0) {
        strError = strPath + ": Rechte nicht änderbar: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

mode_t ClassFolderMode(bool bGroup)
{
    // 02750: setgid makes new entries inherit the class group. The group may read and enter, and
    // others get nothing.
    return bGroup ? 02750 : 0755;
}

mode_t ClassSharedSubFolderMode(bool bGroup)
{
    // The sticky bit stops users from deleting or renaming each other's files. With a group,
    // setgid and group write (3770) limit this to the class; without one, 1777 opens the folder to
    // every user of the machine.
    return bGroup ? 03770 : 01777;
}

mode_t ClassTeacherFolderMode(bool bGroup)
{
    return bGroup ? 02750 : 0755;
}

bool SetUpClassFolder(const SClassFolderSetup& setup, std::string& strReport, std::string& strError)
{
    strReport.clear();
    strError.clear();
    // A relative path is refused, so the folder never depends on the caller's working directory.
    if (setup.m_strFolder.empty() || setup.m_strFolder.front() != '/') {
        strError = "Der Klassenordner muss als absoluter Pfad angegeben werden: " + setup.m_strFolder;
        return false;
    }
    // An empty group name means no group. gid stays -1, so chown keeps whatever group each folder
    // gets from the system.
    const bool bGroup = !setup.m_strGroup.empty();
    gid_t gid = static_cast<gid_t>(-1);
    if (bGroup) {
        const group* entry = ::getgrnam(setup.m_strGroup.c_str());
        if (!entry) {
            strError = "Die Gruppe " + setup.m_strGroup + " gibt es nicht. Legen Sie sie an (groupadd " +
                       setup.m_strGroup + ") und nehmen Sie die Schüler und die Lehrkraft auf (usermod -aG " +
                       setup.m_strGroup + " <Benutzer>).";
            return false;
        }
        gid = entry->gr_gid;
    }
    // With no teacher named, the teacher folder belongs to the running user, like the others.
    uid_t teacher = ::geteuid();
    if (!setup.m_strTeacher.empty()) {
        const passwd* entry = ::getpwnam(setup.m_strTeacher.c_str());
        if (!entry) {
            strError = "Das Benutzerkonto " + setup.m_strTeacher + " gibt es nicht.";
            return false;
        }
        teacher = entry->pw_uid;
    }
    const uid_t self = ::geteuid();
    // The class folder comes first, so each subfolder is created inside a folder that already has
    // its final owner and mode. Only the teacher folder may get a different owner.
    const struct
    {
        const char* pszSub;
        uid_t owner;
        mode_t mode;
    } folders[] = {
        {nullptr, self, ClassFolderMode(bGroup)},
        {"students", self, ClassSharedSubFolderMode(bGroup)},
        {"log", self, ClassSharedSubFolderMode(bGroup)},
        {"teacher", teacher, ClassTeacherFolderMode(bGroup)},
    };
    for (const auto& f : folders)
        if (!MakeOne(Joined(setup.m_strFolder, f.pszSub), f.owner, gid, f.mode, strError))
            return false;
    // The report is built only after every folder succeeded. It shows what stat finds, not what
    // was requested.
    std::ostringstream report;
    for (const auto& f : folders) {
        const std::string path = Joined(setup.m_strFolder, f.pszSub);
        struct stat st{};
        ::stat(path.c_str(), &st);
        report << "  " << ModeText(st.st_mode) << "  " << UserName(st.st_uid) << ":" << GroupName(st.st_gid) << "  "
               << path << "\n";
    }
    strReport = report.str();
    return true;
}

// Any missing group or teacher is written as a placeholder in angle brackets, so the text is still
// complete.
std::string ClassFolderAdvice(const SClassFolderSetup& setup)
{
    const std::string folder = Joined(setup.m_strFolder, nullptr);
    const bool bGroup = !setup.m_strGroup.empty();
    const std::string group = bGroup ? setup.m_strGroup : std::string("<Klassengruppe>");
    const std::string teacher = setup.m_strTeacher.empty() ? std::string("<Lehrkraft>") : setup.m_strTeacher;
    // The share name is the folder's last path component, for example "klasse" for "/srv/klasse".
    // For "/" that component is empty, so "tastino" is used.
    std::string share = folder.substr(folder.find_last_of('/') + 1);
    if (share.empty())
        share = "tastino";
    std::ostringstream out;
    out << "Nächste Schritte:\n"
           "  1. Das Lehrerpasswort setzen (als Administrator oder als "
        << teacher << "):\n"
        << "       tastino-klasse --lehrerpasswort " << folder << "\n"
        << "  2. Auf jedem Schülerrechner in /etc/tastino/datafolder.conf eintragen:\n"
        << "       DataFolder=" << folder << "\n"
        << "  3. Jeder Rechner braucht einen eigenen Rechnernamen (hostname); zwei Rechner mit\n"
           "     demselben Namen halten einander für denselben Rechner.\n"
        << (bGroup ? "  4. Schüler und Lehrkraft gehören zur Gruppe " + group +
                         " (usermod -aG " + group + " <Benutzer>).\n"
                   : std::string("  4. Ohne Gruppe darf jeder Benutzer dieses Rechners in students/ und log/ "
                                 "schreiben;\n     mit --gruppe nur die Klasse.\n"))
        << "\n"
           "Liegt der Ordner auf einem Server, müssen dort dieselben Rechte gelten; jeder\n"
           "Schüler und die Lehrkraft greifen mit ihrem eigenen Benutzerkonto zu, sonst kann der\n"
           "Server sie nicht auseinanderhalten.\n"
           "\n"
           "Samba-Server (smb.conf), der Ordner dort mit denselben Rechten eingerichtet:\n"
           "  ["
        << share << "]\n"
        << "     path = " << folder << "\n"
        << "     valid users = @" << group << " " << teacher << "\n"
        << "     read only = no\n"
           "     create mask = 0640\n"
           "     directory mask = 3770\n"
           "     force group = "
        << group << "\n"
        << "     inherit permissions = no\n"
           "  Samba beachtet das Sticky-Bit: ein Schüler kann die Dateien eines anderen weder\n"
           "  löschen noch ersetzen. Kein \"force user\" und kein Gastzugang.\n"
           "\n"
           "SMB-Client (/etc/fstab auf jedem Rechner), jeder Benutzer mit eigenen Anmeldedaten:\n"
           "  //server/"
        << share << "  " << folder
        << "  cifs  multiuser,sec=krb5,vers=3.1.1,nobrl,actimeo=1,_netdev  0 0\n"
           "  Mit multiuser greift jeder Benutzer mit seinen eigenen Anmeldedaten zu: Kerberos\n"
           "  (sec=krb5) oder, mit sec=ntlmssp und credentials=<Datei des Rechnerkontos>, nach\n"
           "  \"cifscreds add server\" bei der Anmeldung (pam_cifscreds). Ohne multiuser gelten für\n"
           "  alle Benutzer die Rechte des einen Kontos, mit dem eingebunden wurde.\n"
           "\n"
           "NFS-Server (/etc/exports):\n"
           "  "
        << folder
        << "  <Netz der Schülerrechner>(rw,sync,root_squash,no_subtree_check)\n"
           "NFS-Client (/etc/fstab):\n"
           "  server:"
        << folder << "  " << folder
        << "  nfs  vers=4.2,sec=krb5,hard,lookupcache=positive,actimeo=3,_netdev  0 0\n"
           "  Alle Rechner brauchen dieselben Benutzer- und Gruppennummern (zentrale Anmeldung).\n"
           "  Mit sec=sys statt sec=krb5 glaubt der Server jedem Rechner, welcher Benutzer\n"
           "  zugreift: wer an einem Rechner root ist, kann dann jeden Schüler spielen.\n";
    return out.str();
}
