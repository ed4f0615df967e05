#pragma once

#include <string>
#include <string_view>

// Windows-1250, the 8-bit code page of every text the tutor keeps in memory and in its
// data files. The five bytes the code page leaves unassigned (0x81, 0x83, 0x88, 0x90,
// 0x98) stand for the C1 control characters of the same value, as Windows converts them,
// so every byte string survives a round trip through Unicode.

// The Unicode code point of one Windows-1250 byte.
char32_t Cp1250ToUnicode(unsigned char ch);

// The Windows-1250 byte of a code point; false when the code page has none.
bool UnicodeToCp1250(char32_t cp, char& chOut);

// Windows-1250 bytes to UTF-8.
std::string Cp1250ToUtf8(std::string_view strText);

// UTF-8 to Windows-1250. Characters without a byte in the code page, and malformed
// UTF-8 sequences, become chReplacement (nothing when it is 0).
std::string Utf8ToCp1250(std::string_view strText, char chReplacement = '?');

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view strText);
