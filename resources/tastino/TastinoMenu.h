#pragma once

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

// Command ids of menu 128 and accelerator table 128. Each action carries its id in the
// property "tvkCommandId" and an object name the frame and the application connect by.
enum ETastinoCommand : int
{
    ID_FILE_OPEN_TEXT = 130,          // "actionFileOpenText"
    ID_WIZARD_START = 32771,          // "actionWizardStart"
    ID_TYPING_PAUSE = 32774,          // "actionTypingPause", F5
    ID_TYPING_END = 32775,            // "actionTypingEnd", F3
    ID_ACCEL_F2 = 32776,              // "actionF2", F2, no handler
    ID_SETTINGS_SETTINGS = 32781,     // "actionSettings", F8
    ID_WIZARD_LESSON = 32783,         // "actionWizardLesson"
    ID_RESULTS = 32785,               // "actionResults", F10
    ID_WIZARD_LESSON_CHANGE = 32789,  // "actionWizardLessonChange"
    ID_PRACTICE_WEAKNESS = 32800,     // "actionPracticeWeakness"
    ID_VIEW_HELPING_HANDS = 32790,    // "actionShowHelpingHands", checkable
    ID_VIEW_HELPING_KEYBOARD = 32791, // "actionShowHelpingKeyboard", checkable
    ID_VIEW_STATISTICS = 32792,       // "actionShowStatistics", checkable
    ID_VIEW_STATUS_BAR = 59393,       // "actionViewStatusBar", checkable
    ID_APP_ABOUT = 57664,             // "actionAppAbout"
    ID_APP_EXIT = 57665,              // "actionAppExit"
    ID_HELP_FINDER = 57670,           // "actionHelp", F1
};

// Builds the tutor's menu bar with every command of menu 128. The accelerator F2, which
// has no menu item, is added to pShortcutOwner (the frame) when given. Check marks start
// off; the owner sets them from the student's settings.
QMenuBar* CreateTastinoMenuBar(QWidget* pParent, QWidget* pShortcutOwner = nullptr);

// The action of a command in a menu bar built above (or a widget holding it); null if none.
QAction* FindTastinoAction(QWidget* pOwner, int nCommandId);
