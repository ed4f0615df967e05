#pragma once

#include <QDialog>

class CDataStore;
class QLabel;
class QLineEdit;

// The teacher's password: set on first use (twice typed), asked before the overview opens,
// and changed from its menu (old one, then the new one twice).
class CDlgTeacherPassword : public QDialog
{
    Q_OBJECT
public:
    enum EMode
    {
        kFirstUse,
        kLogin,
        kChange
    };
    // The password is read and written through the store.
    CDlgTeacherPassword(EMode mode, CDataStore& store, QWidget* pParent = nullptr);

    // OK: checks what was typed; on success stores a new password (first use, change) and
    // accepts, else shows the message and stays open. Returns whether it accepted.
    bool TryAccept();

    QLineEdit* m_pOld = nullptr;     // the current password (login, change)
    QLineEdit* m_pNew = nullptr;     // the new one (first use, change)
    QLineEdit* m_pConfirm = nullptr; // the new one again

private:
    EMode m_mode;
    CDataStore& m_store;
};

// Message ids of the overview (its own texts, shown through the modal host).
inline constexpr unsigned kMsgWrongTeacherPassword = 4220;
inline constexpr unsigned kMsgTeacherPasswordTooShort = 4221;
inline constexpr unsigned kMsgTeacherPasswordMismatch = 4222;
inline constexpr unsigned kMsgTeacherPasswordNotStored = 4223;
inline constexpr unsigned kMsgExportFailed = 4224;
inline constexpr unsigned kMsgStudentUnreadable = 4225;
inline constexpr unsigned kMsgTeacherPasswordMissing = 4226;
inline constexpr unsigned kMsgTeacherPasswordUntrusted = 4227;

// Asks for the password before the overview opens (first use, where allowed: sets it). A missing
// or garbled password where students' records are at stake, or one in a place other users can
// write, is refused with a message that says how the administrator sets it. False when the
// overview is not to open.
bool TeacherLogin(CDataStore& store, QWidget* pParent);
