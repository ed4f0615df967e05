#pragma once

// The whole tutor under test: a temporary program folder with copies of the built sets, a
// manual typing clock, a recording modal host and the application; helpers for the sheets the
// host catches and for keys as the keyboard sends them.

#include "app/ui/FrameTT.h"
#include "app/ui/TastinoApp.h"
#include "app/ui/ViewEditorTT.h"
#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "resources/tastino/TastinoImages.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One character as the keyboard sends it.
inline void SendChar(QWidget* pWidget, char ch)
{
    if (ch == '\n' || ch == '\r')
        QTest::keyClick(pWidget, Qt::Key_Return);
    else if (ch == '\t')
        QTest::keyClick(pWidget, Qt::Key_Tab);
    else if (ch == '\b')
        QTest::keyClick(pWidget, Qt::Key_Backspace);
    else
        QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown,
                            QString(QChar(static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(ch))))),
                            Qt::NoModifier);
}

// A sheet the modal host caught, prepared and shown.
inline CtvkFrameSheet* AsSheet(QDialog* pDialog)
{
    auto* pSheet = qobject_cast<CtvkFrameSheet*>(pDialog);
    pSheet->Prepare();
    pSheet->show();
    return pSheet;
}

template <class Page>
Page* PageOf(CtvkFrameSheet* pSheet, int nIndex)
{
    return qobject_cast<Page*>(pSheet->GetPage(nIndex));
}

// Answers a prepared start wizard as a new student who starts the first lesson of a new
// series; without a password when pszPassword is null.
inline int RegisterNewStudent(CtvkFrameSheet* pSheet, const QString& strName, const char* pszPassword = nullptr)
{
    PageOf<CPropPageUserLogin>(pSheet, 0)->m_pRadioNew->click();
    PageOf<CPropPageUserLogin>(pSheet, 0)->OnNext();
    auto* pData = PageOf<CPropPageUserLoginNew>(pSheet, 1);
    pData->m_pEditUserName->setText(strName);
    pData->m_pCheckNoPassword->setChecked(pszPassword == nullptr);
    if (pszPassword) {
        pData->m_pEditPassword->setText(QString::fromLatin1(pszPassword));
        pData->m_pEditConfirmation->setText(QString::fromLatin1(pszPassword));
    }
    pData->OnNext();
    PageOf<CPropPageSelectLessonTypeNew>(pSheet, 3)->OnNext();
    PageOf<CPropPageSelectLesson>(pSheet, 4)->OnNext();
    return pSheet->result();
}

// Base of the test classes that run the whole application. The program folder is strProgram
// below a temporary folder; the settings are kept beside it.
class CTutorTestCase : public QObject
{
protected:
    explicit CTutorTestCase(const QString& strProgram = QStringLiteral("program"))
        : m_strProgram(strProgram)
    {
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CRecordingModalHost> m_pHost;
    CManualTypingClock m_clock{1000000};
    std::unique_ptr<Ctest_formApp> m_pApp;

    QString Program() const { return m_dir.filePath(m_strProgram); }
    CFrameTT* Frame() const { return m_pApp->Frame(); }
    CViewEditorTT* Editor() const { return Frame()->m_pViewEditor; }
    CDataMainFrame& Data() const { return Frame()->m_cDataMainFrame; }

    // Copies the built configuration, picture, sound, metronome and help sets into the program
    // folder, adds its students' and log folders and makes it the program folder in use.
    void PrepareProgramFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        for (const char* sub : {"config", "image", "icons", "sound", "metronome", "help"})
            CopyTree(QStringLiteral(TASTINO_PROGRAM_DIR "/") + QLatin1String(sub),
                     Program() + QLatin1Char('/') + QLatin1String(sub));
        QDir(Program()).mkpath(QStringLiteral("students"));
        QDir(Program()).mkpath(QStringLiteral("log"));
        SetProgramFolder(Program().toStdString() + "/");
        TvkClearHeaderPictures();
    }
    // Ends the application and lets go of the host and the program folder.
    void CloseTutor()
    {
        m_pApp.reset();
        SetModalHost(nullptr);
        SetProgramFolder(std::string());
    }

private:
    QString m_strProgram;
};
