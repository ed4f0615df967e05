/*
 * Builds the wizard page where a student's log-in name, password and personal data are entered or
 * changed, together with the German country list the page offers. UpdateData copies between the
 * edits and the shared student record in both directions, converting through Windows-1250.
 * OnSetActive loads the record into the edits, OnBack saves it, and OnNext saves it and then
 * validates it with CheckUserData before choosing the next page. Country names pass through
 * ToRecordForm, so list items, stored values and lookups are compared in the same 8-bit form.
 * Deleting goes through the settable store and then jumps back to the log-in page.
 */
#include "app/ui/pages/PropPageUserLoginNew.h"

#include "data/UserLoginRules.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFrameSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A name as the record can hold it: characters Windows-1250 lacks lose their accents.
QString ToRecordForm(const QString& strName)
{
    QString strResult;
    for (const QChar ch : strName) {
        const QString strOne(ch);
        // Each character is tried alone. One the encoding takes is kept. One it lacks is split by
        // NFD into a base letter plus combining marks; the base letter is kept if it encodes,
        // otherwise the character is dropped.
        if (Cp1250FromQString(strOne, 0).empty()) {
            const QString strBase = strOne.normalized(QString::NormalizationForm_D);
            if (!strBase.isEmpty() && !Cp1250FromQString(strBase.left(1), 0).empty())
                strResult += strBase.left(1);
            continue;
        }
        strResult += ch;
    }
    // The final round trip through the 8-bit encoding returns exactly what the record would read
    // back after storing the name.
    return QStringFromCp1250(Cp1250FromQString(strResult));
}

// These territories stand for groups or regions rather than one country. Both country lookups skip
// them, so they never appear in the list or match a stored name.
bool IsRegion(QLocale::Territory territory)
{
    switch (territory) {
    case QLocale::AnyTerritory:
    case QLocale::World:
    case QLocale::Europe:
    case QLocale::EuropeanUnion:
    case QLocale::LatinAmerica:
    case QLocale::OutlyingOceania:
        return true;
    default:
        return false;
    }
}

struct SCountryName
{
    const char* pszCode;
    const char* pszGerman;
};

// Pairs of territory code and German name, searched by GermanTerritoryName; a code absent here
// falls back to Qt's own name.
constexpr SCountryName kGermanCountryNames[] = {
#include "app/ui/pages/CountryNamesGerman.inc"
};

// The German name of a territory (its English name where the table lacks it).
QString GermanTerritoryName(QLocale::Territory territory)
{
    // A linear search by code: the first matching entry wins, so a later entry with the same code
    // is never used.
    const QByteArray code = QLocale::territoryToCode(territory).toLatin1();
    for (const SCountryName& entry : kGermanCountryNames)
        if (code == entry.pszCode)
            return QString::fromUtf8(entry.pszGerman);
    return QLocale::territoryToString(territory);
}

} // namespace

QString CPropPageUserLoginNew::GermanCountryName(const QString& strName)
{
    // Walks every territory Qt defines and compares both sides in record form, ignoring case, so a
    // stored name whose accents were lost still matches. Example: a stored name equal to Qt's name
    // of a territory, in any case, returns that territory's German name in record form.
    for (int n = QLocale::AnyTerritory + 1; n <= QLocale::LastTerritory; ++n) {
        const auto territory = static_cast<QLocale::Territory>(n);
        if (!IsRegion(territory) &&
            ToRecordForm(QLocale::territoryToString(territory)).compare(strName, Qt::CaseInsensitive) == 0)
            return ToRecordForm(GermanTerritoryName(territory));
    }
    // With no match, including an empty name, the name comes back as given, and SelectCountry
    // looks it up directly.
    return strName;
}

QStringList CPropPageUserLoginNew::CountryNames()
{
    // The list is cached after the first call that produces names; if none are produced, it is
    // rebuilt on every call.
    static QStringList s_arrNames;
    if (!s_arrNames.isEmpty())
        return s_arrNames;
    // Many locales share one territory, so the same name arrives repeatedly, and the containment
    // check below removes the repeats.
    const QList<QLocale> arrLocales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QStringList arrNames;
    for (const QLocale& locale : arrLocales) {
        if (IsRegion(locale.territory()))
            continue;
        const QString strName = ToRecordForm(GermanTerritoryName(locale.territory()));
        // A territory whose name vanishes entirely in record form is left out rather than listed
        // as an empty item.
        if (strName.isEmpty())
            continue;
        // Each name once. (A name that only begins another one, "Niger" and "Nigeria", is a
        // country of its own.)
        if (!arrNames.contains(strName, Qt::CaseInsensitive))
            arrNames.append(strName);
    }
    // In German alphabetical order: Ä with A, Ö with O (accents count only between equal letters).
    auto sortKey = [](const QString& strName) {
        // NFD splits Ö into O plus a combining mark, and dropping the marks gives the key. So
        // Österreich sorts as Osterreich, after Oman and before Pakistan.
        QString strKey;
        for (const QChar ch : strName.normalized(QString::NormalizationForm_D))
            if (ch.category() != QChar::Mark_NonSpacing)
                strKey += ch;
        return strKey;
    };
    std::sort(arrNames.begin(), arrNames.end(), [&](const QString& a, const QString& b) {
        const int n = sortKey(a).compare(sortKey(b), Qt::CaseInsensitive);
        // Names with equal keys, which differ only in accents or case, fall back to QString's
        // code-unit order, giving the sort a strict order.
        return n != 0 ? n < 0 : a < b;
    });
    s_arrNames = arrNames;
    return s_arrNames;
}

CPropPageUserLoginNew::CPropPageUserLoginNew(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads,
                                             const QImage* pHeaderPicture, unsigned nTitleId,
                                             const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_record(record)
    , m_arrHeads(arrHeads)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto makeEdit = [this](const char* pszName) {
        auto* pEdit = new QLineEdit(Body());
        pEdit->setObjectName(QString::fromLatin1(pszName));
        return pEdit;
    };
    // Two columns with equal stretch: the required fields on the left, with the delete button
    // pushed to the bottom by the stretch, and the optional fields on the right.
    auto* pLayout = new QHBoxLayout(Body());
    pLayout->setContentsMargins(16, 12, 16, 8);

    auto* pRequired = new QGroupBox(QStringLiteral("Pflichtfelder"), Body());
    auto* pRequiredForm = new QFormLayout(pRequired);
    pRequiredForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_pEditUserName = makeEdit("editUserName");
    m_pCheckNoPassword = new QCheckBox(QStringLiteral("Kein Passwort benutzen"), Body());
    m_pCheckNoPassword->setObjectName(QStringLiteral("checkNoPassword"));
    m_pEditPassword = makeEdit("editPassword");
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    m_pEditConfirmation = makeEdit("editConfirmation");
    m_pEditConfirmation->setEchoMode(QLineEdit::Password);
    pRequiredForm->addRow(QStringLiteral("Benutzername:"), m_pEditUserName);
    pRequiredForm->addRow(m_pCheckNoPassword);
    pRequiredForm->addRow(QStringLiteral("Passwort:"), m_pEditPassword);
    auto* pConfirmLabel = new QLabel(QStringLiteral("Geben Sie das Passwort erneut ein (zur Kontrolle):"), Body());
    pConfirmLabel->setWordWrap(true);
    pRequiredForm->addRow(pConfirmLabel, m_pEditConfirmation);
    m_pButtonDelete = new QPushButton(QStringLiteral("&Benutzer löschen"), Body());
    m_pButtonDelete->setObjectName(QStringLiteral("buttonDeleteUser"));
    auto* pLeft = new QVBoxLayout();
    pLeft->addWidget(pRequired);
    pLeft->addStretch(1);
    pLeft->addWidget(m_pButtonDelete, 0, Qt::AlignLeft);

    auto* pOptional = new QGroupBox(QStringLiteral("Keine Pflichtfelder"), Body());
    auto* pOptionalForm = new QFormLayout(pOptional);
    m_pEditFirstName = makeEdit("editFirstName");
    m_pEditMiddleName = makeEdit("editMiddleName");
    m_pEditLastName = makeEdit("editLastName");
    m_pEditEMail = makeEdit("editEMail");
    m_pEditDateOfBirth = makeEdit("editDateOfBirth");
    m_pEditCity = makeEdit("editCity");
    m_pComboCountry = new QComboBox(Body());
    m_pComboCountry->setObjectName(QStringLiteral("comboCountry"));
    m_pComboCountry->setMaxVisibleItems(20);
    m_pComboCountry->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pComboCountry->setMinimumContentsLength(16);
    pOptionalForm->addRow(QStringLiteral("Name:"), m_pEditFirstName);
    pOptionalForm->addRow(QStringLiteral("Zweiter Vorname:"), m_pEditMiddleName);
    pOptionalForm->addRow(QStringLiteral("Nachname:"), m_pEditLastName);
    pOptionalForm->addRow(QStringLiteral("E-Mail:"), m_pEditEMail);
    pOptionalForm->addRow(QStringLiteral("Geburtsdatum:"), m_pEditDateOfBirth);
    pOptionalForm->addRow(QStringLiteral("Stadt:"), m_pEditCity);
    pOptionalForm->addRow(QStringLiteral("Staat:"), m_pComboCountry);

    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(pOptional, 1);

    // textEdited and clicked fire only on user input, so the setText and setChecked calls in
    // UpdateData and OnChangeUserName do not loop back into these handlers.
    connect(m_pEditUserName, &QLineEdit::textEdited, this,
            [this](const QString& strText) { OnChangeUserName(strText); });
    connect(m_pCheckNoPassword, &QCheckBox::clicked, this, [this] { OnNoPassword(); });
    connect(m_pButtonDelete, &QPushButton::clicked, this, [this] { OnDeleteUser(); });
}

void CPropPageUserLoginNew::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    // SelectCountry searches these items, so the combo must be filled before UpdateData(false)
    // runs; until then no stored country can be selected.
    m_pComboCountry->addItems(CountryNames());
}

void CPropPageUserLoginNew::SelectCountry()
{
    // The stored country itself, else the first item that begins with it. A student who has
    // not given a country gets none (not the first of the list).
    // A record from the time the list was in English names its country in English.
    const QString strCountry = GermanCountryName(QStringFromCp1250(m_record.m_strCountry));
    // An empty stored country selects nothing rather than the first item.
    if (strCountry.isEmpty()) {
        m_pComboCountry->setCurrentIndex(-1);
        return;
    }
    const int nExact = m_pComboCountry->findText(strCountry, Qt::MatchFixedString);
    if (nExact >= 0) {
        m_pComboCountry->setCurrentIndex(nExact);
        return;
    }
    // As a prefix fallback, a stored value that only begins an item picks the first such item in
    // sorted order, ignoring case.
    for (int i = 0; i < m_pComboCountry->count(); ++i)
        if (m_pComboCountry->itemText(i).startsWith(strCountry, Qt::CaseInsensitive)) {
            m_pComboCountry->setCurrentIndex(i);
            return;
        }
    // When no item matches, nothing is selected, and UpdateData(true) then leaves the stored
    // country unchanged.
    m_pComboCountry->setCurrentIndex(-1);
}

void CPropPageUserLoginNew::OnSetActive()
{
    const bool bExisting = !m_record.m_bNewStudent;
    // An existing student's log-in name is shown but cannot be edited, and only an existing
    // student can be deleted.
    m_pEditUserName->setReadOnly(bExisting);
    m_pButtonDelete->setEnabled(bExisting);
    // Seeding the confirmation with the stored password lets an existing student pass the check in
    // OnNext without retyping it. An empty stored password makes the no-password box start
    // checked.
    m_strConfirmation = QStringFromCp1250(m_record.m_strPassword);
    m_bNoPassword = m_record.m_strPassword.empty();
    // The edits are filled before the base class activates the page.
    UpdateData(false);
    CtvkFramePage::OnSetActive();
    // A new student starts by typing the log-in name.
    if (!bExisting)
        m_pEditUserName->setFocus();
}

bool CPropPageUserLoginNew::UpdateData(bool bSave)
{
    struct SBinding
    {
        QLineEdit* pEdit;
        std::string* pField;
    };
    // Seven plain text fields map one-to-one onto record strings, so both directions below stay
    // symmetric. The password, the confirmation and the country need their own handling.
    const SBinding arrBindings[] = {
        {m_pEditUserName, &m_record.m_strUserName},   {m_pEditFirstName, &m_record.m_strFirstName},
        {m_pEditMiddleName, &m_record.m_strMiddleName}, {m_pEditLastName, &m_record.m_strLastName},
        {m_pEditEMail, &m_record.m_strEMail},         {m_pEditDateOfBirth, &m_record.m_strDateOfBirth},
        {m_pEditCity, &m_record.m_strCity},
    };
    if (bSave) {
        for (const SBinding& binding : arrBindings)
            *binding.pField = Cp1250FromQString(binding.pEdit->text());
        m_bNoPassword = m_pCheckNoPassword->isChecked();
        // With the box checked, the password becomes empty whatever the edit holds.
        const std::string strPassword = m_bNoPassword ? std::string() : Cp1250FromQString(m_pEditPassword->text());
        // SetPassword runs only when the value differs or the student is new, so saving an
        // unchanged password of an existing student does not call it again.
        if (strPassword != m_record.m_strPassword || m_record.m_bNewStudent)
            m_record.SetPassword(strPassword);
        m_strConfirmation = m_bNoPassword ? QString() : m_pEditConfirmation->text();
        // Only a selected item overwrites the country; at index -1 the record keeps what it had.
        if (m_pComboCountry->currentIndex() >= 0)
            m_record.m_strCountry = Cp1250FromQString(m_pComboCountry->currentText());
    } else {
        for (const SBinding& binding : arrBindings)
            binding.pEdit->setText(QStringFromCp1250(*binding.pField));
        m_pCheckNoPassword->setChecked(m_bNoPassword);
        // The password edit shows the stored password, and EnablePasswordEdits then follows the
        // checkbox state set just above.
        m_pEditPassword->setText(QStringFromCp1250(m_record.m_strPassword));
        m_pEditConfirmation->setText(m_strConfirmation);
        EnablePasswordEdits();
        SelectCountry();
    }
    // Never reports failure; the data are validated in OnNext through CheckUserData.
    return true;
}

void CPropPageUserLoginNew::EnablePasswordEdits()
{
    const bool bEnable = !m_pCheckNoPassword->isChecked();
    m_pEditPassword->setEnabled(bEnable);
    m_pEditConfirmation->setEnabled(bEnable);
}

void CPropPageUserLoginNew::OnChangeUserName(const QString& strText)
{
    // Removes every forbidden character wherever it appears. Pasting five characters of which two
    // are forbidden leaves three.
    QString strClean;
    for (const QChar ch : strText)
        if (!QString::fromLatin1(kForbiddenUserNameChars).contains(ch))
            strClean += ch;
    if (strClean == strText)
        return;
    // One warning per edit, however many characters were removed. Then the cleaned text replaces
    // the field and the cursor goes to its end.
    TvkMessageFormat(this, 204, QString::fromLatin1(kForbiddenUserNameChars), QMessageBox::Warning);
    m_pEditUserName->setText(strClean);
    m_pEditUserName->end(false);
}

void CPropPageUserLoginNew::OnNoPassword()
{
    EnablePasswordEdits();
    // Checking the box clears both edits, so no hidden password is saved later; unchecking only
    // re-enables them, still empty.
    if (m_pCheckNoPassword->isChecked()) {
        m_pEditPassword->clear();
        m_pEditConfirmation->clear();
    }
}

void CPropPageUserLoginNew::OnDeleteUser()
{
    // Any answer but Yes cancels the deletion.
    if (TvkMessage(this, 137, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The file name is recorded before DeleteStudent receives the record and the list of heads.
    m_arrDeletedFiles.push_back(m_record.m_strFileName);
    DeleteStudent(*m_pStore, m_record, m_arrHeads);
    // After deleting, the wizard returns to the log-in page; without a sheet the page stays where
    // it is.
    if (GetSheet())
        GetSheet()->SetActivePage(kPageUserLogin);
}

void CPropPageUserLoginNew::OnBack()
{
    // Saving first keeps the edits in the record when the student comes back to this page.
    UpdateData(true);
    CtvkFramePage::OnBack();
}

void CPropPageUserLoginNew::OnNext()
{
    UpdateData(true);
    // Any non-zero result is a message id: the page shows it and stays. For two of the ids, focus
    // also moves to the user name field.
    const uint32_t nMessage = CheckUserData(m_record, Cp1250FromQString(m_strConfirmation), m_arrHeads);
    if (nMessage != 0) {
        TvkMessage(this, nMessage, QMessageBox::Warning);
        if (nMessage == 207 || nMessage == 205)
            m_pEditUserName->setFocus();
        return;
    }
    // If there is no sheet, the data are saved and checked, but the page does not change.
    if (!GetSheet())
        return;
    if (m_record.m_bNewStudent) {
        // A new student always starts a new lesson series and goes to the lesson-type page for new
        // students.
        m_record.m_bNewLessonSeries = 1;
        GetSheet()->SetActivePage(kPageStartLessonTypeNew);
    } else {
        GetSheet()->SetActivePage(kPageStartLessonType);
    }
}
