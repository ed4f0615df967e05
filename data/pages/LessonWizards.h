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
// shortens); the record's text-file flag is cleared. The record, the heads and the sets must
// outlive the wizard. Run it with DoModal(), then read the results below.
class CLessonWizard
{
public:
    static std::unique_ptr<CLessonWizard> CreateWizardStart(CDataUserInfo& record,
                                                            std::vector<CDataUserInfo>& arrHeads,
                                                            const std::vector<CDataConfigSet>& arrSets);
    static std::unique_ptr<CLessonWizard> CreateWizardLessonChange(CDataUserInfo& record,
                                                                   const std::vector<CDataConfigSet>& arrSets);
    static std::unique_ptr<CLessonWizard> CreateWizardLesson(CDataUserInfo& record);
    static std::unique_ptr<CLessonWizard> CreateFileOpenText(const std::vector<CDataConfigSet>& arrSets);

    ~CLessonWizard();

    CtvkFrameSheet& Sheet() const { return *m_pSheet; }
    // Runs the sheet modally (through the modal host): QDialog::Accepted or Rejected.
    int DoModal();

    // Results.
    // The lesson-type choice: 0 a series, 1 a new series, 2 a text file (0 when the wizard has
    // no lesson-type page; a text-file wizard reads as 2).
    int LessonTypeChoice() const;
    bool IsTextFile() const { return LessonTypeChoice() == 2; }
    // The chosen lesson index (the working series' m_nSelectedLessonIndex).
    int SelectedLesson() const;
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
};
