#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The about box: the picture "tvk_2.jpg" from "image", the product name, "Version:" and
// the version, the legal notice and the maker's name from the build, and two links (web
// address, e-mail address) given by the caller.
class CtvkAboutDlg : public QDialog
{
    Q_OBJECT
public:
    CtvkAboutDlg(const QString& strWebAddress, const QString& strMailAddress, QWidget* pParent = nullptr);

    // Shows the box through the modal host ("CtvkAboutDlg").
    int DoModal();

    QLabel* m_pPicture = nullptr;  // 4007
    QLabel* m_pProduct = nullptr;  // 4006
    QLabel* m_pVersion = nullptr;  // 4004
    QLabel* m_pNotice = nullptr;   // 4005
    QLabel* m_pWebLink = nullptr;  // 4002
    QLabel* m_pMailLink = nullptr; // 4003
};
