#pragma once

// The one entry of the result sheet. Nothing of the chart library shows here: the sheet is a
// module (libtastino_results.so beside the executable) that the tutor loads when the sheet is
// first shown, so Qt Charts costs nothing before.

#include "platform/RuntimeModule.h"

#include <string>

class CDataLessonParameters;
class CDataLessonResults;
class CDataMainFrame;
class CDataUserInfo;
class CTypingKeyboard;
class QWidget;
struct SKeyboardInfo;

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
    const SKeyboardInfo* m_pKeyboard = nullptr; // the typing's keyboard (the "Tastatur" page)
    bool m_bNumeric = false;                // a numeric-keypad typing: the page shows the keypad
    const CTypingKeyboard* m_pTypingKeyboard = nullptr; // the keyboard of the typing: fingers of Shift and AltGr
};

// Shows the tabbed sheet "ttwizResults" modally: the summary, the character speeds, the
// error characters, the fingers, the speed chart, the progress over the stored tries and the
// keyboard coloured by the weakness of every key.
// Loads the module on the first call; when it is missing or cannot be loaded, logs why and
// tells the student in a message box (kResultsModuleMissingText) instead.
void ShowResultsSheet(QWidget* pParent, const SResultsSheetInput& input);

// The sheet itself (in the module, or linked into a program that carries the pages).
void RunResultsSheet(QWidget* pParent, const SResultsSheetInput& input);

// The module's entry points, looked up by name. Its tag (STastinoModuleAbi ()) is read first:
// the version of this interface and the size of SResultsSheetInput, which crosses it (raise
// kResultsModuleAbiVersion when the meaning of a field or of the entry changes). Then its
// program version must be the tutor's, since the pages use the tutor's own classes. Only then
// is the sheet's entry called.
using ResultsSheetEntry = void (*)(QWidget* pParent, const SResultsSheetInput* pInput);
using ResultsModuleVersion = const char* (*)();
inline constexpr const char* kResultsModuleAbiName = "TastinoResultsModuleAbi";
inline constexpr const char* kResultsSheetEntryName = "TastinoShowResultsSheet";
inline constexpr const char* kResultsModuleVersionName = "TastinoResultsModuleVersion";
inline constexpr uint32_t kResultsModuleAbiVersion = 1;
inline constexpr STastinoModuleAbi kResultsModuleAbi = {kResultsModuleAbiVersion,
                                                        uint32_t(sizeof(SResultsSheetInput))};

// What the student reads when the module cannot be loaded.
inline constexpr const char* kResultsModuleMissingText =
    "Die Auswertung kann nicht angezeigt werden: Die Programmdatei „%1“ fehlt oder lässt "
    "sich nicht laden.\n\nAlles andere in Tastino funktioniert weiter. Installieren Sie "
    "Tastino neu, um die Auswertung wieder zu sehen.";

// A program that links the pages itself (the tests) hands the sheet over here; the module is
// then not loaded. Null returns to the module.
void SetLinkedResultsSheet(ResultsSheetEntry pEntry);

// Where the module is looked for: its file name in the modules' folder, beside the executable
// (platform/RuntimeModule.h). A test may point it elsewhere (an empty path returns to the default).
std::string ResultsModulePath();
void SetResultsModulePath(const std::string& strPath);
