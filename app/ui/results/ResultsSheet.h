#pragma once

// The one entry of the result sheet. Nothing of the chart library shows here, so the sheet
// can be built (and loaded) apart from the rest of the tutor.

class CDataLessonParameters;
class CDataLessonResults;
class CDataMainFrame;
class CDataUserInfo;
class QWidget;

// What the result sheet shows. The pointers belong to the caller and must live while the
// sheet is open; pParams, pResults and pUser may be null (the pages then stay empty).
struct SResultsSheetInput
{
    const CDataMainFrame* m_pData = nullptr;
    const CDataLessonParameters* m_pParams = nullptr;
    const CDataLessonResults* m_pResults = nullptr;
    const CDataUserInfo* m_pUser = nullptr; // the student: name line, progress and export
    bool m_bTextFile = false;               // a text file's typing (no lesson number, no series)
    bool m_bTimeLimit = false;              // the typing has a time limit ("Zeitlimit:" is shown)
};

// Shows the tabbed sheet "ttwizResults" modally: the summary, the character speeds, the
// error characters, the fingers, the speed chart and the progress over the stored tries.
void ShowResultsSheet(QWidget* pParent, const SResultsSheetInput& input);
