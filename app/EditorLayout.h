#pragma once

#include "app/DataMainFrame.h"

#include <cstdint>
#include <functional>
#include <vector>

// Lays the text array out in lines for the editor: sets m_nLeft, m_nWidth, m_nCharType
// and m_nLineEnd of every character. fnWidth measures one character in the editor font;
// nSignWidth is the width of "A", which line breaks, tabs and spaces take; a line holds
// nAvailableWidth pixels. Lines break after the last space, tab or line break that fits,
// or, in a word longer than the line, before its first character that does not fit.
// Returns the number of lines. A first character that does not fit at all is logged
// ("CViewEditorTT::CreateTextArray wrong size of text array") and stays where it is.
int32_t CreateTextArray(std::vector<STextChar>& arrChars, const std::function<int32_t(char)>& fnWidth,
                        int32_t nSignWidth, int32_t nAvailableWidth);

// Index of the first character of the line that holds nIndex (0 for the first line).
int32_t LineStartOf(const std::vector<STextChar>& arrChars, int32_t nIndex);

// Number of the line that holds nIndex (an index at the end of the text belongs to the
// last line).
int32_t LineNumberOf(const std::vector<STextChar>& arrChars, int32_t nIndex);
