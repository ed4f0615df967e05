#pragma once

#include "classroom/ClassTable.h"

#include <QDialog>

#include <string>
#include <vector>

class CDataStore;
class QPushButton;
class QTableWidget;

// A record could not be moved aside.
inline constexpr unsigned kMsgSetAsideFailed = 4264;

// The records that carry one log-in name, side by side with what the file system tells of each
// (created, modified, owner, size) and what the record holds (full name, tries), so that the
// teacher can tell the student's own record from one planted beside it and move that one aside.
class CDlgSameName : public QDialog
{
    Q_OBJECT
public:
    CDlgSameName(CDataStore& store, const std::string& strFolder, std::vector<SClassRow> rows,
                 QWidget* pParent = nullptr);

    // Moves the record of table row nRow aside; true when it was moved.
    bool SetAside(int nRow);
    // A record was moved aside: the class must be read again.
    bool Changed() const { return m_bChanged; }

    QTableWidget* m_pFiles = nullptr;
    QPushButton* m_pAside = nullptr;

private:
    void Fill();

    CDataStore& m_store;
    std::string m_strFolder;
    std::vector<SClassRow> m_rows;
    bool m_bChanged = false;
};
