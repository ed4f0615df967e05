/*
 * Carries out CTypingEngine's keystroke logic. Initialization fills the frame's text array from
 * the keyboard-prepared text. OnChar compares each typed byte with the character at the frame's
 * position, times it with the injected clock, records wrong keystrokes, and moves the position
 * forward or back. The engine shares m_nPosition and the text array with the frame data it points
 * to, and m_nLastErrorPosition ties OnChar, IsRightKeystroke, IsAwaitingCorrection and
 * NextKeyToShow together. The focus and timer methods only read this state and the clock, apart
 * from restarting the clock and setting the stopped flag.
 */
#include "app/TypingEngine.h"

#include "common/Log.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char kCharCodeBackspace = 8;
constexpr char kCharCodeEscape = 27;

// Classifies a typed byte for the error record. OnChar has already turned CR into '\n' before
// calling this.
int32_t TypeOfTypedChar(char ch)
{
    switch (ch) {
    case '\n': return kCharLineBreak;
    case '\t': return kCharTab;
    case ' ': return kCharSpace;
    case kCharCodeBackspace: return kCharBackspace;
    default: return kCharOrdinary;
    }
}

bool IsDecimalSign(char ch)
{
    // In a numeric text, '.' and ',' count as the same character in either direction.
    return ch == '.' || ch == ',';
}

// Adds in 64 bits and clamps to the int32 range, so a character's summed time cannot wrap. For
// example, INT32_MAX - 10 plus 100 gives INT32_MAX.
int32_t SaturatingAdd(int32_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

} // namespace

CTypingEngine::CTypingEngine(const ITypingClock* pClock)
    : m_pClock(pClock ? pClock : &CSteadyTypingClock::Instance())
{
    m_nLastKeystrokeClock = m_pClock->NowMs();
}

void CTypingEngine::SetClock(const ITypingClock* pClock)
{
    m_pClock = pClock ? pClock : &CSteadyTypingClock::Instance();
}

bool CTypingEngine::SelectKeyboard(int32_t nConfigSetIndex, const std::vector<CDataKey>& arrKeys,
                                   const std::string& strSequenceChars,
                                   const std::vector<std::string>& arrSequences)
{
    // A negative index means no set was found, so the current keyboard stays. The same index also
    // returns false without copying the keys again.
    if (nConfigSetIndex < 0 || nConfigSetIndex == m_nConfigSetIndex)
        return false;
    m_cKeyboard.Set(arrKeys, strSequenceChars, arrSequences);
    m_nConfigSetIndex = nConfigSetIndex;
    return true;
}

bool CTypingEngine::Initialization(CDataMainFrame* pcData, const std::string& strText,
                                   int32_t nWhenErrorType)
{
    m_pcDataMainFrame = pcData;
    // The left-out characters are reset before the null check, so GetLeftOut never reports those
    // of an earlier text.
    m_leftOut = SLeftOutChars();
    if (!pcData) {
        m_bPrepared = false;
        WriteToAppLog(1, kLogTypingTutorial, "CViewEditorTT::Initialization m_pcDataMainFrame is NULL!");
        // Returns true even without data. m_bPrepared stays false, which keeps the timer tick and
        // the metronome inactive.
        return true;
    }
    m_nWhenErrorType = nWhenErrorType;

    // -100 plus one is never a valid position, so no keystroke counts as coming right after an
    // error until a real one is recorded.
    m_nLastErrorPosition = -100;
    m_nRefusals = 0;
    m_bPreviousLine = false;
    pcData->m_nPosition = 0;
    m_bStopped = false;
    m_bIdleCounts = false;

    // The prepared text can differ from strText. What was left out goes into m_leftOut, and each
    // remaining character gets its finger and stroke count from the keyboard.
    const std::string text = m_cKeyboard.PrepareText(strText, &m_leftOut);
    pcData->m_arrTextChars.clear();
    pcData->m_arrTextChars.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        STextChar& tc = pcData->m_arrTextChars[i];
        tc.m_chChar = text[i];
        m_cKeyboard.GetFingerAndStrokes(text[i], tc.m_nFinger, tc.m_nStrokes);
    }
    m_bPrepared = true;
    return true;
}

int32_t CTypingEngine::CountRefusal(int32_t nMessageId)
{
    ++m_nRefusals;
    // The first three refusals in a row return 0, so no message box appears; the fourth and later
    // return the id. A keystroke that is booked resets the count.
    return m_nRefusals > 3 ? nMessageId : 0;
}

SKeystrokeResult CTypingEngine::OnChar(char chTyped, char32_t chUnicode)
{
    SKeystrokeResult result;
    // Once stopped, every key is refused but still passed on to the default handling.
    if (m_bStopped) {
        result.eOutcome = ETypingOutcome::Refused;
        result.nMessageId = CountRefusal(kMsgTypingFinished);
        result.bPassOn = true;
        return result;
    }

    CDataMainFrame* data = m_pcDataMainFrame;
    if (!data || data->m_nPosition < 0 ||
        static_cast<size_t>(data->m_nPosition) >= data->m_arrTextChars.size() ||
        chTyped == kCharCodeEscape) {
        result.bPassOn = true;
        return result;
    }

    // Enter arrives as CR, while the text array stores line feeds.
    const char c = chTyped == '\r' ? '\n' : chTyped;
    const int32_t pos = data->m_nPosition;
    const bool bAfterError = pos == m_nLastErrorPosition + 1;

    // A Backspace right after an error steps back onto the wrong character without timing it.
    // Because pos is then last error + 1 with the error at 0 or later, pos - 1 is a valid index.
    // Setting the error position to -10 keeps a second Backspace from counting as another
    // correction.
    if (bAfterError && c == kCharCodeBackspace) {
        data->m_nPosition = pos - 1;
        m_nLastErrorPosition = -10;
        if (data->m_arrTextChars[pos - 1].m_nLineEnd == 1)
            m_bPreviousLine = true;
        result.eOutcome = ETypingOutcome::Corrected;
        result.eSound = ETypingSound::Correction;
        result.eRedraw = ETypingRedraw::Repaint;
        return result;
    }

    // In Backspace mode, any other key after an error is refused before it is timed.
    if (m_nWhenErrorType == kErrorModeBackspace && bAfterError) {
        result.eOutcome = ETypingOutcome::Refused;
        result.nMessageId = CountRefusal(kMsgCorrectWithBackspace);
        result.bShowRefusal = true;
        return result;
    }

    m_bPreviousLine = false;
    const int64_t now = m_pClock->NowMs();
    // A clock that has gone backwards gives 0, and a very long gap is capped at INT32_MAX.
    const int64_t elapsed = std::clamp<int64_t>(now - m_nLastKeystrokeClock, 0, INT32_MAX);
    m_nLastKeystrokeClock = now;
    m_bIdleCounts = true;
    STextChar& tc = data->m_arrTextChars[pos];
    // The first character of a text counts a fixed 300 ms instead of the time since the start.
    // After a correction back to position 0, its time is already set, so the new time is added to
    // it.
    if (pos == 0 && tc.m_nTime == 0)
        tc.m_nTime = kFirstKeystrokeMs;
    else
        tc.m_nTime = SaturatingAdd(tc.m_nTime, elapsed);
    result.nPosition = pos;

    const char e = tc.m_chChar;
    const bool bRight = c == e || (data->m_bNumericText && IsDecimalSign(c) && IsDecimalSign(e));
    if (!bRight) {
        // The refused keystroke's time has already been added to this character and the clock has
        // been restarted.
        if (m_nWhenErrorType == kErrorModeNoTwoInARow && bAfterError) {
            result.eOutcome = ETypingOutcome::Refused;
            result.nMessageId = CountRefusal(kMsgTwoErrorsInARow);
            result.bShowRefusal = true;
            return result;
        }
        STypedError error;
        error.m_chChar = c;
        error.m_nCharType = TypeOfTypedChar(c);
        error.m_nTime = static_cast<int32_t>(elapsed);
        // The Unicode character is kept only when the typed byte is the out-of-code-page marker.
        if (c == kCharOutsideCodePage)
            error.m_chTypedUnicode = chUnicode;
        tc.m_arrErrors.push_back(error);
        // Remembering this position makes the next keystroke, at pos + 1, count as "after an
        // error".
        m_nLastErrorPosition = pos;
    }
    m_nRefusals = 0;

    // The redraw follows the line-end mark of the character just typed: 1 rebuilds the rows, 2
    // repaints the whole editor, and anything else redraws in place.
    if (tc.m_nLineEnd == 1)
        result.eRedraw = ETypingRedraw::NewLine;
    else if (tc.m_nLineEnd == 2)
        result.eRedraw = ETypingRedraw::Repaint;
    else
        result.eRedraw = ETypingRedraw::InPlace;
    data->m_nPosition = pos + 1;

    result.eOutcome = bRight ? ETypingOutcome::Right : ETypingOutcome::Wrong;
    result.eSound = bRight ? ETypingSound::Stroke : ETypingSound::ErrorThenStroke;
    result.bTellFrame = true;
    result.bPassOn = true;
    // For example, in a text of 10 characters, typing index 9 moves the position to 10 and ends
    // the text.
    result.bTextEnded = static_cast<size_t>(data->m_nPosition) >= data->m_arrTextChars.size();
    return result;
}

bool CTypingEngine::IsAwaitingCorrection() const
{
    return m_nWhenErrorType == kErrorModeBackspace && m_pcDataMainFrame &&
           m_pcDataMainFrame->m_nPosition == m_nLastErrorPosition + 1;
}

bool CTypingEngine::IsRightKeystroke(char chTyped) const
{
    const CDataMainFrame* data = m_pcDataMainFrame;
    if (m_bStopped || !data || data->m_nPosition < 0 ||
        static_cast<size_t>(data->m_nPosition) >= data->m_arrTextChars.size())
        return false;
    const char c = chTyped == '\r' ? '\n' : chTyped;
    // A Backspace after an error is right in every error mode, matching OnChar, which checks the
    // correction before the mode rules.
    if (c == kCharCodeBackspace && data->m_nPosition == m_nLastErrorPosition + 1)
        return true;
    if (IsAwaitingCorrection())
        return false;
    const char e = data->m_arrTextChars[static_cast<size_t>(data->m_nPosition)].m_chChar;
    return c == e || (data->m_bNumericText && IsDecimalSign(c) && IsDecimalSign(e));
}

bool CTypingEngine::TakesKeyFromDialog(char chTyped) const
{
    switch (chTyped) {
    case ' ':
    case '\r':
    case '\n':
    case '\t':
        return IsRightKeystroke(chTyped);
    default:
        return true;
    }
}

char CTypingEngine::NextKeyToShow() const
{
    const CDataMainFrame* data = m_pcDataMainFrame;
    if (!data || data->m_nPosition < 0 || static_cast<size_t>(data->m_nPosition) >= data->m_arrTextChars.size())
        return 0;
    if (IsAwaitingCorrection())
        return kCharCodeBackspace;
    return data->m_arrTextChars[static_cast<size_t>(data->m_nPosition)].m_chChar;
}

bool CTypingEngine::FocusChanged()
{
    const CDataMainFrame* data = m_pcDataMainFrame;
    if (!data || data->m_bPaused)
        return false;
    // At the end of the text the frame is not called. Once the frame has marked the typing ended,
    // the engine stops.
    if (data->m_nPosition >= 0 && static_cast<size_t>(data->m_nPosition) >= data->m_arrTextChars.size()) {
        // The whole text is typed: once the frame has ended the typing, stop the editor.
        if (data->m_bEnded)
            m_bStopped = true;
        return false;
    }
    return true;
}

bool CTypingEngine::OnFocusGained()
{
    // Restarting the clock keeps the time spent without focus from being charged to the next
    // character.
    m_nLastKeystrokeClock = m_pClock->NowMs();
    return FocusChanged();
}

bool CTypingEngine::OnFocusLost()
{
    return FocusChanged();
}

int64_t CTypingEngine::GetIdleMs() const
{
    return m_pClock->NowMs() - m_nLastKeystrokeClock;
}

STimerTick CTypingEngine::OnTimerTick(bool bHasFocus) const
{
    STimerTick tick;
    const CDataMainFrame* data = m_pcDataMainFrame;
    tick.bActive = bHasFocus && m_bPrepared && !m_bStopped && data && data->m_nPosition >= 0 &&
                   static_cast<size_t>(data->m_nPosition) < data->m_arrTextChars.size();
    if (tick.bActive) {
        tick.nIdleMs = GetIdleMs();
        // Idle is reported only after a timed keystroke and only after more than 1000 ms since it.
        tick.bCallIdle = m_bIdleCounts && tick.nIdleMs > 1000;
    }
    return tick;
}
