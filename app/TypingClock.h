#pragma once

#include <cstdint>

// The millisecond clock that times the keystrokes. The program uses a monotonic
// clock counted from process start; tests put in their own.
class ITypingClock
{
public:
    virtual ~ITypingClock() = default;
    virtual int64_t NowMs() const = 0;
};

// Milliseconds since the process started, never going backwards.
class CSteadyTypingClock : public ITypingClock
{
public:
    int64_t NowMs() const override;
    // The one clock the program shares.
    static CSteadyTypingClock& Instance();
};

// A clock a test sets by hand.
class CManualTypingClock : public ITypingClock
{
public:
    explicit CManualTypingClock(int64_t nStartMs = 0) : m_nNow(nStartMs) {}
    int64_t NowMs() const override { return m_nNow; }
    void Set(int64_t nMs) { m_nNow = nMs; }
    void Advance(int64_t nMs) { m_nNow += nMs; }

private:
    int64_t m_nNow;
};
