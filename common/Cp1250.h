#pragma once

#include <cstdint>
#include <string>

// The Windows-1250 code page: the 8-bit character set of every string the program keeps in
// memory. One table, built once, serves the XML files, file names and the window toolkit.

// Unicode code point of a Windows-1250 byte. Bytes below 0x80 are themselves; the five
// positions the code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to U+0081 ...
uint32_t Cp1250ToUnicode(unsigned char ch);

// The Windows-1250 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1250(uint32_t nCodePoint);

// Letter case of the code page's letters (ASCII and the accented letters of 0x8A-0xFE); every
// other byte is neither upper nor lower case and is its own lower-case form. "\xDF" (sharp s)
// and "\xB5" (micro sign) are lower-case letters without an upper-case partner.
bool Cp1250IsUpper(unsigned char ch);
bool Cp1250IsLower(unsigned char ch);
unsigned char Cp1250ToLower(unsigned char ch);
// Equal but for the letter case ("J\xFCrgen" and "j\xDCRGEN").
bool Cp1250EqualNoCase(const std::string& a, const std::string& b);

// Plain conversions (no XML rules): every byte becomes its UTF-8 form.
std::string Cp1250ToUtf8(const std::string& str);

// Strict reverse conversion: false (and strOut unchanged) when the text is not well-formed
// UTF-8 or holds a character outside the code page.
bool Utf8ToCp1250(const std::string& strUtf8, std::string& strOut);

// The packed UTF-8 form used by the XML tables: two or three bytes, most significant first
// (0xE4 -> 0xC3A4, 0x80 -> 0xE282AC); 0 for bytes below 0x80.
uint32_t Cp1250PackedUtf8(unsigned char ch);

// The byte of a packed UTF-8 value found in the table of the 127 bytes 0x80-0xFF without 0xA0,
// or -1.
int Cp1250FromPackedUtf8(uint32_t nPacked);

// The lenient forms the setup programs use for package texts and file names. Bytes the code
// page leaves undefined become U+FFFD; malformed UTF-8 and characters without a
// Windows-1250 form become '?'.
std::string AnsiToUtf8(const std::string& strAnsi);
std::string Utf8ToAnsi(const std::string& strUtf8);
