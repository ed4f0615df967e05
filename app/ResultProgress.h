#pragma once

#include "common/DateTime.h"
#include "store/StoreResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataLessons;
class CDataStore;
class CDataUserInfo;

// A student's stored tries over time: the figures of the progress page and the export of all
// tries as a table for spreadsheets.

// One stored try with the limits of its lesson.
struct SProgressPoint
{
    CTvkDateTime m_tmCompleted;
    int32_t m_nLessonIndex = 0;      // index in the series
    int32_t m_nLessonNumber = 0;     // the lesson's number (index + 1 when the series lacks it)
    double m_fSpeed = 0.0;           // strokes per minute
    double m_fErrorPercent = 0.0;    // per cent
    int32_t m_nSpeedLimit = 0;       // strokes per minute, 0 when the lesson is unknown
    double m_fErrorLimitPercent = 0; // per cent
    bool m_bLimitsMet = false;       // typed to the end, error rate below and speed above the limits
    bool m_bPractice = false;        // a try of a practice lesson (its limits are never met)
    int64_t m_nSeconds = 0;          // typing time
    int32_t m_nCharacters = 0;       // characters typed
};

// Every try of every lesson of a series, oldest first (tries without a valid date first, in
// the order of their lessons).
std::vector<SProgressPoint> SeriesProgress(const CDataLessons& series);

// The tries of the student's current series. False (and no points) for a text file or when no
// series is selected.
bool CurrentSeriesProgress(const CDataUserInfo& user, std::vector<SProgressPoint>& points);

// Every stored try of the student, series by series, as UTF-8 text with ';' between the
// fields, a header line and CR LF line ends, with a byte-order mark so that spreadsheet
// programs read the umlauts. Decimal numbers use a decimal comma. Column "Art" tells a lesson's
// try ("Lektion") from a practice try ("Schwächen üben"), whose limits column says "entfällt".
std::string ResultsCsv(const CDataUserInfo& user);

// Writes ResultsCsv to a file (path in the file system's encoding) through the store's atomic
// write, so a failed write leaves an existing file as it was. The result says why it failed.
SStoreResult WriteResultsCsv(CDataStore& store, const std::string& strPath, const CDataUserInfo& user);
// The same through a store of the real file system, with a short English error text.
bool WriteResultsCsv(const std::string& strPath, const CDataUserInfo& user, std::string& strError);

// The conventions of the CSV files (shared with the class overview's export): a number with a
// decimal comma and the decimals given, whatever the process locale says; a field quoted when it holds ';', '"' or a line
// end; a text written through the store's atomic write.
std::string DecimalComma(double fValue, int nDecimals);
std::string CsvField(const std::string& strUtf8);
// A cell that a spreadsheet would run as a formula (it starts with '=', '+', '-', '@', a tab or a
// carriage return) gets a leading apostrophe, so that it is shown as the text it is; any other
// cell stays as it is. Every text cell of both exports goes through here (CsvField).
std::string NeutraliseCsvCell(const std::string& strUtf8);
// A number as the exports write numbers: digits, an optional leading '-' and decimal comma.
bool IsCsvNumber(const std::string& strText);
// A cell the export means as a number: written as it is when it is one (a negative figure is
// no formula), else as a text field.
std::string CsvNumberField(const std::string& strNumber);
SStoreResult WriteCsvText(CDataStore& store, const std::string& strPath, const std::string& strText);
bool WriteCsvText(const std::string& strPath, const std::string& strText, std::string& strError);
