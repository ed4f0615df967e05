#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataLessons;

// The program's own random generator: integers 0 ... 32767 from a fixed start state, so the
// sequence is the same at every program start and on every platform (a 32-bit linear
// congruential generator with the constants of the classic C run-time).
int32_t TvkRand();
// Puts the generator back into its start state (tools and tests that need a known sequence).
void TvkRandRestart();
// Draws and discards nCount numbers (none for nCount <= 0), in constant time per bit of nCount.
void TvkRandDiscard(int64_t nCount);
inline constexpr int32_t kTvkRandMax = 32767;

// What one search of the word collector looks for.
struct SWordCollectorSettings
{
    std::string m_strAllowed;      // characters a word may contain
    std::string m_strRequired;     // characters that must all occur in a word (may be empty)
    std::string m_strSeparators;   // characters that end a word
    int32_t m_nMinLength = 0;      // inclusive bounds of the word length
    int32_t m_nMaxLength = 0;
    int32_t m_nTotal = 0;          // limit on the summed length of the collected words
    int32_t m_nMode = 0;           // 0 words, 1 sentences, 2 phrases
    std::string m_strLowerUpper;   // lower-upper pairs of the alphabet (colons ignored)
    // The alphabet's abbreviations and ordinal words (CDataAbcd::m_strAbbreviations): their
    // full stop ends no sentence or phrase.
    std::string m_strAbbreviations;
};

// Collects words, sentences or phrases of a source text made of allowed characters only.
// Every collected item is kept in a character tree, so the duplicate check of a word costs
// the length of the word.
class CWordCollector
{
public:
    enum EMode { kWords = 0, kSentences = 1, kPhrases = 2 };

    // Walks strSource once and writes the collected items into strOut (replaced).
    // Returns the number of items collected.
    int32_t CollectWords(const SWordCollectorSettings& settings, const std::string& strSource,
                         std::string& strOut);

    // The items of the last search, in the order found.
    const std::vector<std::string>& Words() const { return m_arrWords; }
    // Parallel to Words(): where each item starts in the source.
    const std::vector<size_t>& Starts() const { return m_arrStarts; }

private:
    struct SNode
    {
        unsigned char m_ch = 0;
        bool m_bEnd = false;
        int32_t m_nFirstChild = -1;
        int32_t m_nNextSibling = -1;
    };

    // True when the word is in the tree; with bInsert it is added when missing.
    bool FindWord(const std::string& strWord, bool bInsert);

    std::vector<SNode> m_arrNodes;  // node 0 is the root
    std::vector<std::string> m_arrWords;
    std::vector<size_t> m_arrStarts;
};

// Whether the full stop at nDot of the text belongs to an abbreviation of the list (entries
// separated by blanks, "z.B." also matching "z. B.") or ends an ordinal ("am 14. Mai" with
// "Mai" in the list, or a number before a lower-case word).
bool IsAbbreviationOrOrdinal(const std::string& strText, size_t nDot, const std::string& strAbbreviations);

// The text cut or repeated to about nLength characters, starting further in for a higher
// variation.
std::string FitText(std::string strText, int32_t nVariation, int32_t nLength);

// Random practice lines of the characters strChars (the newest last), drawn from TvkRand().
std::string MakeDrill(int32_t nVariation, const std::string& strChars);
// The same drill as its separate lines (MakeDrill joins them without a separator).
std::vector<std::string> MakeDrillLines(int32_t nVariation, const std::string& strChars);

// The characters taught in lessons 0 ... nLessonIndex; those of lesson nLessonIndex also go to
// strNewChars (replaced). Every taught character other than space and LF is removed from
// strWordSeparators.
std::string GetAllowedCharacters(const CDataLessons& series, int32_t nLessonIndex,
                                 std::string& strWordSeparators, std::string& strNewChars);

// Trims the text and folds runs of blanks and line ends.
void NormalizeLessonText(std::string& strText);

// One piece a lesson text was made of: a sentence, a phrase or a word of a new character's list.
struct SLessonPiece
{
    enum EKind { kSentence = 0, kPhrase = 1, kCharWord = 2 };
    int32_t m_nKind = kSentence;
    std::string m_strText;     // as served (lower case while no capital is taught)
    size_t m_nSourceStart = 0; // where it starts in the source (leading blanks included)
};

// What a lesson text was made of, for checks and tools.
struct SLessonMakeup
{
    std::vector<SLessonPiece> m_arrPieces; // every piece served, in the order of the text
    std::string m_strSentencePart;        // the closing part: sentences, then what fills it
    int32_t m_nSentenceBudget = 0;         // the length that part aims at
    size_t m_nWalkStart = 0;               // the line where the sentence walk started
};

// The lesson text for lesson nLessonIndex of the series, built from an already joined source
// text (every line followed by LF). False, with the error text in strText, when the source
// gives too little material. With pMakeup, the pieces the text was made of are told there.
bool GenerateLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                        std::string& strText, SLessonMakeup* pMakeup = nullptr);

// The line start where the sentence walk of a lesson's try begins: it moves through the text
// with the try (a twentieth of the text per try) and lies elsewhere for each lesson.
size_t SentenceWalkStart(const std::string& strSource, int32_t nLessonIndex, int32_t nVariation);

// The target length of a lesson text: minutes x speed limit of the lesson, at most 1200;
// 1000 for an index that is not a lesson.
int32_t LessonTargetLength(const CDataLessons& series, int32_t nLessonIndex);
// The variation of a lesson: the number of tries in its summary, 0 when there is none.
int32_t LessonVariation(const CDataLessons& series, int32_t nLessonIndex);

// Joins the lines of a lesson text file, every line followed by LF.
std::string JoinSourceLines(const std::vector<std::string>& arrLines);
