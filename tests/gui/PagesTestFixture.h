/*
 * Init builds the folder in a fixed order. Settings are redirected into the temporary folder and
 * the program subfolders are made. Then the program path is set and the header pictures are
 * cleared. Next the shipped pictures and *.config_set_a files are copied, and the recording host
 * is installed before the sets are loaded into m_arrSets. The destructor removes the host and the
 * program path again, and the index lookups give a set's position in m_arrSets or -1.
 */
#pragma once

// A temporary program folder with the shipped configuration sets and pictures, a recording
// modal host, and small helpers for driving the lesson wizards.

#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"
#include "app/ui/pages/LessonWizards.h"
#include "resources/tastino/TastinoImages.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

class CPagesTestFolder
{
public:
    QTemporaryDir m_dir;
    CRecordingModalHost m_host;
    std::vector<CDataConfigSet> m_arrSets;

    QString Program() const { return m_dir.filePath(QStringLiteral("program")); }

    bool Init()
    {
        if (!m_dir.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        QDir root(m_dir.path());
        for (const char* sub : {"program/log", "program/students", "program/config", "program/text", "program/help"})
            root.mkpath(QString::fromLatin1(sub));
        // SetProgramFolder gets the path with a trailing slash.
        SetProgramFolder(Program().toStdString() + "/");
        TvkClearHeaderPictures();
        CopyProgramImages(Program());
        const QDir config(QStringLiteral(TASTINO_PROGRAM_DIR "/config"));
        for (const QString& name : config.entryList({QStringLiteral("*.config_set_a")}, QDir::Files))
            QFile::copy(config.filePath(name), Program() + QStringLiteral("/config/") + name);
        SetModalHost(&m_host);
        // Init fails when the temporary folder is unusable or when no configuration set loads.
        return LoadArrayDataConfigSet(m_arrSets) > 0;
    }
    ~CPagesTestFolder()
    {
        SetModalHost(nullptr);
        SetProgramFolder(std::string());
    }

    QString Log() const
    {
        QFile file(Program() + QStringLiteral("/log/application.log"));
        // A missing log reads as an empty string; the bytes are taken as Latin-1.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    int SetIndexByName(const char* pszName) const
    {
        for (size_t i = 0; i < m_arrSets.size(); ++i)
            if (m_arrSets[i].m_strName == pszName)
                return static_cast<int>(i);
        return -1;
    }
    int SetIndexBySourceText(const char* pszSourceText) const
    {
        for (size_t i = 0; i < m_arrSets.size(); ++i)
            if (m_arrSets[i].m_strSourceTextFileName == pszSourceText)
                return static_cast<int>(i);
        return -1;
    }
};

// Shows a wizard's sheet without running it modally.
inline void ShowWizard(CLessonWizard& wizard)
{
    // Prepare runs before show, the same order that AsSheet uses for caught sheets.
    wizard.Sheet().Prepare();
    wizard.Sheet().show();
}
