#pragma once

#include "data/DescriptionFile.h"
#include "data/PictureStore.h"
#include "data/ViewTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

// Pictures loaded by the description-file readers, kept as QImages. A picture with a
// transparent colour gets an alpha channel in which that colour is clear.
class CQtPictureStore : public IPictureStore
{
public:
    int32_t LoadPicture(const std::string& strPath, const std::string& strFormat) override;
    void SetTransparentColor(int32_t nHandle, STvkRgb rgb) override;

    void Clear() { m_arrImages.clear(); }
    // Lets a picture go that is no longer drawn; its handle stays and gives a null image.
    void Release(int32_t nHandle);
    // A null image for an unknown handle.
    const QImage& Image(int32_t nHandle) const;
    QSize Size(int32_t nHandle) const { return Image(nHandle).size(); }

private:
    std::vector<QImage> m_arrImages;
};

// Makes every pixel of the colour transparent.
QImage WithTransparentColor(const QImage& image, STvkRgb rgb);

// Converts the core's 8-bit (Windows-1250) text for display, and back.
QString ViewText(const std::string& strText);
QChar ViewChar(char ch);

inline QColor ToQColor(STvkRgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

// The font of the panes' own labels (key captions, counters, gauge labels): always the
// program's label face, whatever font the student chose for the text to copy, so that key
// captions such as "Backspace" keep fitting their keys.
STvkLogFont ViewLabelFont();

// The student's font as a QFont (pixel sizes; a positive height is a cell height).
QFont ViewFontToQFont(const STvkLogFont& font);
// Height of "Aq" in a font, as the label and text layout measure it.
int32_t MeasureTextHeight(const QFont& font);
// Fits the font's LOGFONT height to a pixel height; the fitted height stays in the font.
void FitViewFont(STvkLogFont& font, int32_t nPixelHeight);

// A string of the tutor's string table, or the given text when the table lacks it.
QString ViewResourceString(uint32_t nId, const char* pszFallbackUtf8);

// The base of the tutor's custom-painted panes. The panes never take the keyboard focus
// (it stays with the typing editor) and read their picture sets with the line readers.
class CViewExtension : public QWidget
{
    Q_OBJECT
public:
    explicit CViewExtension(QWidget* pParent = nullptr);

    static bool ReadColorLine(CDescriptionFile& file, STvkRgb& rgbOut, std::string& strError)
    {
        return ::ReadColorLine(file, rgbOut, strError);
    }
    static bool ReadIntLine(CDescriptionFile& file, int32_t& nOut, std::string& strError)
    {
        return ::ReadIntLine(file, nOut, strError);
    }
    static bool ReadPictureLine(CDescriptionFile& file, const std::string& strSetName,
                                CQtPictureStore& store, int32_t& nHandleOut, std::string& strError)
    {
        return ::ReadPictureLine(file, strSetName, store, nHandleOut, strError);
    }
};
