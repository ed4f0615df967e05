#pragma once

#include "data/DataUserInfo.h"

#include <QDialog>

class QTabWidget;
class QTableWidget;

// One student opened from the class table: the progress chart of the series in use (the page
// "Verlauf" of the result sheet), the per-character figures and the list of every try.
class CDlgStudent : public QDialog
{
    Q_OBJECT
public:
    CDlgStudent(const CDataUserInfo& user, QWidget* pParent = nullptr);

    QTabWidget* m_pTabs = nullptr;
    QTableWidget* m_pCharacters = nullptr;
    QTableWidget* m_pTries = nullptr;

private:
    CDataUserInfo m_user; // the page keeps a pointer to it
};
