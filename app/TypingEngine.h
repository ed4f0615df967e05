#pragma once

#include "app/DataMainFrame.h"
#include "app/TypingClock.h"
#include "app/TypingKeyboard.h"

#include <cstdint>
#include <string>
#include <vector>

// Error modes (m_nWhenErrorType of the student's settings).
inline constexpr int32_t kErrorModeNoTwoInARow = 0;    // a second wrong keystroke in a row is refused
inline constexpr int32_t kErrorModeBackspace = 1;      // after a wrong keystroke only Backspace is taken
inline constexpr int32_t kErrorModeIgnore = 2;         // wrong keystrokes are recorded, the cursor moves on

// Messages the view shows for a keystroke (string table ids).
inline constexpr int32_t kMsgTwoErrorsInARow = 149;
inline constexpr int32_t kMsgCorrectWithBackspace = 150;
inline constexpr int32_t kMsgTypingFinished = 222;

enum class ETypingOutcome
{
    PassedOn,  // nothing happened (no text, outside the text, Esc)
    Refused,   // dropped: error mode refusal, or the editor is stopped
    Right,
    Wrong,     // recorded as a wrong keystroke, the cursor moved on
    Corrected, // Backspace right after a wrong keystroke moved the cursor back onto it
};

enum class ETypingSound
{
    None,
    Stroke,          // PlayStroke
    ErrorThenStroke, // PlayError, then PlayStroke
    Correction,      // PlayCorrection
};

enum class ETypingRedraw
{
    None,
    InPlace, // the typing rows, the typed character and the cursor after it
    Repaint, // the whole editor
    NewLine, // rebuild the typing rows and repaint the whole editor
};

// What one keystroke did; the view acts on it and calls nothing else.
struct SKeystrokeResult
{
    ETypingOutcome eOutcome = ETypingOutcome::PassedOn;
    ETypingSound eSound = ETypingSound::None;
    ETypingRedraw eRedraw = ETypingRedraw::None;
    int32_t nMessageId = 0;  // 0, or kMsgTwoErrorsInARow, kMsgCorrectWithBackspace, kMsgTypingFinished
    bool bTellFrame = false; // call the frame's OnTypingProgress
    bool bPassOn = false;    // hand the key to the default handling
    bool bTextEnded = false; // the position reached the end of the text
    bool bShowRefusal = false; // refused under the error mode: the student sees a sign of it at once
    int32_t nPosition = -1;  // the position the keystroke was booked at, -1 none
};

// What a tick of the editor's 500 ms timer has to do.
struct STimerTick
{
    bool bActive = false;   // blink the cursor (focus, prepared, not stopped, inside the text)
    bool bCallIdle = false; // call the frame's OnTypingIdle with nIdleMs (never before a keystroke)
    int64_t nIdleMs = 0;    // milliseconds since the last keystroke
};

// The typing side of the editor: prepares the text array of a CDataMainFrame from a
// text and a keyboard, decides every keystroke under the error mode and times it.
// It owns no window; the editor view feeds it key, focus and timer events and acts
// on what it returns:
//
//   start:  engine.SelectKeyboard(index of the named set or -1, keys, chars, sequences);
//           engine.Initialization(&frameData, text, settings.m_nWhenErrorType);
//   key:    r = engine.OnChar(byte);  then, in this order:
//           r.bShowRefusal -> a sign that the key was refused (no focus change);
//           r.nMessageId -> message box (OK);  r.eSound -> PlayError / PlayStroke /
//           PlayCorrection;  r.eRedraw -> repaint;  r.bTellFrame -> OnTypingProgress;
//           r.bPassOn -> let the key go on to the default handling.
//   focus:  if (engine.OnFocusGained()) frame.OnEditorFocus(true)  -> engine.SetStopped(m_bEnded);
//           if (engine.OnFocusLost())   frame.OnEditorFocus(false) -> engine.SetStopped(m_bEnded);
//   timer:  t = engine.OnTimerTick(hasFocus); if (t.bActive) blink; if (t.bCallIdle)
//           frame.OnTypingIdle(t.nIdleMs);  metronome tick if engine.IsMetronomeActive().
class CTypingEngine
{
public:
    explicit CTypingEngine(const ITypingClock* pClock = &CSteadyTypingClock::Instance());

    void SetClock(const ITypingClock* pClock);

    // Takes the keyboard of configuration set nConfigSetIndex unless it is already held
    // or nConfigSetIndex is negative (no set of that name: the current keyboard stays).
    // Returns true when the keyboard was copied.
    bool SelectKeyboard(int32_t nConfigSetIndex, const std::vector<CDataKey>& arrKeys,
                        const std::string& strSequenceChars,
                        const std::vector<std::string>& arrSequences);
    int32_t GetConfigSetIndex() const { return m_nConfigSetIndex; }
    const CTypingKeyboard& GetKeyboard() const { return m_cKeyboard; }

    // Prepares the text array of pcData from strText and resets the editor's typing
    // state. Without data it logs and leaves the editor without text. Always true.
    bool Initialization(CDataMainFrame* pcData, const std::string& strText, int32_t nWhenErrorType);
    // The characters the last Initialization left out of its text (the keyboard types none of
    // them and they have no typeable form).
    const SLeftOutChars& GetLeftOut() const { return m_leftOut; }
    // The error mode as the display parameters bring it.
    void SetErrorMode(int32_t nWhenErrorType) { m_nWhenErrorType = nWhenErrorType; }

    // One character message (CR, Backspace, Esc and control characters included).
    // chUnicode: the character typed when chTyped is kCharOutsideCodePage (kept with the error).
    SKeystrokeResult OnChar(char chTyped, char32_t chUnicode = 0);

    // Whether OnChar(chTyped) would take the keystroke as right: the expected character, or
    // Backspace right after a recorded wrong keystroke (the correction).
    bool IsRightKeystroke(char chTyped) const;
    // Whether a key typed into a dialog that stood over the editor (the pause dialog, a
    // refusal message) is typed once the dialog has closed. Every key is, except Space,
    // Enter and Tab, which also press a dialog's button: they count only where they are right,
    // so a student who closes the dialog with them is not charged an error.
    bool TakesKeyFromDialog(char chTyped) const;
    // The key the keyboard view shows next: Backspace while error mode 1 waits for the
    // correction of a wrong keystroke, else the character at the position (0 outside the text).
    char NextKeyToShow() const;
    // Restarts the clock of the last keystroke: the time until the next one starts now.
    void RestartClock() { m_nLastKeystrokeClock = m_pClock->NowMs(); }

    // Focus changes: gaining the focus restarts the clock of the last keystroke.
    // Return true when the frame's OnEditorFocus must be called (it then sets the
    // stopped flag with SetStopped).
    bool OnFocusGained();
    bool OnFocusLost();
    void SetStopped(bool bStopped) { m_bStopped = bStopped; }
    // Idle time is counted only from a keystroke on: not before the first keystroke of a
    // text, and after a pause not before the first keystroke after it. The frame calls this
    // when a pause ends.
    void WaitForNextKeystroke() { m_bIdleCounts = false; }
    bool IsIdleCounting() const { return m_bIdleCounts; }

    // A tick of timer 1; bHasFocus: the editor has the keyboard focus.
    STimerTick OnTimerTick(bool bHasFocus) const;
    // Whether a tick of the metronome timer calls the frame's OnMetronomeTick.
    bool IsMetronomeActive() const { return m_bPrepared && !m_bStopped; }
    int64_t GetIdleMs() const;

    CDataMainFrame* GetData() const { return m_pcDataMainFrame; }
    int32_t GetErrorMode() const { return m_nWhenErrorType; }
    int32_t GetLastErrorPosition() const { return m_nLastErrorPosition; }
    int32_t GetRefusals() const { return m_nRefusals; }
    bool IsPreviousLine() const { return m_bPreviousLine; }
    bool IsPrepared() const { return m_bPrepared; }
    bool IsStopped() const { return m_bStopped; }
    int64_t GetLastKeystrokeClock() const { return m_nLastKeystrokeClock; }

    // Milliseconds the very first keystroke of a text counts.
    static constexpr int32_t kFirstKeystrokeMs = 300;

private:
    bool FocusChanged();
    bool IsAwaitingCorrection() const;
    int32_t CountRefusal(int32_t nMessageId);

    const ITypingClock* m_pClock;
    CDataMainFrame* m_pcDataMainFrame = nullptr;
    CTypingKeyboard m_cKeyboard;
    SLeftOutChars m_leftOut;
    int32_t m_nConfigSetIndex = -1;
    int32_t m_nWhenErrorType = kErrorModeNoTwoInARow;
    int32_t m_nLastErrorPosition = -100;
    int32_t m_nRefusals = 0;
    bool m_bPreviousLine = false;
    int64_t m_nLastKeystrokeClock = 0;
    bool m_bPrepared = false;
    bool m_bStopped = false;
    bool m_bIdleCounts = false; // a keystroke was timed since the start or the last pause
};
