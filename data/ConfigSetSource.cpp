/*
 * Turns the UTF-8 sources of the shipped data into the tutor's 8-bit records. ParseConfigSetSource
 * hands a whole set source to CSourceParser, which splits it into lines with SplitTextLines, sends
 * each line by its first word to Key, Sequence, Text or Setting, and passes every value through
 * Value, which resolves escapes and converts to Windows-1250. The parser writes straight into the
 * caller's set, output name and error text, and stops at the first failing line. Lesson texts go
 * through ConvertTextSource alone. ComputeFrequencyPriorities ranks keys by the character counts
 * of a text, and FillFrequencyColumn writes those ranks back into the last column of the source's
 * key lines, in key order.
 */
#include "data/ConfigSetSource.h"

#include "common/Cp1250.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace {

bool IsSpace(char c)
{
    // Only blank and tab separate fields and are trimmed; a CR or LF stays part of the text.
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits at runs of blanks and tabs and yields no empty fields: "  a \t b " gives "a" and "b". A
// value that must hold a blank uses the \s escape.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (IsSpace(c)) {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

class CSourceParser
{
public:
    // The parser holds references to the caller's set, output name and error text and fills them
    // in place, so they must outlive it.
    CSourceParser(CDataConfigSet& set, std::string& output, std::string& error, bool allowOpen)
        : m_set(set), m_output(output), m_error(error), m_bAllowOpen(allowOpen)
    {
    }

    bool Parse(const std::string& text)
    {
        // Reset first, so the set holds only what this text gives and nothing from an earlier
        // parse survives.
        m_set.Reset();
        m_output.clear();
        const std::vector<std::string> lines = SplitTextLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Lines count from 1, and empty and comment lines still count because SplitTextLines
            // keeps empty lines, so error messages name the line as an editor shows it.
            m_nLine = static_cast<int>(i) + 1;
            const std::string line = Trim(lines[i]);
            if (line.empty() || line[0] == '#')
                continue;
            bool ok;
            // rfind at 0 tests for the prefix; the blank in it means a line such as "keys = 1" is
            // not taken for a key line but goes to Setting like every other line.
            if (line.rfind("key ", 0) == 0)
                ok = Key(line.substr(4));
            else if (line.rfind("seq ", 0) == 0)
                ok = Sequence(line.substr(4));
            else if (line.rfind("text ", 0) == 0)
                ok = Text(line.substr(5));
            else
                ok = Setting(line);
            if (!ok)
                return false;
        }
        // After the loop m_nLine still holds the last line's number, so these messages carry it;
        // for an empty text it is 0 and they carry none.
        if (m_set.m_strName.empty())
            return Fail("the set has no name");
        if (m_set.m_dataKeyboard.m_arrKeys.empty())
            return Fail("the set has no keys");
        return true;
    }

private:
    // Returns false so a caller can write return Fail(...); the message gets a "line N: " prefix
    // once a line is being read.
    bool Fail(const std::string& message)
    {
        m_error = m_nLine > 0 ? "line " + std::to_string(m_nLine) + ": " + message : message;
        return false;
    }

    // Resolves the escapes and converts to Windows-1250.
    bool Value(const std::string& raw, std::string& out)
    {
        // Escapes are resolved on the UTF-8 bytes: "a\sb" gives "a b", a doubled backslash gives
        // one, and a backslash at the very end is kept as it is. Any other escape fails with its
        // letter in the message.
        std::string plain;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 >= raw.size()) {
                plain += raw[i];
                continue;
            }
            switch (raw[++i]) {
            case 's': plain += ' '; break;
            case 'n': plain += '\n'; break;
            case 't': plain += '\t'; break;
            case '\\': plain += '\\'; break;
            default: return Fail(std::string("unknown escape \\") + raw[i]);
            }
        }
        // out receives the 8-bit form, in which a character Windows-1250 holds is one byte;
        // Character and Sequence rely on this when they require a size of 1.
        if (!Utf8ToCp1250(plain, out))
            return Fail("'" + raw + "' holds a character that Windows-1250 has not");
        return true;
    }

    bool Number(const std::string& field, int32_t nMin, int32_t nMax, int32_t& out)
    {
        // errno is cleared first because strtol only sets it on overflow. The checks reject an
        // empty field, trailing text ("12x" stops at 'x'), an overflow and a value outside nMin to
        // nMax, e.g. "10" for a finger, which must be -1 to 9.
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(field.c_str(), &end, 10);
        if (field.empty() || *end != '\0' || errno != 0 || v < nMin || v > nMax)
            return Fail("'" + field + "' is not a number from " + std::to_string(nMin) + " to " +
                        std::to_string(nMax));
        out = static_cast<int32_t>(v);
        return true;
    }

    bool Character(const std::string& field, char& out)
    {
        // "--" stands for no character and gives 0, which ComputeFrequencyPriorities skips; any
        // other field must be exactly one byte after escapes and conversion, so "ab" fails.
        if (field == "--") {
            out = 0;
            return true;
        }
        std::string value;
        if (!Value(field, value))
            return false;
        if (value.size() != 1)
            return Fail("'" + field + "' is not one character");
        out = value[0];
        return true;
    }

    bool Key(const std::string& rest)
    {
        const std::vector<std::string> f = SplitFields(rest);
        // A key line has exactly seven fields: main text, three single characters or "--", finger
        // -1 to 9, and priority and frequency priority from -1 up.
        if (f.size() != 7)
            return Fail("a key line needs MAIN SHIFT ALTGR ALTGR-SHIFT FINGER PRIORITY FREQUENCY");
        CDataKey key;
        // Value leaves m_error empty when it succeeds, so a non-empty m_error here means it has
        // already reported; only an empty main text gets a message of its own. This depends on
        // ParseConfigSetSource clearing the error before parsing.
        if (!Value(f[0], key.m_strMainChar) || key.m_strMainChar.empty())
            return m_error.empty() ? Fail("a key without a main character") : false;
        if (!Character(f[1], key.m_chShiftChar) || !Character(f[2], key.m_chAltChar) ||
            !Character(f[3], key.m_chAltShiftChar))
            return false;
        if (!Number(f[4], -1, 9, key.m_nFingerType) || !Number(f[5], -1, INT32_MAX, key.m_nKeyPriority))
            return false;
        // "?" marks a frequency not yet computed; it is accepted as -1 only when bAllowOpen is
        // set, otherwise the message tells how to fill the column.
        if (f[6] == "?") {
            if (!m_bAllowOpen)
                return Fail("the frequency column is not filled in: run tvkMaker frequencies --config");
            key.m_nFrequencyKeyPriority = -1;
        } else if (!Number(f[6], -1, INT32_MAX, key.m_nFrequencyKeyPriority)) {
            return false;
        }
        CDataKeyboard& keyboard = m_set.m_dataKeyboard;
        keyboard.m_arrKeys.push_back(key);
        // Called after the push, with the position of the key just appended.
        NoteSpecialKey(keyboard, keyboard.GetKeyCount() - 1);
        return true;
    }

    bool Sequence(const std::string& rest)
    {
        const std::vector<std::string> f = SplitFields(rest);
        if (f.size() != 2)
            return Fail("a sequence line needs CHAR KEYS");
        std::string ch, keys;
        if (!Value(f[0], ch) || !Value(f[1], keys))
            return false;
        // The character must be one byte after conversion; the key sequence it maps to may be any
        // length.
        if (ch.size() != 1)
            return Fail("'" + f[0] + "' is not one character");
        m_set.m_dataAbcdKeyboard.SetSequence(ch[0], keys);
        return true;
    }

    bool Text(const std::string& rest)
    {
        // Only the first blank-separated token is the id; the rest of the line, trimmed at both
        // ends, is the text, so inner blanks are kept and outer ones need \s. "text 12 Guten Tag"
        // sets text 12 to "Guten Tag".
        const std::string line = Trim(rest);
        size_t n = 0;
        while (n < line.size() && !IsSpace(line[n]))
            ++n;
        int32_t id = 0;
        // Any 32-bit id is accepted, negative ones included; a missing id fails because Number
        // rejects an empty field.
        if (!Number(line.substr(0, n), INT32_MIN, INT32_MAX, id))
            return false;
        std::string text;
        if (!Value(Trim(line.substr(n)), text))
            return false;
        m_set.m_dataTextTranslation.SetText(id, text);
        return true;
    }

    bool Setting(const std::string& line)
    {
        // The first '=' splits name from value, so a value may hold further '=' signs; a name
        // given twice keeps the later value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return Fail("expected 'name = value', 'key', 'seq' or 'text'");
        const std::string name = Trim(line.substr(0, eq));
        std::string value;
        // The value is resolved before the name is checked, so a bad escape is reported even for
        // an unknown setting.
        if (!Value(Trim(line.substr(eq + 1)), value))
            return false;
        CDataAbcd& abcd = m_set.m_dataAbcd;
        CDataKeyboard& keyboard = m_set.m_dataKeyboard;
        if (name == "output")
            m_output = value;
        else if (name == "name")
            m_set.m_strName = value;
        else if (name == "description")
            m_set.m_strDescription = value;
        else if (name == "source-text")
            m_set.m_strSourceTextFileName = value;
        else if (name == "alphabet.name")
            abcd.m_strName = value;
        else if (name == "alphabet.description")
            abcd.m_strDescription = value;
        else if (name == "alphabet.abcd")
            abcd.m_strAbcd = value;
        else if (name == "alphabet.low-priority")
            abcd.m_strAbcdLowPriority = value;
        else if (name == "alphabet.word-separators")
            abcd.m_strWordSeparators = value;
        else if (name == "alphabet.sentence-separators")
            abcd.m_strSentenceSeparators = value;
        else if (name == "alphabet.lower-upper")
            abcd.m_strLowerUpperCombination = value;
        else if (name == "alphabet.abbreviations")
            abcd.m_strAbbreviations = value;
        else if (name == "binding.alphabet-file")
            m_set.m_dataAbcdKeyboard.m_strAbcdFileName = value;
        else if (name == "binding.keyboard-file")
            m_set.m_dataAbcdKeyboard.m_strKeyboardFileName = value;
        else if (name == "keyboard.nr")
            keyboard.m_strKeyboardNr = value;
        else if (name == "keyboard.name")
            keyboard.m_strKeyboardName = value;
        else if (name == "keyboard.notice")
            keyboard.m_strKeyboardNotice = value;
        else if (name == "language")
            m_set.m_dataTextTranslation.m_strLanguageCode = value;
        else
            return Fail("unknown setting '" + name + "'");
        return true;
    }

    CDataConfigSet& m_set;
    std::string& m_output;
    std::string& m_error;
    bool m_bAllowOpen;
    int m_nLine = 0;
};

} // namespace

bool ParseConfigSetSource(const std::string& strUtf8, CDataConfigSet& set, std::string& strOutputName,
                          std::string& strError, bool bAllowOpenFrequency)
{
    // Cleared first because the parser's Key tests for an empty error to tell whether Value has
    // already reported one.
    strError.clear();
    CSourceParser parser(set, strOutputName, strError, bAllowOpenFrequency);
    return parser.Parse(strUtf8);
}

// A CR, a CR LF pair, or with bLfEndsLine a lone LF ends a line; without it a lone LF stays inside
// the line. Empty lines in between are kept, and a last line without an ending is added only when
// not empty: "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> SplitTextLines(const std::string& strText, bool bLfEndsLine)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\r' || (bLfEndsLine && c == '\n')) {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool ConvertTextSource(const std::string& strUtf8, std::vector<std::string>& arrLines, std::string& strError)
{
    arrLines.clear();
    std::string text = strUtf8;
    // A leading UTF-8 byte order mark is dropped so it does not become part of the first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    const std::vector<std::string> lines = SplitTextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line;
        // Line numbers count from 1 over all lines, empty ones included; on failure arrLines is
        // emptied so no partial text is returned.
        if (!Utf8ToCp1250(lines[i], line)) {
            strError = "line " + std::to_string(i + 1) + " holds a character that Windows-1250 has not";
            arrLines.clear();
            return false;
        }
        arrLines.push_back(std::move(line));
    }
    return true;
}

std::vector<int64_t> CountCharacters(const std::string& strText)
{
    std::vector<int64_t> counts(256, 0);
    // The cast makes bytes from 128 up index 128 to 255 rather than a negative position.
    for (char c : strText)
        ++counts[static_cast<unsigned char>(c)];
    return counts;
}

std::vector<int32_t> ComputeFrequencyPriorities(const CDataKeyboard& keyboard, const std::string& strText)
{
    const std::vector<int64_t> counts = CountCharacters(strText);
    const size_t n = keyboard.m_arrKeys.size();
    std::vector<int64_t> score(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const CDataKey& key = keyboard.m_arrKeys[i];
        // Keys outside the teaching order keep a score of 0 and so end with -1.
        if (key.m_nKeyPriority < 0)
            continue;
        char main = 0;
        // A one-byte main text counts as that byte; the names Space, Enter and Tab count blanks,
        // LFs and tabs; any other longer name counts nothing for the main character.
        if (key.m_strMainChar.size() == 1)
            main = key.m_strMainChar[0];
        else if (key.m_strMainChar == "Space")
            main = ' ';
        else if (key.m_strMainChar == "Enter")
            main = '\n';
        else if (key.m_strMainChar == "Tab")
            main = '\t';
        for (char c : {main, key.m_chShiftChar, key.m_chAltChar, key.m_chAltShiftChar}) {
            // 0 stands for "--" and is skipped; a key that types the same character on two levels
            // counts it twice.
            if (c != 0)
                score[i] += counts[static_cast<unsigned char>(c)];
        }
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps keyboard order among equal scores. Scores A 10, B 0, C 10, D 4 give order
    // A, C, D, B and priorities A 0, B -1, C 1, D 2; only scores above 0 take a rank, so ranks
    // stay consecutive.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return score[a] > score[b]; });
    std::vector<int32_t> priorities(n, -1);
    int32_t rank = 0;
    for (size_t i : order) {
        if (score[i] > 0)
            priorities[i] = rank++;
    }
    return priorities;
}

bool FillFrequencyColumn(const std::string& strUtf8Source, const std::vector<int32_t>& arrPriorities,
                         std::string& strOut, std::string& strError)
{
    strOut.clear();
    size_t nKey = 0;
    size_t pos = 0;
    // Works on the raw UTF-8 text split at LF only, so everything but the replaced field,
    // comments, blank lines and CR endings included, comes out byte for byte. A last line without
    // LF gets none added.
    while (pos < strUtf8Source.size()) {
        size_t end = strUtf8Source.find('\n', pos);
        const bool bLast = end == std::string::npos;
        if (bLast)
            end = strUtf8Source.size();
        std::string line = strUtf8Source.substr(pos, end - pos);
        const std::string trimmed = Trim(line);
        // Recognised as the parser does, by a trimmed line starting with "key "; counting key
        // lines in source order matches the priorities, which follow the order the parser appended
        // the keys.
        if (trimmed.rfind("key ", 0) == 0) {
            if (nKey >= arrPriorities.size()) {
                strError = "more key lines than keys";
                return false;
            }
            // Replace the last field of the line.
            size_t e = line.size();
            // Trailing blanks and a CR are stepped over and kept; the field is the run of
            // non-blanks before them. With priority 5, "key a A -- -- 1 3 ?\r" becomes "key a A --
            // -- 1 3 5\r".
            while (e > 0 && (IsSpace(line[e - 1]) || line[e - 1] == '\r'))
                --e;
            size_t b = e;
            while (b > 0 && !IsSpace(line[b - 1]))
                --b;
            line = line.substr(0, b) + std::to_string(arrPriorities[nKey++]) + line.substr(e);
        }
        strOut += line;
        if (!bLast)
            strOut += '\n';
        pos = end + 1;
    }
    // A surplus key line fails at once inside the loop; a surplus priority is only found here.
    if (nKey != arrPriorities.size()) {
        strError = "fewer key lines than keys";
        return false;
    }
    return true;
}
