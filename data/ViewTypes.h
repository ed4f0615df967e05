#pragma once

#include "data/DataKey.h"
#include "data/DataSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour of a picture set or a view, 8 bits per channel.
struct STvkRgb
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool operator==(const STvkRgb& other) const = default;
};

// RGB like the Windows macro: each component is cut to its low byte.
constexpr STvkRgb TvkRgb(int32_t r, int32_t g, int32_t b)
{
    return STvkRgb{static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF),
                   static_cast<uint8_t>(b & 0xFF)};
}

// A keyboard as the keyboard view takes it from a configuration set: the keys, the
// characters typed with a key sequence and, parallel to them, the sequences.
struct SKeyboardInfo
{
    CDataKeyboard m_cKeyboard;
    std::string m_strSequenceChars;
    std::vector<std::string> m_arrSequences;
};

// A rectangle in picture coordinates; right and bottom are exclusive.
struct SViewRect
{
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;

    int32_t Width() const { return m_nRight - m_nLeft; }
    int32_t Height() const { return m_nBottom - m_nTop; }
    bool operator==(const SViewRect& other) const = default;
};
