#pragma once

#include "installer/CopyEngine.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class IFileVersionReader;
class IDelayedFileOps;

// The frame every installer page shares: the caption, the picture on the left (when
// the package has all four) and the question before a Cancel.
class CInstallPage : public QDialog
{
    Q_OBJECT
public:
    CInstallPage(const QString& strTitle, const QImage& picture, QWidget* pParent = nullptr);

    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Cancel, Escape and the close box: message 102, Yes closes the page.
    void reject() override;

protected:
    // Where the page puts its controls (right of the picture).
    QVBoxLayout* Content() const { return m_pContent; }
    // OK and Cancel with their texts; an empty Cancel text leaves it out.
    void AddButtons(const QString& strOk, const QString& strCancel);
    // Whether Cancel asks first (every page but the last).
    bool m_bAskOnCancel = true;
    // Closes with Cancel without asking.
    void CloseCancelled() { QDialog::reject(); }

private:
    QVBoxLayout* m_pContent = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// Welcome page (130).
class CDlgWelcome : public CInstallPage
{
    Q_OBJECT
public:
    CDlgWelcome(const QString& strTitle, const QImage& picture, const QString& strText,
                QWidget* pParent = nullptr);
};

// Licence agreement (131).
class CDlgLicence : public CInstallPage
{
    Q_OBJECT
public:
    CDlgLicence(const QString& strTitle, const QImage& picture, const QString& strText,
                QWidget* pParent = nullptr);
};

// The user's name (129), at most 25 characters.
class CDlgName : public CInstallPage
{
    Q_OBJECT
public:
    CDlgName(const QString& strTitle, const QImage& picture, QWidget* pParent = nullptr);
    QString Name() const;
    static constexpr int kMaxNameLength = 25;

private:
    QLineEdit* m_pName = nullptr;
};

// The installation folder (132) with the folder tree.
class CDlgFolder : public CInstallPage
{
    Q_OBJECT
public:
    CDlgFolder(const QString& strTitle, const QString& strBaseFolder, const QString& strNewFolder,
               QWidget* pParent = nullptr);
    // The result once accepted: the chosen folder with a separator at its end.
    QString InstallFolder() const { return m_strInstallFolder; }
    QString ChosenFolder() const;
    QString CurrentFolder() const { return m_strCurrentFolder; }
    // Selects a folder in the tree as the pre-selection does; false when a part is missing.
    bool SelectFolder(const QString& strFolder);

    void accept() override;

private:
    void FillItem(QTreeWidgetItem* pItem);
    void OnSelectionChanged();
    void UpdateChosen();

    QLineEdit* m_pChosen = nullptr;
    QLineEdit* m_pNewFolder = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QString m_strCurrentFolder;
    QString m_strInstallFolder;
};

class CCopyPageBridge;

// The copying page (133): runs the copy engine on a worker thread.
class CDlgCopy : public CInstallPage
{
    Q_OBJECT
public:
    CDlgCopy(const QString& strTitle, const SCopyJob& job, IFileVersionReader& versions,
             IDelayedFileOps& delayed, QWidget* pParent = nullptr);
    ~CDlgCopy() override;

    void reject() override;

    bool WorkerRunning() const { return m_thread.joinable() && !m_bFinished; }
    ECopyResult Result() const { return m_result; }
    QListWidget* LogList() const { return m_pLog; }
    QProgressBar* FileBar() const { return m_pFileBar; }
    QProgressBar* TotalBar() const { return m_pTotalBar; }

    // Served on the page's thread for the worker.
    void AddLogLine(const QString& strLine);
    void SetFileProgress(int nPercent);
    void SetTotalProgress(int nPercent);

signals:
    void workerFinished();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void StartWorker();
    void OnWorkerFinished(ECopyResult result);
    void StopWorker();

    SCopyJob m_job;
    IFileVersionReader& m_versions;
    IDelayedFileOps& m_delayed;
    QListWidget* m_pLog = nullptr;
    QProgressBar* m_pFileBar = nullptr;
    QProgressBar* m_pTotalBar = nullptr;
    std::shared_ptr<CCopyPageBridge> m_pBridge;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    bool m_bStarted = false;
    bool m_bFinished = false;
    ECopyResult m_result = ECopyResult::Failed;
};

// The last page (134).
class CDlgFinal : public CInstallPage
{
    Q_OBJECT
public:
    CDlgFinal(const QString& strTitle, const QImage& picture, const QString& strText,
              bool bOfferStart, QWidget* pParent = nullptr);
    bool StartProgram() const;
    QCheckBox* StartCheck() const { return m_pStart; }

private:
    QCheckBox* m_pStart = nullptr;
};

// Shows a message of the setup programs through the modal host.
int SetupMessage(QWidget* pParent, uint32_t nId, const QString& strText, EMessageIcon icon,
                 int buttons = 0x00000400 /* QMessageBox::Ok */);
