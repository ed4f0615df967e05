/*
 * Saves and loads a student's settings as one XML element whose attributes hold the values. A
 * table gives each stored member an attribute name, a kind and a byte offset inside CDataSettings;
 * font members are offset through m_sLogFont. Writing walks the table in order and appends one
 * attribute per entry. Reading matches each incoming attribute against the table and stores the
 * parsed value at that offset. The element has no children or text, so the end-element and text
 * callbacks do nothing.
 */
#include "data/DataSettings.h"

#include "format/DataXml.h"

#include <cstring>
#include <functional>

namespace {

const char kSettingsElement[] = "_tvk_CDataSettings";

enum class EKind { Colour, Int, Long, Byte, String, FaceName };

struct SField
{
    // The attribute name in the file. For plain members it is the member's own name, so renaming a
    // member changes which attribute existing files fill.
    const char* m_pszName;
    // Chooses the type used at the offset: Colour as TvkColorRef, Int and Long as int32_t, Byte as
    // uint8_t, String and FaceName as std::string. The member's declared type must match.
    EKind m_eKind;
    size_t m_nOffset; // inside CDataSettings
};

#define TVK_FIELD(name, kind) {#name, EKind::kind, offsetof(CDataSettings, name)}
#define TVK_FONT(attr, member, kind) \
    {attr, EKind::kind, offsetof(CDataSettings, m_sLogFont) + offsetof(STvkLogFont, member)}

// The attributes in the order they are written.
const SField kFields[] = {
    TVK_FIELD(m_nColorBackground, Colour),
    TVK_FIELD(m_nColorBackground2, Colour),
    TVK_FIELD(m_nColorText, Colour),
    TVK_FIELD(m_nColorErrors, Colour),
    TVK_FIELD(m_bShowHelpingHands, Int),
    TVK_FIELD(m_bShowHelpingKeyboard, Int),
    TVK_FIELD(m_bShowStatistics, Int),
    TVK_FIELD(m_bShowLessonInfo, Int),
    TVK_FIELD(m_bUseSoundMetronome, Int),
    TVK_FIELD(m_bUseDisplayMetronome, Int),
    TVK_FIELD(m_nMetronomeSpeed, Int),
    TVK_FIELD(m_nCursorType, Int),
    TVK_FIELD(m_bCursorBlinking, Int),
    TVK_FIELD(m_strSoundType, String),
    TVK_FIELD(m_bSilent, Int),
    TVK_FIELD(m_nWhenErrorType, Int),
    TVK_FIELD(m_bShowColorKeyboard, Int),
    TVK_FIELD(m_bShowSpeedGraph, Int),
    TVK_FIELD(m_bStopAfter5, Int),
    TVK_FIELD(m_bSetMetronome120, Int),
    TVK_FIELD(m_nColorGrayText, Colour),
    TVK_FIELD(m_nColorSign, Colour),
    TVK_FIELD(m_bUseColoredChars, Int),
    TVK_FIELD(m_strGraphicType, String),
    TVK_FIELD(m_nSoundVolume, Int),
    TVK_FIELD(m_nMetronomeVolume, Int),
    TVK_FIELD(m_strMetronomeType, String),
    TVK_FONT("m_sLogFont_Name", lfFaceName, FaceName),
    TVK_FONT("m_sLogFont_Wight", lfWeight, Long),
    TVK_FONT("m_sLogFont_CharSet", lfCharSet, Byte),
    TVK_FONT("m_sLogFont_Height", lfHeight, Long),
    TVK_FONT("m_sLogFont_Width", lfWidth, Long),
    TVK_FONT("m_sLogFont_Italic", lfItalic, Byte),
    TVK_FONT("m_sLogFont_Escapement", lfEscapement, Long),
    TVK_FONT("m_sLogFont_Orientation", lfOrientation, Long),
    TVK_FONT("m_sLogFont_Underline", lfUnderline, Byte),
    TVK_FONT("m_sLogFont_StrikeOut", lfStrikeOut, Byte),
    TVK_FONT("m_sLogFont_ClipPrecision", lfClipPrecision, Byte),
    TVK_FONT("m_sLogFont_PitchAndFamily", lfPitchAndFamily, Byte),
    TVK_FONT("m_sLogFont_OutPrecision", lfOutPrecision, Byte),
    TVK_FONT("m_sLogFont_Quality", lfQuality, Byte),
};

#undef TVK_FIELD
#undef TVK_FONT

// Views the bytes at a table offset as the member's type; the offset and T must come from the same
// table entry.
template <class T>
T& At(CDataSettings& s, size_t offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&s) + offset);
}

template <class T>
const T& At(const CDataSettings& s, size_t offset)
{
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&s) + offset);
}

} // namespace

void WriteXml(const CDataSettings& s, std::string& out)
{
    out += "<";
    out += kSettingsElement;
    out += " ";
    for (const SField& f : kFields) {
        switch (f.m_eKind) {
        case EKind::Colour:
            // Colours are written as signed 32-bit numbers: the default background 0xFFFFFF is
            // written as 16777215.
            AppendXmlAttrInt(out, f.m_pszName, static_cast<int32_t>(At<TvkColorRef>(s, f.m_nOffset)));
            break;
        case EKind::Int:
        case EKind::Long:
            AppendXmlAttrInt(out, f.m_pszName, At<int32_t>(s, f.m_nOffset));
            break;
        case EKind::Byte:
            AppendXmlAttrInt(out, f.m_pszName, At<uint8_t>(s, f.m_nOffset));
            break;
        case EKind::String:
        case EKind::FaceName:
            AppendXmlAttr(out, f.m_pszName, At<std::string>(s, f.m_nOffset));
            break;
        }
    }
    // The element gets an empty body and an explicit closing tag rather than a self-closed tag.
    out += ">\r\n</";
    out += kSettingsElement;
    out += ">\r\n";
}

void OnStartElement(CDataSettings& s, const char* pszName, const char** ppAtts)
{
    // Start tags of any other element, including the student's own, are ignored here.
    if (std::strcmp(pszName, kSettingsElement) != 0)
        return;
    // Attributes without a table entry are skipped. A repeated attribute overwrites the earlier
    // value, and any member it does not name keeps the value s already held.
    ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
        for (const SField& f : kFields) {
            if (std::strcmp(n, f.m_pszName) != 0)
                continue;
            switch (f.m_eKind) {
            case EKind::Colour:
                At<TvkColorRef>(s, f.m_nOffset) = static_cast<TvkColorRef>(XmlAtol(v));
                break;
            case EKind::Int:
                At<int32_t>(s, f.m_nOffset) = XmlAtoi(v);
                break;
            case EKind::Long:
                At<int32_t>(s, f.m_nOffset) = XmlAtol(v);
                break;
            case EKind::Byte:
                // Only the low 8 bits are kept, so 300 is stored as 44.
                At<uint8_t>(s, f.m_nOffset) = static_cast<uint8_t>(XmlAtoi(v));
                break;
            case EKind::String:
                At<std::string>(s, f.m_nOffset) = DecodeXmlText(v);
                break;
            case EKind::FaceName: {
                std::string face = DecodeXmlText(v);
                // Longer face names are cut to the header's limit of 31 characters.
                if (face.size() > STvkLogFont::kMaxFaceName)
                    face.resize(STvkLogFont::kMaxFaceName);
                At<std::string>(s, f.m_nOffset) = face;
                break;
            }
            }
            // Each name appears once in the table, so the search stops at the first match.
            break;
        }
    });
}

void OnEndElement(CDataSettings&, const char*) {}
void OnCharacterData(CDataSettings&, const char*, int) {}
