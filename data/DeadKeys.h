#pragma once

#include <string>
#include <vector>

// The desktops differ in how a dead key gives its accent alone. Windows: the dead key and then
// Space. The X desktops (compose rules of Linux): Space after the acute gives an apostrophe and
// after the diaeresis a quotation mark, so there the acute and the diaeresis alone are their
// dead key twice; circumflex, grave and tilde take Space as on Windows.
enum class EDesktop { Windows, X11 };
inline constexpr EDesktop kThisDesktop =
#if defined(_WIN32)
    EDesktop::Windows;
#else
    EDesktop::X11;
#endif
// Rewrites the sequences "´ " and "¨ " (the accent alone) for the desktop: on X11 they become
// "´´" and "¨¨". Other sequences stay.
void AdaptSequencesToDesktop(std::vector<std::string>& arrSequences, const std::string& strSequenceChars,
                             EDesktop eDesktop);
