#pragma once

#include <string>

// Numbers as the German interface writes them: a decimal comma whatever the process locale
// says, no thousands separator. Records, configuration files and log lines keep the decimal
// point (FormatFixed and the like); these are for what the student reads.

// fValue with nDecimals decimals: "8,2", "0,161", "-1,50".
std::string GermanDecimal(double fValue, int nDecimals);
// The shortest form with up to 15 significant digits, as "%.15g" gives it: "0,5", "2", "1,25".
std::string GermanDecimalShortest(double fValue);
// Reads a number written with a decimal comma or a decimal point ("8,2", "8.2"); leading blanks
// are skipped, the reading stops at the first character that does not belong to the number;
// 0 when there is none.
double ReadGermanDecimal(const std::string& strText);
