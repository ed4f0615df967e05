#pragma once

#include <cstdint>
#include <string>

class CDataLessons;

// The text of a practice lesson for a student's weakest characters: real words of the lesson
// text file made only of characters taught so far, those with the weakest characters chosen
// more often, mixed with ordinary words so the text still reads as words. The same seed gives
// the same text. Texts are 8-bit Windows-1250.

// The first this many weak characters are raised to at least kPracticeShareFactor times their
// share in the words of the source (as far as the words allow it: a character can never be
// more frequent than in the words richest in it).
inline constexpr size_t kPracticeRaisedChars = 3;
inline constexpr double kPracticeShareFactor = 3.0;

struct SPracticeTextInput
{
    std::string m_strSource;         // the lesson text file, lines joined with LF
    std::string m_strAllowed;        // characters the text may contain
    std::string m_strWeak;           // the weakest characters, weakest first
    std::string m_strWordSeparators; // characters that end a word in the source
    std::string m_strLowerUpper;     // lower-upper pairs of the alphabet
    int32_t m_nLength = 1000;        // about this many characters
    uint64_t m_nSeed = 0;
};

// The practice text; never one word twice in a row. Words are joined by a space when a space
// is allowed, else by LF when that is, else without a gap. Where the source has no word with
// a weak character (or none at all), short drills of the allowed characters stand in.
std::string GeneratePracticeText(const SPracticeTextInput& input);

// The weak characters' share of the ordinary words the generator starts from (a fraction of
// their characters and separators), for each of the first kPracticeRaisedChars weak characters.
double PracticeSourceShare(const SPracticeTextInput& input, char ch);

// The practice text for lesson nLessonIndex of the series: the characters taught up to it, the
// separators of the series' alphabet, the length of the lesson. False when nothing is allowed.
bool GeneratePracticeLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                                const std::string& strWeak, uint64_t nSeed, std::string& strText);

// Reads the lesson text file of that name (extension included) from "config/text" and joins
// its lines, each followed by LF. False (and a log line) when the file cannot be read.
bool ReadLessonTextSource(const std::string& strFileName, std::string& strSource);
