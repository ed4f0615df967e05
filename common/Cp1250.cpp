/*
 * Converts between code page 1250 bytes and Unicode, UTF-8 and a packed integer form of UTF-8, and
 * answers letter-case questions on single bytes. The byte table gives the code point of each upper
 * byte. The reverse lookups and the case table are built once, on first use, through
 * function-local statics. Utf8ToCp1250 fails on any input it cannot map exactly. Utf8ToAnsi and
 * AnsiToUtf8 substitute '?' and U+FFFD instead, so they always return text.
 */
#include "common/Cp1250.h"

#include <array>
#include <unordered_map>

namespace {

// Code points of the bytes 0x80-0xFF.
const uint16_t kHighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Packs the UTF-8 bytes of a code point below U+10000 into one integer, lead byte highest, e.g.
// U+00E9 gives 0xC3A9 and U+0800 gives 0xE0A080.
uint32_t PackUtf8(uint32_t cp)
{
    if (cp < 0x80)
        return cp;
    if (cp < 0x800)
        return ((0xC0u | (cp >> 6)) << 8) | (0x80u | (cp & 0x3F));
    return ((0xE0u | (cp >> 12)) << 16) | ((0x80u | ((cp >> 6) & 0x3F)) << 8) |
           (0x80u | (cp & 0x3F));
}

struct STables
{
    // Packed UTF-8 of each upper byte, indexed by the byte minus 0x80.
    uint32_t m_arrPacked[128] = {};
    std::unordered_map<uint32_t, unsigned char> m_mapFromPacked; // 127 entries, no 0xA0
    std::unordered_map<uint32_t, unsigned char> m_mapFromCodePoint;
    int16_t m_arrFromTwoByte[0x800]; // code points U+0080...U+07FF -> byte, or -1

    STables()
    {
        for (int16_t& b : m_arrFromTwoByte)
            b = -1;
        for (int i = 0; i < 128; ++i) {
            unsigned char ch = static_cast<unsigned char>(0x80 + i);
            m_arrPacked[i] = PackUtf8(kHighHalf[i]);
            m_mapFromCodePoint[kHighHalf[i]] = ch;
            // 0xA0 is left out of the packed and two-byte reverse maps, so Cp1250FromPackedUtf8
            // returns -1 for its form, while UnicodeToCp1250 still finds its code point in
            // m_mapFromCodePoint.
            if (ch != 0xA0) {
                m_mapFromPacked[m_arrPacked[i]] = ch;
                // Only code points below U+0800 have a two-byte form and fit the array; three-byte
                // forms are found through m_mapFromPacked.
                if (kHighHalf[i] < 0x800)
                    m_arrFromTwoByte[kHighHalf[i]] = ch;
            }
        }
    }
};

const STables& Tables()
{
    static const STables tables; // built once, on first use
    return tables;
}

// Writes one to three bytes, matching PackUtf8; every caller passes a table value, a byte below
// 0x80 or U+FFFD, all below U+10000.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

uint32_t Cp1250ToUnicode(unsigned char ch)
{
    // Bytes below 0x80 are their own code point; higher bytes index the table from 0.
    return ch < 0x80 ? ch : kHighHalf[ch - 0x80];
}

int UnicodeToCp1250(uint32_t nCodePoint)
{
    // Code points below 0x80 map to themselves without the table; -1 means the code point has no
    // byte.
    if (nCodePoint < 0x80)
        return static_cast<int>(nCodePoint);
    const auto& map = Tables().m_mapFromCodePoint;
    auto it = map.find(nCodePoint);
    return it == map.end() ? -1 : it->second;
}

namespace {

// The upper-case letters above 0x7F and their lower-case partners.
struct SCaseTable
{
    std::array<unsigned char, 256> m_arrLower{};
    std::array<bool, 256> m_arrUpper{};
    std::array<bool, 256> m_arrIsLower{};

    SCaseTable()
    {
        // Every byte starts as its own lower-case form, so non-letters and lower-case letters map
        // to themselves.
        for (int i = 0; i < 256; ++i)
            m_arrLower[i] = static_cast<unsigned char>(i);
        auto pair = [this](int nUpper, int nLower) {
            m_arrLower[nUpper] = static_cast<unsigned char>(nLower);
            m_arrUpper[nUpper] = true;
            m_arrIsLower[nLower] = true;
        };
        // ASCII letters pair with the byte 0x20 above them.
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 0x20);
        static const unsigned char kPairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
                                                  {0x8F, 0x9F}, {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA},
                                                  {0xAF, 0xBF}, {0xBC, 0xBE}};
        for (const auto& p : kPairs)
            pair(p[0], p[1]);
        // Pairs each byte of the upper block with the byte 0x20 above it, e.g. 0xC9 with 0xE9.
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) // the multiplication sign
                pair(c, c + 0x20);
        // These two count as lower-case but have no upper partner, so lowering leaves them
        // unchanged.
        m_arrIsLower[0xDF] = true; // sharp s
        m_arrIsLower[0xB5] = true; // micro sign
    }
};

const SCaseTable& CaseTable()
{
    static const SCaseTable table;
    return table;
}

} // namespace

bool Cp1250IsUpper(unsigned char ch)
{
    return CaseTable().m_arrUpper[ch];
}

bool Cp1250IsLower(unsigned char ch)
{
    return CaseTable().m_arrIsLower[ch];
}

unsigned char Cp1250ToLower(unsigned char ch)
{
    return CaseTable().m_arrLower[ch];
}

// Equal only at equal byte length, comparing each byte after lowering, e.g. "ABC" and "abc" are
// equal and "ab" and "abc" are not.
bool Cp1250EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Cp1250ToLower(static_cast<unsigned char>(a[i])) != Cp1250ToLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Cp1250ToUtf8(const std::string& str)
{
    std::string out;
    // Reserves a quarter more, since upper bytes grow to two or three bytes.
    out.reserve(str.size() + str.size() / 4);
    for (char c : str)
        AppendUtf8(out, Cp1250ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

bool Utf8ToCp1250(const std::string& strUtf8, std::string& strOut)
{
    std::string out;
    out.reserve(strUtf8.size());
    size_t i = 0;
    const size_t n = strUtf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(strUtf8[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            return false; // four-byte forms hold nothing of the code page
        }
        // A sequence cut off at the end fails the whole conversion.
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(strUtf8[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A three-byte form of a code point below U+0800 has a shorter form and is rejected.
        if (len == 3 && cp < 0x800)
            return false; // overlong
        int b = UnicodeToCp1250(cp);
        if (b < 0)
            return false;
        out += static_cast<char>(b);
        i += len;
    }
    // strOut changes only here, so it keeps its old content on every failure.
    strOut = std::move(out);
    return true;
}

uint32_t Cp1250PackedUtf8(unsigned char ch)
{
    // Returns 0 for bytes below 0x80, which have no packed form in the table.
    return ch < 0x80 ? 0 : Tables().m_arrPacked[ch - 0x80];
}

int Cp1250FromPackedUtf8(uint32_t nPacked)
{
    // Two-byte forms are decoded arithmetically and looked up in the array, e.g. 0xC3A9 splits
    // into lead 0xC3 and trail 0xA9, giving index 0xE9; anything else goes through the map, with
    // -1 when absent.
    const uint32_t lead = nPacked >> 8, trail = nPacked & 0xFF;
    if (lead >= 0xC2 && lead <= 0xDF && (trail & 0xC0) == 0x80)
        return Tables().m_arrFromTwoByte[((lead & 0x1F) << 6) | (trail & 0x3F)];
    const auto& map = Tables().m_mapFromPacked;
    auto it = map.find(nPacked);
    return it == map.end() ? -1 : it->second;
}

namespace {

// The undefined positions of the code page are the only bytes whose code point is a C1 control.
bool IsUndefinedCodePoint(uint32_t cp)
{
    return cp >= 0x80 && cp < 0xA0;
}

} // namespace

std::string AnsiToUtf8(const std::string& strAnsi)
{
    std::string out;
    out.reserve(strAnsi.size());
    for (unsigned char ch : strAnsi) {
        const uint32_t cp = Cp1250ToUnicode(ch);
        // Bytes whose code point falls in the undefined range become U+FFFD.
        AppendUtf8(out, IsUndefinedCodePoint(cp) ? 0xFFFD : cp);
    }
    return out;
}

std::string Utf8ToAnsi(const std::string& strUtf8)
{
    std::string out;
    for (size_t i = 0; i < strUtf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(strUtf8[i]);
        uint32_t cp = lead;
        size_t length = 1;
        // The lead byte alone decides the length; a stray continuation byte (0x80-0xBF) becomes
        // U+FFFD, which has no byte and is written as '?'.
        if (lead >= 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0x80) {
            cp = 0xFFFD;
        }
        // A sequence cut short at the end adds a single '?' and ends the conversion.
        if (i + length > strUtf8.size()) {
            out += '?';
            break;
        }
        for (size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(strUtf8[i + k]) & 0x3F);
        i += length;
        // Undefined positions are written as '?' too, so only defined characters come back as
        // bytes.
        const int b = IsUndefinedCodePoint(cp) ? -1 : UnicodeToCp1250(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}
