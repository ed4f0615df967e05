#pragma once

#include "app/LessonFlow.h"
#include "app/WeaknessFigures.h"

#include <cstdint>
#include <string>

class CDataLessonResults;
class CDataMainFrame;
class CDataOneLessonResults;
class CDataUserInfo;

// A practice lesson ("Schwächen üben"): a text made of the student's weakest characters, typed
// under the limits of the selected lesson of the series. Its try is kept among the tries of
// that lesson with its own lesson type, so a record with practice tries still loads everywhere
// as it did; it never completes the lesson, never changes the lesson's best values and never
// moves the series on. Texts are 8-bit Windows-1250.

// The lesson type of a try made in a practice lesson (0: an ordinary typing).
inline constexpr int32_t kLessonTypePractice = 1;
// How many of the weakest characters a practice lesson works on, at most.
inline constexpr size_t kPracticeCharCount = 3;
// The weakness a character needs to be practised: a score of 0.2, the digit 2 on the keyboard
// picture of the results. That is an error rate of 2.4 % alone, or 20 % more time per stroke
// than the student's own median alone, or both halves together. A character below it is typed
// well enough: a practice lesson takes fewer characters rather than pad with good ones.
inline constexpr double kPracticeWeaknessFloor = 0.2;

// The characters a practice lesson works on: the weakest with a score of kPracticeWeaknessFloor
// or more, at most kPracticeCharCount of them (empty when none is weak).
std::string PracticeCharacters(const SWeaknessFigures& figures);

inline bool IsPracticeTry(const CDataLessonResults& results)
{
    return results.m_nLessonType == kLessonTypePractice;
}

// Books a practice try: it counts as a try (number and typing time), but never completes the
// lesson nor changes its best values. results' lesson type becomes kLessonTypePractice.
void AddPracticeTry(CDataOneLessonResults& summary, CDataLessonResults results, int32_t nLesson);

// The weakness figures of the student's selected series for the characters taught up to its
// selected lesson; empty figures for a text file or without a series.
SWeaknessFigures CurrentSeriesWeakness(const CDataUserInfo& user, const StrokeTable& strokes);

// Why a practice lesson cannot start now, as the student reads it (no series, too little typed,
// no character weak enough); empty when it can.
std::string PracticeUnavailableNote(const CDataUserInfo& user, const SWeaknessFigures& figures);

// "Geübt werden: ö k ß" for the characters (space, line end and tab by name).
std::string PractisedCharactersLine(const std::string& strChars);

// What starting a practice lesson needs: the text from the series' lesson text file, the limits
// of the selected lesson, the start pages' information (lesson number, description with the
// practised characters). strPractised gets the weak characters worked on.
ELessonPrepareResult PreparePracticeStart(const CDataUserInfo& user, const SWeaknessFigures& figures, uint64_t nSeed,
                                          SLessonPreparation& out, std::string& strPractised);
// The same with the source text given (tests, tools).
ELessonPrepareResult PreparePracticeStartFromSource(const CDataUserInfo& user, const SWeaknessFigures& figures,
                                                    uint64_t nSeed, const std::string& strSource,
                                                    SLessonPreparation& out, std::string& strPractised);

// Books a finished (or abandoned) practice typing as a practice try of the selected lesson.
// False with strLog set when the indices are wrong.
bool RecordPracticeTry(CDataUserInfo& user, const CDataMainFrame& data, CDataLessonResults& results,
                       std::string& strLog);
