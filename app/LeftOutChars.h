#pragma once

#include <cstdint>
#include <string>

// The characters of a text that could not be kept for typing: how many were left out and
// which (each once, in the order first met, as Unicode code points, since some of them have no
// Windows-1250 form). At most kMaxListed different characters are listed; m_bMore tells that
// there were further ones.
struct SLeftOutChars
{
    static constexpr size_t kMaxListed = 40;

    int32_t m_nCount = 0;
    std::u32string m_strChars;
    bool m_bMore = false;

    void Add(char32_t ch, int32_t nCount = 1)
    {
        m_nCount += nCount;
        if (m_strChars.find(ch) != std::u32string::npos)
            return;
        if (m_strChars.size() < kMaxListed)
            m_strChars += ch;
        else
            m_bMore = true;
    }
    void Add(const SLeftOutChars& other)
    {
        for (char32_t ch : other.m_strChars)
            Add(ch, 0);
        m_nCount += other.m_nCount;
        m_bMore = m_bMore || other.m_bMore;
    }
    bool IsEmpty() const { return m_nCount == 0; }
};
