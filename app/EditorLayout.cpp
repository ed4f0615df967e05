/*
 * Lays characters out in lines by pixel width and answers which line an index lies on.
 * CreateTextArray walks the array once, keeping the running x and g, the last break opportunity of
 * the current line. When a character overflows, it either breaks just before that character or
 * moves the line end to g and lays out the characters after g again. LineStartOf and LineNumberOf
 * only read the m_nLineEnd flags it leaves.
 */
#include "app/EditorLayout.h"

#include "common/Log.h"

#include <algorithm>

namespace {
bool IsBreakChar(char ch)
{
    return ch == '\n' || ch == ' ' || ch == '\t';
}
} // namespace

int32_t CreateTextArray(std::vector<STextChar>& arr, const std::function<int32_t(char)>& fnWidth,
                        int32_t w, int32_t nAvailable)
{
    int32_t x = 0;
    size_t g = 0; // last break opportunity in the current line, 0 = none
    for (size_t i = 0; i < arr.size(); ++i) {
        STextChar& c = arr[i];
        // Every entry is reset before it is measured, so a second layout with another width starts
        // clean.
        c.m_nLineEnd = 0;
        c.m_nCharType = kCharOrdinary;
        c.m_nLeft = x;
        c.m_nWidth = fnWidth(c.m_chChar);
        if (c.m_chChar == '\n') {
            c.m_nCharType = kCharLineBreak;
            c.m_nLineEnd = 1;
            c.m_nWidth = w;
            x = 0;
        } else if (c.m_chChar == '\t') {
            c.m_nCharType = kCharTab;
            c.m_nWidth = w;
            x += w;
        } else if (c.m_chChar == ' ') {
            c.m_nCharType = kCharSpace;
            c.m_nWidth = w;
            x += w;
        } else {
            x += c.m_nWidth;
        }

        if (c.m_nLeft + c.m_nWidth > nAvailable) {
            if (i == 0) {
                WriteToAppLog(1, kLogTypingTutorial, "CViewEditorTT::CreateTextArray wrong size of text array");
            } else if (g == 0) {
                arr[i - 1].m_nLineEnd = 1;
                c.m_nLeft = 0;
                x = c.m_nCharType == kCharLineBreak ? 0 : c.m_nWidth;
            } else {
                // Rewrap from the break point: it ends the line, and the characters after it
                // restart at 0. One that still overflows starts yet another line and clears g.
                arr[g].m_nLineEnd = 1;
                x = 0;
                for (size_t j = g + 1; j <= i; ++j) {
                    STextChar& r = arr[j];
                    // A line break keeps ending its line.
                    r.m_nLineEnd = r.m_nCharType == kCharLineBreak ? 1 : 0;
                    r.m_nLeft = x;
                    x += r.m_nWidth;
                    if (r.m_nLeft + r.m_nWidth > nAvailable && j > g + 1) {
                        arr[j - 1].m_nLineEnd = 1;
                        r.m_nLeft = 0;
                        x = r.m_nWidth;
                        g = 0;
                    }
                }
                if (c.m_nLineEnd == 1)
                    x = 0;
            }
            // An overflowing space, tab or line break becomes the break point of the new line.
            if (IsBreakChar(c.m_chChar))
                g = i;
        } else if (IsBreakChar(c.m_chChar)) {
            // A line break already ends its line, so no earlier break point remains usable.
            g = c.m_nLineEnd == 1 ? 0 : i;
        }
    }
    const auto nEnds = std::count_if(arr.begin(), arr.end(), [](const STextChar& c) { return c.m_nLineEnd == 1; });
    // Lines are line ends plus one: "ab\ncd" has one end and two lines.
    return static_cast<int32_t>(nEnds) + 1;
}

int32_t LineStartOf(const std::vector<STextChar>& arr, int32_t nIndex)
{
    int32_t i = std::min<int32_t>(nIndex, static_cast<int32_t>(arr.size())) - 1;
    // Scans back from the entry before nIndex to the nearest line end; the line starts right after
    // it.
    while (i >= 0 && arr[i].m_nLineEnd != 1)
        --i;
    return i + 1;
}

int32_t LineNumberOf(const std::vector<STextChar>& arr, int32_t nIndex)
{
    const int32_t nEnd = std::min<int32_t>(nIndex, static_cast<int32_t>(arr.size()));
    int32_t nLine = 0;
    for (int32_t i = 0; i < nEnd; ++i)
        if (arr[i].m_nLineEnd == 1)
            ++nLine;
    return nLine;
}
