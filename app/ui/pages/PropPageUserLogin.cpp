/*
 * The log-in page works in two modes. In mode 0 an existing user picks or types a name from the
 * heads in m_arrHeads and gives a password; in mode 1, "new user", the name and detail fields are
 * emptied and disabled. Choosing or typing a listed name shows that head's details and decides
 * whether the password field is editable. CheckLogin sends store, mode, heads, name and password
 * (as Cp1250) to CheckUserLogin, which fills m_record. A stale lease is resolved by asking the
 * student and retrying with take-over allowed. After an existing user's successful log-in,
 * conflict files kept beside the record are offered for merging. Next and "change data" both
 * require a successful CheckLogin.
 */
#include "app/ui/pages/PropPageUserLogin.h"

#include "common/Log.h"
#include "common/ui/ModalHost.h"
#include "data/ConflictMerge.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "data/UserLoginRules.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFrameSheet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

CPropPageUserLogin::CPropPageUserLogin(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads,
                                       const QImage* pHeaderPicture, unsigned nTitleId,
                                       const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_record(record)
    , m_arrHeads(arrHeads)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(24, 16, 24, 8);

    m_pRadioExisting = new QRadioButton(QStringLiteral("Existierenden Benutzer anmelden."), Body());
    m_pRadioExisting->setObjectName(QStringLiteral("radioExisting"));
    pLayout->addWidget(m_pRadioExisting);

    auto* pGrid = new QGridLayout();
    pGrid->setContentsMargins(24, 4, 0, 4);
    m_pComboName = new QComboBox(Body());
    m_pComboName->setObjectName(QStringLiteral("comboUserName"));
    // The combo is editable so a name can be typed. NoInsert keeps typed text from becoming an
    // item, and removing the completer leaves the matching to OnEditchangeUserName.
    m_pComboName->setEditable(true);
    m_pComboName->setInsertPolicy(QComboBox::NoInsert);
    m_pComboName->setCompleter(nullptr);
    m_pComboName->setMinimumWidth(220);
    m_pEditPassword = new QLineEdit(Body());
    m_pEditPassword->setObjectName(QStringLiteral("editPassword"));
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    pGrid->addWidget(new QLabel(QStringLiteral("Benutzername:"), Body()), 0, 0);
    pGrid->addWidget(m_pComboName, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("Passwort:"), Body()), 1, 0);
    pGrid->addWidget(m_pEditPassword, 1, 1);
    pGrid->setColumnStretch(1, 1);
    pLayout->addLayout(pGrid);

    auto* pDetails = new QGroupBox(QStringLiteral("Ausführliche Informationen:"), Body());
    auto* pDetailsLayout = new QVBoxLayout(pDetails);
    auto makeLine = [&](const char* pszName) {
        auto* pEdit = new QLineEdit(pDetails);
        pEdit->setObjectName(QString::fromLatin1(pszName));
        pEdit->setReadOnly(true);
        pEdit->setFrame(false);
        pDetailsLayout->addWidget(pEdit);
        return pEdit;
    };
    m_pEditFullName = makeLine("editFullName");
    m_pEditDateOfBirth = makeLine("editDateOfBirth");
    m_pEditLastLogin = makeLine("editLastLogin");
    m_pButtonChange = new QPushButton(QStringLiteral("&Benutzerdaten ändern"), pDetails);
    m_pButtonChange->setObjectName(QStringLiteral("buttonChangeUserData"));
    auto* pButtonRow = new QHBoxLayout();
    pButtonRow->addStretch(1);
    pButtonRow->addWidget(m_pButtonChange);
    pDetailsLayout->addLayout(pButtonRow);
    auto* pIndent = new QHBoxLayout();
    pIndent->setContentsMargins(24, 0, 0, 0);
    pIndent->addWidget(pDetails);
    pLayout->addLayout(pIndent);

    pLayout->addSpacing(8);
    m_pRadioNew = new QRadioButton(QStringLiteral("Neuen Benutzer registrieren."), Body());
    m_pRadioNew->setObjectName(QStringLiteral("radioNew"));
    pLayout->addWidget(m_pRadioNew);
    pLayout->addStretch(1);

    connect(m_pRadioExisting, &QRadioButton::clicked, this, [this] { OnRadio(0); });
    connect(m_pRadioNew, &QRadioButton::clicked, this, [this] { OnRadio(1); });
    // activated and textEdited fire only on user actions, so the setCurrentIndex and setEditText
    // calls made by this page never re-enter these handlers.
    connect(m_pComboName, &QComboBox::activated, this, [this] { OnSelchangeUserName(); });
    connect(m_pComboName->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& strText) { OnEditchangeUserName(strText); });
    connect(m_pButtonChange, &QPushButton::clicked, this, [this] { OnChangeUserData(); });
}

void CPropPageUserLogin::OnSetActive()
{
    // In mode 0 with no heads, the page switches to mode 1 and disables the existing-user radio.
    // In mode 1 the radio keeps whatever enabled state it had.
    if (m_nMode == 0) {
        m_pRadioExisting->setEnabled(true);
        if (m_arrHeads.empty()) {
            m_nMode = 1;
            m_pRadioExisting->setEnabled(false);
        }
    }
    m_pRadioExisting->setChecked(m_nMode == 0);
    m_pRadioNew->setChecked(m_nMode == 1);

    if (m_nMode == 0) {
        // The combo is sorted by name, as a sorted list box would be; item data: head index.
        std::vector<int> arrOrder;
        for (size_t i = 0; i < m_arrHeads.size(); ++i)
            arrOrder.push_back(static_cast<int>(i));
        // Names are compared after conversion from Cp1250, ignoring case; the stable sort keeps
        // head order for equal names.
        std::stable_sort(arrOrder.begin(), arrOrder.end(), [this](int a, int b) {
            return QStringFromCp1250(m_arrHeads[a].m_strUserName)
                       .compare(QStringFromCp1250(m_arrHeads[b].m_strUserName), Qt::CaseInsensitive) < 0;
        });
        m_pComboName->clear();
        for (int nHead : arrOrder) {
            const int nCount = m_pComboName->count();
            m_pComboName->addItem(QStringFromCp1250(m_arrHeads[nHead].m_strUserName), nHead);
            if (m_pComboName->count() != nCount + 1)
                WriteToAppLog(1, kLogTypingTutorial, "CPropPageUserLogin::OnSetActive AddString failed");
        }
        // The head FindLastSavedStudent returns is preselected when it has an item. Otherwise the
        // first item is used, or none when the list is empty.
        const int nBest = FindLastSavedStudent(m_arrHeads);
        int nItem = nBest >= 0 ? m_pComboName->findData(nBest) : -1;
        if (nItem < 0 && m_pComboName->count() > 0)
            nItem = 0;
        m_pComboName->setCurrentIndex(nItem);
        m_pComboName->setEnabled(true);
        // This is called directly because setCurrentIndex emits no activated signal, and the
        // details must match the preselected name.
        OnSelchangeUserName();
    } else {
        // In new-user mode, name, password and details are emptied, and editing and "change data"
        // are disabled.
        m_pComboName->setCurrentIndex(-1);
        m_pComboName->setEditText(QString());
        m_pEditPassword->clear();
        ClearDetails();
        m_pEditPassword->setReadOnly(true);
        m_pButtonChange->setEnabled(false);
        m_pComboName->setEnabled(false);
    }
    CtvkFramePage::OnSetActive();
}

bool CPropPageUserLogin::UpdateData(bool bSave)
{
    if (bSave) {
        m_nMode = m_pRadioNew->isChecked() ? 1 : 0;
        // Because the combo is editable, currentText is whatever the student typed, even a name
        // with no matching item.
        m_strName = m_pComboName->currentText();
        m_strPassword = m_pEditPassword->text();
    } else {
        m_pRadioExisting->setChecked(m_nMode == 0);
        m_pRadioNew->setChecked(m_nMode == 1);
        m_pComboName->setEditText(m_strName);
        m_pEditPassword->setText(m_strPassword);
    }
    return true;
}

void CPropPageUserLogin::ClearDetails()
{
    m_pEditFullName->clear();
    m_pEditDateOfBirth->clear();
    m_pEditLastLogin->clear();
}

void CPropPageUserLogin::ShowDetails(int nHead)
{
    // The caller must pass a valid index; OnSelchangeUserName checks the range before calling.
    const CDataUserInfo& head = m_arrHeads[static_cast<size_t>(nHead)];
    m_pEditFullName->setText(QStringFromCp1250(JoinFullName(head)));
    // The birth date line stays empty when the head has no date; otherwise it is string 129 filled
    // with the date.
    m_pEditDateOfBirth->setText(head.m_strDateOfBirth.empty()
                                    ? QString()
                                    : TvkStringFormat(129, QStringFromCp1250(head.m_strDateOfBirth)));
    m_pEditLastLogin->setText(
        TvkStringFormat(208, QString::fromStdString(head.LastLogin().Format("%d.%m.%Y %H:%M:%S"))));
    m_pEditFullName->setCursorPosition(0);
    m_pButtonChange->setEnabled(true);
    // The password can only be typed for heads that have one; for the others it is cleared and
    // locked.
    if (head.HasPassword()) {
        m_pEditPassword->setReadOnly(false);
    } else {
        m_pEditPassword->setReadOnly(true);
        m_pEditPassword->clear();
    }
}

void CPropPageUserLogin::OnSelchangeUserName()
{
    const int nItem = m_pComboName->currentIndex();
    const int nHead = nItem >= 0 ? m_pComboName->itemData(nItem).toInt() : -1;
    // Without a valid head, the name, password and details are cleared, and only an informational
    // log line is written.
    if (nItem < 0 || nHead < 0 || nHead >= static_cast<int>(m_arrHeads.size())) {
        m_pComboName->setEditText(QString());
        m_pEditPassword->clear();
        ClearDetails();
        m_pEditPassword->setReadOnly(true);
        m_pButtonChange->setEnabled(false);
        WriteToAppLog(0, kLogTypingTutorial, "CPropPageUserLogin::OnCbnSelchangeComboUsername - There is no user.");
        return;
    }
    ShowDetails(nHead);
}

void CPropPageUserLogin::OnEditchangeUserName(const QString& strText)
{
    int nItem = -1;
    // Only a full match ignoring case counts. For example, typing an item's whole name in other
    // letter case selects that item, and the field takes the item's own spelling.
    for (int i = 0; i < m_pComboName->count(); ++i)
        if (m_pComboName->itemText(i).compare(strText, Qt::CaseInsensitive) == 0) {
            nItem = i;
            break;
        }
    if (nItem >= 0) {
        m_pComboName->setCurrentIndex(nItem);
        // The cursor moves to the end with no selection, so typing continues after the completed
        // name.
        m_pComboName->lineEdit()->end(false);
        OnSelchangeUserName();
        return;
    }
    // Text matching no item keeps what was typed but clears the details and locks password and
    // "change data".
    ClearDetails();
    m_pEditPassword->setReadOnly(true);
    m_pButtonChange->setEnabled(false);
}

void CPropPageUserLogin::OnRadio(int nMode)
{
    // The page is rebuilt through OnSetActive so every control follows the new mode.
    m_nMode = nMode;
    OnSetActive();
}

bool CPropPageUserLogin::CheckLogin()
{
    UpdateData(true);
    // CheckUserLogin fills the holder with the lease facts (host, since, stale-from, process
    // ended) that the messages below quote.
    SStudentLeaseHolder holder;
    uint32_t nMessage = CheckUserLogin(*m_pStore, m_nMode, m_arrHeads, Cp1250FromQString(m_strName),
                                       Cp1250FromQString(m_strPassword), m_record, false, &holder);
    auto leaseText = [&](uint32_t nId) {
        const std::time_t tNow = std::time(nullptr);
        // A lease with no host name is shown as "?".
        const QString strHost = holder.m_strHost.empty() ? QStringLiteral("?") : QString::fromStdString(holder.m_strHost);
        QString strText = TvkString(nId).arg(
            m_strName, QString::fromStdString(FormatLeaseSince(holder.m_tSince, tNow)), strHost);
        // The refusal says from when the log-in can be taken over here (the minute rounded up).
        if (nId == kMessageLoggedInElsewhere)
            strText = strText.arg(QString::fromStdString(FormatLeaseSince(holder.m_tStaleFrom + 59, tNow)));
        return strText;
    };
    // The question defaults to No, and any answer but Yes keeps the page. Yes repeats
    // CheckUserLogin with take-over allowed, and that second result goes through the switch below.
    if (nMessage == kMessageTakeOverStale) {
        // On this computer, with its program ended, that is the reason the question names.
        const uint32_t nQuestion = holder.m_bProcessEnded ? kMessageTakeOverEnded : nMessage;
        if (TvkMessageBox(this, nQuestion, leaseText(nQuestion), QMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return false;
        nMessage = CheckUserLogin(*m_pStore, m_nMode, m_arrHeads, Cp1250FromQString(m_strName),
                                  Cp1250FromQString(m_strPassword), m_record, true, &holder);
    }
    switch (nMessage) {
    case 0:
        // Conflict merging is offered only after an existing user logs in, not after registration.
        if (m_nMode == 0)
            OfferConflictMerge();
        return true;
    case kMessageLoggedInElsewhere:
    case kMessageTakeOverStale:
        TvkMessageBox(this, nMessage, leaseText(nMessage), QMessageBox::Warning);
        return false;
    case kMessageNameNotUnique:
        TvkMessageBox(this, nMessage, TvkString(nMessage).arg(m_strName), QMessageBox::Warning);
        return false;
    // A 211 result puts the focus on the password with its text selected for retyping.
    case 211:
        TvkMessage(this, 211, QMessageBox::Warning);
        m_pEditPassword->setFocus();
        m_pEditPassword->selectAll();
        return false;
    // A 209 result goes to TvkSeriousError instead of an ordinary warning.
    case 209:
        TvkSeriousError(this, 209);
        return false;
    // Every other code is shown as a plain warning using its own string id.
    default:
        TvkMessage(this, nMessage, QMessageBox::Warning);
        return false;
    }
}

void CPropPageUserLogin::OfferConflictMerge()
{
    // The record is loaded whole and its lease held: what another computer kept beside it can
    // go in now. A file whose tries are all in the record already is moved aside without a question.
    for (const std::string& strFile : ConflictFilesOf(m_record.m_strFileName)) {
        CDataUserInfo kept;
        // A conflict file that fails to load is skipped, and the loop goes on with the next one.
        if (!kept.LoadDataFromPath(*m_pStore, GetDataFilePath("students", strFile)).Ok())
            continue; // the teacher sees it in the class overview
        const int nNew = CountConflictTries(m_record, kept).m_nAdded;
        SConflictName parts;
        ParseConflictFileName(strFile, parts);
        // The question appears only when the kept file adds tries. Its default is Yes, and No
        // leaves that file where it is.
        if (nNew > 0 && TvkMessageBox(this, kMessageMergeKeptTries,
                                      TvkString(kMessageMergeKeptTries)
                                          .arg(nNew)
                                          .arg(QStringFromCp1250(parts.m_strHost)),
                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes) != QMessageBox::Yes)
            continue;
        SMergeCount count;
        // A failed merge shows the result's student text. The remaining files are still processed.
        if (const SStoreResult result = MergeConflictFile(*m_pStore, m_record, strFile, count); !result.Ok())
            TvkMessageBox(this, kMessageMergeFailed,
                          TvkString(kMessageMergeFailed).arg(QString::fromStdString(result.StudentText())),
                          QMessageBox::Warning);
    }
}

void CPropPageUserLogin::OnNext()
{
    // A failed log-in or a missing sheet keeps the page. On success, mode 1 goes to the new-user
    // page and mode 0 to the lesson-type page.
    if (!CheckLogin() || !GetSheet())
        return;
    GetSheet()->SetActivePage(m_nMode == 1 ? kPageUserLoginNew : kPageStartLessonType);
}

void CPropPageUserLogin::OnChangeUserData()
{
    // Changing user data also requires a successful log-in, so an existing user's password is
    // checked before the data page opens.
    if (!CheckLogin() || !GetSheet())
        return;
    GetSheet()->SetActivePage(kPageUserLoginNew);
}
