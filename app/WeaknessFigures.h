#pragma once

#include "common/DateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDataConfigSet;
class CDataKeyboard;
class CDataLessonResults;
class CDataLessons;

// Per-character weakness of a student: how often a character goes wrong and how slow it is
// compared with the student's own other characters, over the stored tries. Pure functions on
// the records; every text is 8-bit Windows-1250.
//
// The figures of a character c, over the tries t (oldest first, the newest has age 0):
//   weight w(t)      = 0.5 ^ (age(t) / kWeaknessHalfLifeTries)
//   occurrences n(c) = sum over t of w(t) * (times c was expected in t)
//   errors e(c)      = sum over t of w(t) * (positions of c whose first keystroke was wrong)
//   time m(c)        = sum over t of w(t) * (milliseconds booked on c in t)
//   error rate       = e(c) / n(c)
//   ms per stroke    = m(c) / (n(c) * strokes of c)  (a capital letter is 2 strokes)
//   slowness         = ms per stroke / median of ms per stroke over the characters with enough data
//   score            = 1 - (1 - E) * (1 - S), with
//                      E = min(1, error rate / kWeaknessErrorRateFull) and
//                      S = clamp((slowness - 1) / (kWeaknessSlownessFull - 1), 0, 1)
// so a character is fully weak (1) when it goes wrong in 12 % of its places or takes twice the
// median time, and both halves add up below that. A character expected fewer than
// kWeaknessMinOccurrences times (unweighted) has not enough data: it gets no score and is
// never among the weakest.

inline constexpr double kWeaknessHalfLifeTries = 20.0;
inline constexpr int32_t kWeaknessMinOccurrences = 20;
inline constexpr double kWeaknessErrorRateFull = 0.12;
inline constexpr double kWeaknessSlownessFull = 2.0;

// Strokes a character takes (Shift and AltGr count), indexed by the unsigned byte; 1 where
// the keyboard does not say.
using StrokeTable = std::array<uint8_t, 256>;
StrokeTable UniformStrokeTable();
// The fewest strokes that type each character on the keyboard.
StrokeTable StrokeTableOf(const CDataKeyboard& keyboard);
// The keyboard of the set of that name among arrSets; uniform when there is none.
StrokeTable StrokeTableForSet(const std::vector<CDataConfigSet>& arrSets, const std::string& strSetName);

struct SCharWeakness
{
    char m_ch = 0;
    int32_t m_nOccurrences = 0;    // times expected, unweighted
    int32_t m_nStrokes = 0;        // occurrences x strokes of the character
    int32_t m_nErrors = 0;         // places with a wrong first keystroke, unweighted
    double m_fErrorRate = 0.0;     // weighted, a fraction
    double m_fMsPerStroke = 0.0;   // weighted
    double m_fSlowness = 0.0;      // ms per stroke / median (0 when there is no median)
    double m_fScore = 0.0;         // 0 good ... 1 weak; 0 without enough data
    bool m_bEnoughData = false;
    std::string m_strTypedInstead; // wrong characters typed in its place, most frequent first
};

struct SWeaknessFigures
{
    std::vector<SCharWeakness> m_arrChars; // the characters asked for, in that order
    double m_fMedianMsPerStroke = 0.0;
    int32_t m_nTries = 0;

    // Some character has enough data.
    bool HasData() const;
    const SCharWeakness* Find(char ch) const;
    // Up to nMax characters with enough data and a score of at least fMinScore, weakest first
    // (higher score, then the higher error rate, then the lower byte).
    std::string Weakest(size_t nMax, double fMinScore = 0.0) const;
};

// The score of the formula above.
double WeaknessScore(double fErrorRate, double fSlowness);

// The figures over arrTries (oldest first). strChars: the characters to report (each once);
// empty reports every character that was expected at least once, by byte.
SWeaknessFigures ComputeWeakness(const std::vector<const CDataLessonResults*>& arrTries, const std::string& strChars,
                                 const StrokeTable& strokes, int32_t nMinOccurrences = kWeaknessMinOccurrences,
                                 double fHalfLifeTries = kWeaknessHalfLifeTries);

// Every try of every lesson of the series, oldest first (by date; equal dates in lesson order).
std::vector<const CDataLessonResults*> SeriesTriesInOrder(const CDataLessons& series);
// The characters taught in lessons 0 ... nLessonIndex, each once, in teaching order.
std::string TaughtCharacters(const CDataLessons& series, int32_t nLessonIndex);
// The figures of the series' tries for the characters taught up to its selected lesson.
SWeaknessFigures SeriesWeakness(const CDataLessons& series, const StrokeTable& strokes);

// One try in the trend of a character.
struct SCharTrendPoint
{
    int32_t m_nTry = 0;          // 0-based place among arrTries
    CTvkDateTime m_tmCompleted;
    int32_t m_nOccurrences = 0;
    double m_fErrorRate = 0.0;   // a fraction
    double m_fMsPerStroke = 0.0;
};
// The error rate and speed of one character in every try that expects it, oldest first.
std::vector<SCharTrendPoint> CharTrend(const std::vector<const CDataLessonResults*>& arrTries, char ch,
                                       const StrokeTable& strokes);

// ---------------------------------------------------------------------------------------------
// The keyboard picture of the figures

// The characters a key types (its main character, or space, line end or tab for "Space",
// "Enter" and "Tab", then its Shift, AltGr and AltGr-Shift characters), the worst score among
// those with enough data, and whether any has.
struct SKeyWeakness
{
    int32_t m_nKey = -1; // index in the keyboard
    std::string m_strChars;
    double m_fScore = 0.0;
    bool m_bEnoughData = false;
    bool m_bKnown = false; // some character of the key is among the figures
};
std::vector<SKeyWeakness> KeyWeakness(const CDataKeyboard& keyboard, const SWeaknessFigures& figures);

// The tint of a key: green (0) through yellow (0.5) to red (1); grey without enough data.
// Red and green look alike to many colour-blind students, so the picture also writes the
// score's digit (WeaknessDigit) on every key and hatches the weak ones (score of
// kWeaknessHatchFrom or more).
struct SWeaknessRgb
{
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const SWeaknessRgb& other) const = default;
};
inline constexpr SWeaknessRgb kWeaknessGood{26, 150, 65};
inline constexpr SWeaknessRgb kWeaknessMiddle{250, 215, 50};
inline constexpr SWeaknessRgb kWeaknessWeak{215, 40, 30};
inline constexpr SWeaknessRgb kWeaknessNoData{175, 175, 175};
inline constexpr double kWeaknessHatchFrom = 0.5;
SWeaknessRgb WeaknessTint(double fScore, bool bEnoughData);
// 0 (good) ... 9 (weak).
int32_t WeaknessDigit(double fScore);
