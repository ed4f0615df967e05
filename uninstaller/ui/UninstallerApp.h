#pragma once

#include <QDialog>
#include <QString>

struct SSetupPlatform;

// The question before anything is removed (dialog 103): "JA" accepts, "NEIN" rejects.
class CDlgUnInstallQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgUnInstallQuestion(const QString& strText, QWidget* pParent = nullptr);
};

// The uninstaller's run: reads its configuration, asks, removes or says nothing was
// removed. Messages and the question go through the modal host. Returns the exit code.
int RunUninstallerSequence(SSetupPlatform& platform);

// main() of tvkUnInstall.
int RunUninstaller(int argc, char** argv);
