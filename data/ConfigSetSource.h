#pragma once

#include "data/DataConfigSet.h"

#include <cstdint>
#include <string>
#include <vector>

// The readable sources of the shipped data (UTF-8, described in content/README.md), turned
// into the records and 8-bit lines the tutor reads.

// Parses the source of a configuration set. strOutputName receives the "output" setting.
// False with a message naming the line on any error (unknown setting, bad key line, a
// character Windows-1250 cannot hold, a frequency column still "?" unless bAllowOpenFrequency,
// which reads "?" as -1).
bool ParseConfigSetSource(const std::string& strUtf8, CDataConfigSet& set, std::string& strOutputName,
                          std::string& strError, bool bAllowOpenFrequency = false);

// Converts a UTF-8 lesson text into its 8-bit lines (LF, CR LF or CR end a line).
// False with a message naming the line when a character has no Windows-1250 form.
bool ConvertTextSource(const std::string& strUtf8, std::vector<std::string>& arrLines, std::string& strError);

// The number of times each byte occurs in an 8-bit text.
std::vector<int64_t> CountCharacters(const std::string& strText);

// The frequency priorities of the keys of a keyboard for a text: keys ranked by the summed
// count of the characters they type (main, Shift, AltGr, AltGr-Shift; "Space" counts blanks,
// "Enter" line ends, "Tab" tabs); equal counts keep keyboard order. A key outside the other
// teaching order (m_nKeyPriority -1) or with a count of 0 gets -1.
std::vector<int32_t> ComputeFrequencyPriorities(const CDataKeyboard& keyboard, const std::string& strText);

// The source of a set with the frequency column of its key lines replaced, in key order.
// False when the number of key lines differs from the number of priorities.
bool FillFrequencyColumn(const std::string& strUtf8Source, const std::vector<int32_t>& arrPriorities,
                         std::string& strOut, std::string& strError);
