#include "views/ui/ViewExtension.h"

#include "common/StringTable.h"
#include "views/KeyboardLayout.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>

namespace {
// Windows-1250, 0x80 to 0xFF (0 where the code page has no character).
const char16_t kCp1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

QString FilePathOf(const std::string& strPath)
{
    return ViewText(strPath);
}
} // namespace

QChar ViewChar(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80)
        return QChar(c);
    const char16_t u = kCp1250High[c - 0x80];
    return u != 0 ? QChar(u) : QChar(0xFFFD);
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
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_arrImages.push_back(image);
    return static_cast<int32_t>(m_arrImages.size() - 1);
}

QImage WithTransparentColor(const QImage& image, STvkRgb rgb)
{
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

const QImage& CQtPictureStore::Image(int32_t nHandle) const
{
    static const QImage none;
    if (nHandle < 0 || nHandle >= static_cast<int32_t>(m_arrImages.size()))
        return none;
    return m_arrImages[static_cast<size_t>(nHandle)];
}

QFont ViewFontToQFont(const SViewFont& font)
{
    QFont out(ViewText(font.m_strFaceName));
    int32_t pixels = 16;
    if (font.m_nHeight < 0)
        pixels = -font.m_nHeight;
    else if (font.m_nHeight > 0)
        pixels = std::max(1, font.m_nHeight * 4 / 5); // a cell height holds about 4/5 character
    out.setPixelSize(std::max(1, pixels));
    const int32_t weight = font.m_nWeight <= 0 ? 400 : std::clamp(font.m_nWeight, 1, 1000);
    out.setWeight(static_cast<QFont::Weight>(weight));
    out.setItalic(font.m_nItalic != 0);
    out.setUnderline(font.m_nUnderline != 0);
    out.setStrikeOut(font.m_nStrikeOut != 0);
    return out;
}

int32_t MeasureTextHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

void FitViewFont(SViewFont& font, int32_t nPixelHeight)
{
    font.m_nHeight = FitFontHeight(font.m_nHeight, nPixelHeight, [&](int32_t height) {
        SViewFont probe = font;
        probe.m_nHeight = height;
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
