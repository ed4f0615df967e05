/*
 * Bridges the core's data to Qt. Byte strings become QStrings, one character per byte, through the
 * Windows-1250 table. Logical fonts become QFonts. Description-file pictures are kept in a vector
 * whose index is the handle returned to the readers. Handles stay valid because Release only
 * blanks an entry, while Clear drops every entry and with it every handle.
 */
#include "views/ui/ViewExtension.h"

#include "common/Cp1250.h"
#include "common/StringTable.h"
#include "views/KeyboardLayout.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>

namespace {
// The store gets paths in the file system's encoding (GetProgramFilePath).
QString FilePathOf(const std::string& strPath)
{
    return QFile::decodeName(QByteArray::fromStdString(strPath));
}
} // namespace

QChar ViewChar(char ch)
{
    // The byte is taken as unsigned so that values above 127 index the table instead of going
    // negative.
    return QChar(static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(ch))));
}

QString ViewText(const std::string& strText)
{
    QString out;
    out.reserve(static_cast<qsizetype>(strText.size()));
    for (char ch : strText)
        out.append(ViewChar(ch));
    return out;
}

int32_t CQtPictureStore::LoadPicture(const std::string& strPath, const std::string& strFormat)
{
    const QString path = FilePathOf(strPath);
    QImage image;
    {
        QImageReader reader(path, QByteArray::fromStdString(strFormat));
        // The reader first tries the format the description file names, without sniffing; if that
        // yields nothing, the file is read again and Qt decides the format from its content.
        reader.setDecideFormatFromContent(false);
        image = reader.read();
    }
    if (image.isNull()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    if (image.isNull())
        return -1;
    // Every stored picture ends up premultiplied, the same format that WithTransparentColor
    // returns.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_arrImages.push_back(image);
    return static_cast<int32_t>(m_arrImages.size() - 1);
}

QImage WithTransparentColor(const QImage& image, STvkRgb rgb)
{
    // Converting to non-premultiplied ARGB32 gives each pixel its plain RGB values for the
    // comparison below.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(rgb.r, rgb.g, rgb.b);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key && qAlpha(line[x]) == 255)
                line[x] = 0;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CQtPictureStore::SetTransparentColor(int32_t nHandle, STvkRgb rgb)
{
    if (nHandle < 0 || nHandle >= static_cast<int32_t>(m_arrImages.size()))
        return;
    QImage& image = m_arrImages[static_cast<size_t>(nHandle)];
    image = WithTransparentColor(image, rgb);
}

void CQtPictureStore::Release(int32_t nHandle)
{
    if (nHandle >= 0 && nHandle < static_cast<int32_t>(m_arrImages.size()))
        m_arrImages[static_cast<size_t>(nHandle)] = QImage();
}

const QImage& CQtPictureStore::Image(int32_t nHandle) const
{
    static const QImage none;
    if (nHandle < 0 || nHandle >= static_cast<int32_t>(m_arrImages.size()))
        return none;
    return m_arrImages[static_cast<size_t>(nHandle)];
}

STvkLogFont ViewLabelFont()
{
    return STvkLogFont(); // the face and height a new student starts with
}

QFont ViewFontToQFont(const STvkLogFont& font)
{
    QFont out(ViewText(font.lfFaceName));
    int32_t pixels = 16;
    if (font.lfHeight < 0)
        pixels = -font.lfHeight;
    else if (font.lfHeight > 0)
        pixels = std::max(1, font.lfHeight * 4 / 5); // a cell height holds about 4/5 character
    out.setPixelSize(std::clamp(pixels, 1, 500));
    // A weight of 0 or less means normal, 400.
    const int32_t weight = font.lfWeight <= 0 ? 400 : std::clamp(font.lfWeight, 1, 1000);
    out.setWeight(static_cast<QFont::Weight>(weight));
    out.setItalic(font.lfItalic != 0);
    out.setUnderline(font.lfUnderline != 0);
    out.setStrikeOut(font.lfStrikeOut != 0);
    return out;
}

int32_t MeasureTextHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

void FitViewFont(STvkLogFont& font, int32_t nPixelHeight)
{
    font.lfHeight = FitFontHeight(font.lfHeight, nPixelHeight, [&](int32_t height) {
        // Each candidate height is measured on a copy, so the font itself changes only once, when
        // the fitted result is stored.
        STvkLogFont probe = font;
        probe.lfHeight = height;
        return MeasureTextHeight(ViewFontToQFont(probe));
    });
}

QString ViewResourceString(uint32_t nId, const char* pszFallbackUtf8)
{
    std::string text;
    if (LoadStringResource(nId, text))
        return ViewText(text);
    return QString::fromUtf8(pszFallbackUtf8);
}

CViewExtension::CViewExtension(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}
