/*
 * Declares a student's settings with their defaults: colours, display and metronome switches,
 * sound choices and the editor font. DataSettings.cpp reads and writes these members by byte
 * offset, so each stored member's type must stay the one its table kind expects.
 */
#pragma once

#include <cstdint>
#include <string>

// A colour as the files hold it: red in the low byte, then green, then blue.
using TvkColorRef = uint32_t;

// The editor's font, field by field as the platform's logical-font record holds it.
struct STvkLogFont
{
    int32_t lfHeight = -19;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 238;
    uint8_t lfOutPrecision = 3;
    uint8_t lfClipPrecision = 2;
    uint8_t lfQuality = 1;
    uint8_t lfPitchAndFamily = 49;
    std::string lfFaceName = "Arial"; // at most 31 characters

    // The reader cuts longer face names from a file to this length.
    static constexpr size_t kMaxFaceName = 31;
};

// One student's settings.
class CDataSettings
{
public:
    // With red in the low byte, 0x1702DF holds red 0xDF, green 0x02 and blue 0x17.
    TvkColorRef m_nColorBackground = 0xFFFFFF;
    TvkColorRef m_nColorBackground2 = 0xFFFFFF;
    TvkColorRef m_nColorText = 0x000000;
    TvkColorRef m_nColorGrayText = 0x7D7D7D;
    TvkColorRef m_nColorErrors = 0x1702DF;
    TvkColorRef m_nColorSign = 0xA0A0A0;
    std::string m_strGraphicType = "standard";
    int32_t m_bShowHelpingHands = 1;
    int32_t m_bShowHelpingKeyboard = 1;
    int32_t m_bShowStatistics = 1;
    int32_t m_bShowColorKeyboard = 1;
    int32_t m_bShowSpeedGraph = 0;
    int32_t m_bShowLessonInfo = 0;
    int32_t m_bUseColoredChars = 1;
    std::string m_strSoundType = "standard";
    std::string m_strMetronomeType = "standard";
    int32_t m_nSoundVolume = 60;
    int32_t m_nMetronomeVolume = 90;
    int32_t m_bUseSoundMetronome = 0;
    int32_t m_bUseDisplayMetronome = 0;
    int32_t m_nMetronomeSpeed = 80;
    int32_t m_bSetMetronome120 = 1;
    int32_t m_nCursorType = 0;
    int32_t m_bCursorBlinking = 1;
    int32_t m_bSilent = 0;
    int32_t m_nWhenErrorType = 0;
    int32_t m_bStopAfter5 = 1;
    STvkLogFont m_sLogFont;

    // Assigning a default-constructed object returns every member, the font included, to the
    // defaults above.
    void Reset() { *this = CDataSettings(); }
};

void WriteXml(const CDataSettings& settings, std::string& strOut);
void OnStartElement(CDataSettings& settings, const char* pszName, const char** ppAtts);
void OnEndElement(CDataSettings& settings, const char* pszName);
void OnCharacterData(CDataSettings& settings, const char* pszText, int nLength);
