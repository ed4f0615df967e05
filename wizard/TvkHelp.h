#pragma once

#include <QString>

class QWidget;

// The tutor's help: HTML pages in the folder "help" of the program folder, shown by the
// tutor's own help window. A topic is written as the pages name it,
// "help_main.chm::/users.html#UserLogin"; "users.html#UserLogin" works as well.

struct SHelpTopic
{
    QString m_strFile;   // full path of the page
    QString m_strAnchor; // without '#', may be empty
};

SHelpTopic ResolveHelpTopic(const QString& strTopic);

// Shows the topic in the help window (created on first use, then reused and raised).
// When the page is missing: message 4010 with the page's path (error icon), false.
bool TvkShowHelp(QWidget* pParent, const QString& strTopic);

// The help window if one is open (tests).
QWidget* TvkHelpWindow();

// Help topics the frame and the dialogs open directly.
inline constexpr const char* kHelpMainFrame = "help_main.chm::/mainframe.html";
inline constexpr const char* kHelpTypingTheory = "help_main.chm::/typingtheory.html";
inline constexpr const char* kHelpPauseInfo = "help_main.chm::/dlgpauseinfo.html";
