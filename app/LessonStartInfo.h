#pragma once

#include "app/LeftOutChars.h"

#include <cstdint>
#include <string>

// What the lesson start pages show. The frame fills it for a lesson of a series, the
// application for a text file. Texts are 8-bit Windows-1250, as the records keep them.
struct SLessonStartInfo
{
    int32_t m_bLesson = 1;              // 1 a lesson of a series, 0 a text file
    int32_t m_nTotalStrokes = 0;        // strokes of the whole text
    int32_t m_nAllowedErrorStrokes = 0; // error strokes allowed
    int32_t m_nLessonNumber = -1;
    double m_fErrorRateLimit = 0;       // per cent
    int32_t m_nSpeedLimit = 0;          // strokes per minute
    int32_t m_nMinuteLimit = 0;         // text files
    std::string m_strLessonsName;       // name of the series
    std::string m_strLessonDescription; // or the path of the text file
    std::string m_strStudentName;
    std::string m_strErrorWords;        // words that went wrong last time, one per line
    int32_t m_nSecondsSpent = 0;        // typing time of this lesson so far
    std::string m_strPractised;         // a practice lesson: "Geübt werden: ...", else empty
    SLeftOutChars m_leftOut;            // text files: characters the keyboard cannot type, left out
};
