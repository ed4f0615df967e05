#pragma once

#include "store/DataStore.h"
#include "data/DataUserInfo.h"
#include "wizard/tvkFramePage.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Second page of the start wizard: a new student enters the personal data, an existing one
// changes them or deletes the account. The edits are bound to the fields of the wizard's
// student record.
class CPropPageUserLoginNew : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageUserLoginNew(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads,
                          const QImage* pHeaderPicture, unsigned nTitleId, const QString& strHelpTopic,
                          QWidget* pParent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;
    void OnBack() override;

    bool m_bNoPassword = false;
    QString m_strConfirmation;

    QLineEdit* m_pEditUserName = nullptr;      // 1010
    QCheckBox* m_pCheckNoPassword = nullptr;   // 1078
    QLineEdit* m_pEditPassword = nullptr;      // 1001
    QLineEdit* m_pEditConfirmation = nullptr;  // 1002
    QLineEdit* m_pEditFirstName = nullptr;     // 1011
    QLineEdit* m_pEditMiddleName = nullptr;    // 1017
    QLineEdit* m_pEditLastName = nullptr;      // 1012
    QLineEdit* m_pEditEMail = nullptr;         // 1013
    QLineEdit* m_pEditDateOfBirth = nullptr;   // 1014
    QLineEdit* m_pEditCity = nullptr;          // 1015
    QComboBox* m_pComboCountry = nullptr;      // 1016
    QPushButton* m_pButtonDelete = nullptr;    // 1031

    // The file names of the students deleted on this page while the wizard ran.
    std::vector<std::string> m_arrDeletedFiles;

    // The English names of the territories of every locale Qt knows, each once, sorted, in
    // the 8-bit form the record stores.
    static QStringList CountryNames();
    // The list's name for a country stored under its English name (older records); other
    // names come back unchanged.
    static QString GermanCountryName(const QString& strName);

    // The data folder's store the page reads and deletes records through.
    void SetStore(CDataStore& store) { m_pStore = &store; }

private:
    void OnChangeUserName(const QString& strText);
    void OnNoPassword();
    void OnDeleteUser();
    void EnablePasswordEdits();
    void SelectCountry();

    CDataStore m_systemStore;
    CDataStore* m_pStore = &m_systemStore;
    CDataUserInfo& m_record;
    std::vector<CDataUserInfo>& m_arrHeads;
};
