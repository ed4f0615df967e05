#include "app/TypingClock.h"

#include <chrono>

namespace {

// Taken during static initialisation, that is when the process starts.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

} // namespace

int64_t CSteadyTypingClock::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 g_processStart)
        .count();
}

CSteadyTypingClock& CSteadyTypingClock::Instance()
{
    static CSteadyTypingClock clock;
    return clock;
}
