#pragma once

// The maker's addresses, shown by the about box and by the serious-error message.
// Change them here for a release; they end up in the string table as 165, 166 and 200.
inline constexpr const char* kTastinoWebAddress = "https://www.tastino.example";
inline constexpr const char* kTastinoMailAddress = "info@tastino.example";
