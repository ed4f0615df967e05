#pragma once

#include "data/DataConfigSet.h"
#include "data/DataLessons.h"
#include "data/DataUserInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The rules of the lesson selection pages, apart from their widgets. Strings are 8-bit
// (Windows-1250) as the records hold them.

// Modes of the lesson-type page: in the start wizard the lesson pages follow the two login
// pages, in the lesson-change wizard they start at index 0.
inline constexpr int32_t kLessonTypeModeStart = 0;
inline constexpr int32_t kLessonTypeModeChange = 3;

// Choices of the lesson-type page.
inline constexpr int32_t kChoiceExistingSeries = 0;
inline constexpr int32_t kChoiceNewSeries = 1;
inline constexpr int32_t kChoiceTextFile = 2;

// The page the lesson-type page's Next activates for a choice: the lesson choice, the new
// series or the text file (start wizard 4, 3, 5; lesson-change wizard 2, 1, 3); -1 for an
// unknown choice.
int32_t LessonTypeNextPage(int32_t nChoice, int32_t nMode);

// The number of tries over all lessons of a series.
int64_t SumOfTries(const CDataLessons& series);

// Choice 0 of the lesson-type page: the series at nIndex becomes the working series and the
// one in use; false (nothing changed) when nIndex is not a series of the record.
bool SelectExistingSeries(CDataUserInfo& record, int64_t nIndex);

// The last lesson the lesson list offers: one past the last completed lesson, or the last
// tried lesson if that is further, but never past the series' last lesson. -1 when the series
// has no lessons.
int32_t LastOfferedLesson(const CDataLessons& series);

// The nine columns of lesson j in the lesson list: number, description on one line, speed
// limit, error limit in per cent, tries, total time, last try, best speed, best error rate.
// A lesson without a real try shows "0" and dashes. False when j is not a lesson.
bool LessonRowTexts(const CDataLessons& series, int32_t j, std::array<std::string, 9>& arrColumns);

// The lesson text of the set the new-series and keyboard pages preselect (the first in the
// list that has it).
inline constexpr const char* kPreselectedSourceText = "0407";

// Blanks, tabs and line ends removed from both ends.
std::string TrimBlanks(const std::string& strText);

// A whole number typed into a limit field: 0 valid (nValue set), 1 not a whole number, 2
// outside nMin ... nMax.
int32_t ParseLimitField(const std::string& strText, int32_t nMin, int32_t nMax, int32_t& nValue);

// The end of a lesson wizard: a new series the pages created is appended to the record's list
// and becomes the one in use, the new-series mark is cleared; then the series in use gets
// nLesson as its selected lesson. False when no valid series is in use afterwards.
bool ApplyLessonChoice(CDataUserInfo& record, int32_t nLesson);

// The end of the lesson wizard, which creates no series: the series in use gets nLesson as
// its selected lesson and becomes the working series again; a new-series mark left on the
// record is cleared, never stored. False when no valid series is in use.
bool ApplyLessonIndex(CDataUserInfo& record, int32_t nLesson);

// A wizard that ends with a text file: whatever the series pages began is dropped, the new-
// series mark is cleared and the working series is the one in use again (empty when there is
// none).
void DropNewLessonSeries(CDataUserInfo& record);

// The set the text-file wizard starts with: the student's own, the set of the series in use,
// else of the student's first series; without a series the set the student last typed a text
// file with (strRemembered); empty when none of them is a set of arrSets (the page then keeps
// its own preselection).
std::string TextFileStartSet(const CDataUserInfo& student, const std::string& strRemembered,
                             const std::vector<CDataConfigSet>& arrSets);
