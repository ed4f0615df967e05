#pragma once

#include "installer/InstallConfig.h"

#include <QImage>
#include <QString>

struct SSetupPlatform;

// The installer's run from start to end: configuration, the pages, the copy, menu
// entries, registry and the last page. Every page and message goes through the modal
// host. The package folder is the program folder (GetProgramFolder).
class CInstallerApp
{
public:
    explicit CInstallerApp(SSetupPlatform& platform);

    // Runs the whole sequence; returns the exit code.
    int Run();

    const InstallConfig& Config() const { return m_config; }
    QString InstallFolder() const { return m_strInstallFolder; }

    // The four page pictures, only when all four load.
    static bool LoadPictures(const QString& strPackageFolder, QImage pictures[4]);

private:
    QString Title() const;

    SSetupPlatform& m_platform;
    InstallConfig m_config;
    QImage m_pictures[4]; // welcome, last, licence, name
    QString m_strInstallFolder;
};

// main() of tvkInstall.
int RunInstaller(int argc, char** argv);
