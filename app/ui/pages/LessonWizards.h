#pragma once

#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class CtvkFrameSheet;
class CPropPageUserLogin;
class CPropPageUserLoginNew;
class CPropPageSelectLessonType;
class CPropPageSelectLessonTypeNew;
class CPropPageSelectLesson;
class CPropPageSelectTextFile;
class CPropPageSelectKeyboard;
class CPropPageSetLessonLimits;

// The wizards that lead to a lesson or a text file, each a CtvkFrameSheet "ttwizStart" in
// wizard mode with its pages in their order, header pictures, titles and help topics:
//   WizardStart         log-in, user data, lesson type (mode 0), new series, lesson choice,
//                       text file, keyboard, limits (pages 0 ... 7)
//   WizardLessonChange  lesson type (mode 3), new series, lesson choice, text file, keyboard,
//                       limits (pages 0 ... 5)
//   WizardLesson        the lesson choice alone (the working series is filled from the series
//                       in use first)
//   FileOpenText        text file, keyboard, limits
// The pages work on the record given (and the list of student heads, which the delete button
// shortens); the record's text-file flag is cleared. Give it a copy of the student in use: a
// cancelled wizard must leave that student as it was, and only the end of the wizard puts the
// copy back. The record, the heads and the sets must outlive the wizard. Run it with
// DoModal(), then read the results below.
class CDataStore;

class CLessonWizard
{
public:
    // pStore: the data folder's store the log-in pages read and delete records through (a store
    // of the real file system without one).
    static std::unique_ptr<CLessonWizard> CreateWizardStart(CDataUserInfo& record,
                                                            std::vector<CDataUserInfo>& arrHeads,
                                                            const std::vector<CDataConfigSet>& arrSets,
                                                            CDataStore* pStore = nullptr);
    static std::unique_ptr<CLessonWizard> CreateWizardLessonChange(CDataUserInfo& record,
                                                                   const std::vector<CDataConfigSet>& arrSets);
    static std::unique_ptr<CLessonWizard> CreateWizardLesson(CDataUserInfo& record);
    // pStudent (may be null) gives the text-file pages their start: the student's last text
    // file and keyboard set (TextFileStartOf).
    static std::unique_ptr<CLessonWizard> CreateFileOpenText(const std::vector<CDataConfigSet>& arrSets,
                                                             const CDataUserInfo* pStudent = nullptr);

    ~CLessonWizard();

    CtvkFrameSheet& Sheet() const { return *m_pSheet; }
    // Runs the sheet modally (through the modal host): QDialog::Accepted or Rejected.
    int DoModal();

    // Results.
    // The lesson-type choice: 0 a series, 1 a new series, 2 a text file (0 when the wizard has
    // no lesson-type page; a text-file wizard reads as 2).
    int LessonTypeChoice() const;
    // Whether the wizard ended with a text file: on the last of the text-file pages, whatever
    // the lesson-type page held when it was last left.
    bool IsTextFile() const;
    // The chosen lesson index (the working series' m_nSelectedLessonIndex).
    int SelectedLesson() const;
    // The end of a wizard that ended with a lesson, on the wizard's record: the lesson wizard
    // only sets the chosen lesson of the series in use, the others also add the series their
    // pages created (ApplyLessonIndex, ApplyLessonChoice).
    bool ApplyLessonChoiceTo(CDataUserInfo& record) const;
    // Whether the student of that file was deleted on the user-data page.
    bool DeletedStudent(const std::string& strFileName) const;
    // The text file, the set to type it with, and its limits (defaults when the pages were
    // not reached).
    QString TextFilePath() const;
    std::string KeyboardSetName() const;
    int SpeedLimit() const;
    int MinuteLimit() const;
    QString ErrorLimitText() const;

    // The pages (null when the wizard lacks them).
    CPropPageUserLogin* m_pUserLogin = nullptr;
    CPropPageUserLoginNew* m_pUserLoginNew = nullptr;
    CPropPageSelectLessonType* m_pLessonType = nullptr;
    CPropPageSelectLessonTypeNew* m_pLessonTypeNew = nullptr;
    CPropPageSelectLesson* m_pSelectLesson = nullptr;
    CPropPageSelectTextFile* m_pTextFile = nullptr;
    CPropPageSelectKeyboard* m_pKeyboard = nullptr;
    CPropPageSetLessonLimits* m_pLimits = nullptr;

private:
    explicit CLessonWizard(unsigned nCaptionId, CDataUserInfo* pRecord);
    void AddLessonPages(int nMode, const std::vector<CDataConfigSet>& arrSets);
    void AddTextFilePages(const std::vector<CDataConfigSet>& arrSets);

    std::unique_ptr<CtvkFrameSheet> m_pSheet;
    CDataUserInfo* m_pRecord = nullptr;
    const CDataUserInfo* m_pStudent = nullptr; // whose text-file start the pages show
};

// Where a student's text-file pages start: the file typed last (empty when none, or when its
// folder is gone) and the keyboard set (TextFileStartSet: the student's own set).
struct STextFileStart
{
    QString m_strPath;
    std::string m_strSetName;
};
STextFileStart TextFileStartOf(const CDataUserInfo& student, const std::vector<CDataConfigSet>& arrSets);
// Keeps the text file a student starts to type and its set for the next text-file wizard (in
// the program's settings, per student record).
void RememberTextFile(const CDataUserInfo& student, const QString& strPath, const std::string& strSetName);
