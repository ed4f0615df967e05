/*
 * Asks for, sets or changes the teacher password of the class overview, checking and storing it
 * through the data store. The mode chosen at construction decides which edits exist. Login has
 * only the password field, first use only the new one and its repeat, and change has all three.
 * TryAccept tests whichever fields are non-null, in the order old, repeat, length and store.
 * TeacherLogin decides before any dialog is shown whether the password file can be used at all. It
 * refuses an untrusted file, and a missing or garbled one where first use is not allowed, and
 * otherwise opens the dialog in login or first-use mode.
 */
#include "classroom/ui/DlgTeacherPassword.h"

#include "store/DataFolder.h"
#include "store/TeacherPassword.h"
#include "common/ui/ModalHost.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Echo is hidden; the object name lets each field be found by name.
QLineEdit* PasswordEdit(QWidget* pParent, const char* pszName)
{
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QString::fromLatin1(pszName));
    pEdit->setEchoMode(QLineEdit::Password);
    pEdit->setMinimumWidth(220);
    return pEdit;
}

} // namespace

CDlgTeacherPassword::CDlgTeacherPassword(EMode mode, CDataStore& store, QWidget* pParent)
    : QDialog(pParent), m_mode(mode), m_store(store)
{
    setObjectName(QStringLiteral("CDlgTeacherPassword"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pIntro = new QLabel(this);
    pIntro->setWordWrap(true);
    auto* pForm = new QFormLayout;
    // Only the title and intro text depend on the mode here; the fields are chosen below.
    switch (mode) {
    case kFirstUse:
        setWindowTitle(QStringLiteral("Lehrerpasswort festlegen"));
        pIntro->setText(QStringLiteral("Die Klassenübersicht wird zum ersten Mal geöffnet. Legen Sie das Passwort "
                                       "fest, mit dem sie künftig geöffnet wird (mindestens %1 Zeichen).")
                            .arg(kTeacherPasswordMinLength));
        break;
    case kLogin:
        setWindowTitle(QStringLiteral("Klassenübersicht"));
        pIntro->setText(QStringLiteral("Geben Sie das Lehrerpasswort ein."));
        break;
    case kChange:
        setWindowTitle(QStringLiteral("Lehrerpasswort ändern"));
        pIntro->setText(QStringLiteral("Geben Sie das bisherige und zweimal das neue Passwort ein."));
        break;
    }
    if (mode != kFirstUse) {
        m_pOld = PasswordEdit(this, "editOldPassword");
        // Login and change share this field; only its label differs.
        pForm->addRow(mode == kLogin ? QStringLiteral("&Passwort:") : QStringLiteral("&Bisheriges Passwort:"), m_pOld);
    }
    if (mode != kLogin) {
        m_pNew = PasswordEdit(this, "editNewPassword");
        m_pConfirm = PasswordEdit(this, "editConfirmPassword");
        pForm->addRow(QStringLiteral("&Neues Passwort:"), m_pNew);
        pForm->addRow(QStringLiteral("&Wiederholung:"), m_pConfirm);
    }
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK goes through TryAccept instead of straight to accept, so a failed check keeps the dialog
    // open with what was typed.
    connect(pButtons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pIntro);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

bool CDlgTeacherPassword::TryAccept()
{
    // A null m_pOld means first use, where there is no password to check yet.
    if (m_pOld && !CheckTeacherPassword(m_store, m_pOld->text().toStdString())) {
        TvkMessageBox(this, kMsgWrongTeacherPassword, QStringLiteral("Das Passwort ist falsch."),
                      QMessageBox::Warning);
        // Selecting the wrong entry lets the next attempt overwrite it in one go.
        m_pOld->selectAll();
        m_pOld->setFocus();
        return false;
    }
    // m_pNew and m_pConfirm are created together, so m_pConfirm is non-null whenever m_pNew is.
    if (m_pNew) {
        const std::string strNew = m_pNew->text().toStdString();
        // Compared before the length, so a typing slip shows as a mismatch and only the repeat is
        // cleared.
        if (m_pNew->text() != m_pConfirm->text()) {
            TvkMessageBox(this, kMsgTeacherPasswordMismatch,
                          QStringLiteral("Das Passwort wurde beim zweiten Mal anders geschrieben. Geben Sie es "
                                         "noch einmal in beide Felder ein."),
                          QMessageBox::Warning);
            m_pConfirm->clear();
            m_pNew->setFocus();
            return false;
        }
        // The length is that of the UTF-8 text, so a letter outside ASCII counts as two or more.
        if (strNew.size() < kTeacherPasswordMinLength) {
            TvkMessageBox(this, kMsgTeacherPasswordTooShort,
                          QStringLiteral("Das Passwort muss mindestens %1 Zeichen lang sein.")
                              .arg(kTeacherPasswordMinLength),
                          QMessageBox::Warning);
            m_pNew->setFocus();
            return false;
        }
        // On a storage failure the dialog stays open and shows the password file's path and the
        // store's message.
        if (const SStoreResult result = SetTeacherPassword(m_store, strNew); !result.Ok()) {
            TvkMessageBox(this, kMsgTeacherPasswordNotStored,
                          QStringLiteral("Das Passwort kann nicht gespeichert werden:\n%1\n\n%2")
                              .arg(QString::fromStdString(TeacherPasswordPath()),
                                   QString::fromStdString(result.StudentText())),
                          QMessageBox::Critical);
            return false;
        }
    }
    // In change mode the old password was checked before the new one was stored; in login mode
    // nothing is written.
    accept();
    return true;
}

bool TeacherLogin(CDataStore& store, QWidget* pParent)
{
    std::string strWhy;
    // strWhy receives the reason behind the state and is shown in the untrusted message.
    const ETeacherPasswordState state = TeacherPasswordState(store, &strWhy);
    const QString strPath = QString::fromStdString(TeacherPasswordPath());
    const QString strSet = QStringLiteral("Der Administrator setzt es mit dem Befehl\n\n"
                                          "    tastino-klasse --lehrerpasswort %1\n\n"
                                          "(siehe „man tastino-klasse“ und die Hilfe „Einrichtung im Klassenraum“).")
                               .arg(QString::fromStdString(GetDataFolder()));
    // An untrusted file is refused first, whatever it holds, and no dialog is opened.
    if (state == ETeacherPasswordState::kUntrusted) {
        TvkMessageBox(pParent, kMsgTeacherPasswordUntrusted,
                      QStringLiteral("Die Klassenübersicht wird nicht geöffnet: Die Datei mit dem Lehrerpasswort "
                                     "liegt an einer Stelle, an der auch andere Benutzer schreiben können, und wird "
                                     "darum nicht verwendet.\n\n%1\n\n%2\n\n%3")
                          .arg(strPath, QString::fromStdString(strWhy), strSet),
                      QMessageBox::Critical);
        return false;
    }
    // A missing or garbled password leads to first use only where TeacherPasswordFirstUseAllowed
    // permits it; otherwise the message tells how the administrator sets it.
    if (state != ETeacherPasswordState::kSet && !TeacherPasswordFirstUseAllowed(store)) {
        QString strText = QStringLiteral("Für diese Klasse ist kein Lehrerpasswort gesetzt: Die Datei %1 %2.\n\n"
                                         "Die Klassenübersicht wird erst geöffnet, wenn das Passwort gesetzt ist. %3")
                              .arg(strPath,
                                   state == ETeacherPasswordState::kGarbled ? QStringLiteral("ist beschädigt")
                                                                            : QStringLiteral("fehlt"),
                                   strSet);
        // Names the older password file when IgnoredOldTeacherPasswordPath returns one, so the
        // teacher sees why it is not used.
        if (const std::string strOld = IgnoredOldTeacherPasswordPath(); !strOld.empty())
            strText += QStringLiteral("\n\nDie Datei %1 einer früheren Version wird nicht mehr verwendet, weil "
                                      "jeder Schüler sie ändern kann.")
                           .arg(QString::fromStdString(strOld));
        TvkMessageBox(pParent, kMsgTeacherPasswordMissing, strText, QMessageBox::Critical);
        return false;
    }
    // Reached either with state kSet, giving login, or with first use allowed, giving first use;
    // change mode is never chosen here.
    CDlgTeacherPassword dlg(state == ETeacherPasswordState::kSet ? CDlgTeacherPassword::kLogin
                                                                 : CDlgTeacherPassword::kFirstUse,
                            store, pParent);
    // True only when TryAccept accepted; Cancel or closing the window gives false.
    return TvkExecDialog(&dlg, QStringLiteral("CDlgTeacherPassword")) == QDialog::Accepted;
}
