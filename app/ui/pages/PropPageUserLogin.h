#pragma once

#include "store/DataStore.h"
#include "data/DataUserInfo.h"
#include "wizard/tvkFramePage.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// First page of the start wizard: an existing student picks the name and types the
// password, or the student chooses to register. Works on the wizard's student record and the
// list of student heads (LoadArrayDataUserInfo).
class CPropPageUserLogin : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageUserLogin(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads,
                       const QImage* pHeaderPicture, unsigned nTitleId, const QString& strHelpTopic,
                       QWidget* pParent = nullptr);

    void OnSetActive() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;

    // 0 log in an existing student, 1 register a new one.
    int m_nMode = 0;
    QString m_strName;
    QString m_strPassword;

    QRadioButton* m_pRadioExisting = nullptr; // 1009
    QRadioButton* m_pRadioNew = nullptr;      // 1010
    QComboBox* m_pComboName = nullptr;        // 1007
    QLineEdit* m_pEditPassword = nullptr;     // 1001
    QLineEdit* m_pEditFullName = nullptr;     // 1025
    QLineEdit* m_pEditDateOfBirth = nullptr;  // 1026
    QLineEdit* m_pEditLastLogin = nullptr;    // 1027
    QPushButton* m_pButtonChange = nullptr;   // 1028

    // The data folder's store the page reads and deletes records through.
    void SetStore(CDataStore& store) { m_pStore = &store; }

private:
    void OnSelchangeUserName();
    void OnEditchangeUserName(const QString& strText);
    void OnRadio(int nMode);
    void OnChangeUserData();
    void ShowDetails(int nHead);
    void ClearDetails();
    bool CheckLogin();
    // Offers to merge the tries other computers kept beside the logged-in student's record.
    void OfferConflictMerge();

    CDataStore m_systemStore;
    CDataStore* m_pStore = &m_systemStore;
    CDataUserInfo& m_record;
    std::vector<CDataUserInfo>& m_arrHeads;
};
