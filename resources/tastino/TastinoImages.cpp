#include "resources/tastino/TastinoImages.h"

#include "common/ProgramPath.h"

#include <QBitmap>
#include <QHash>
#include <QPixmap>

#include <memory>

namespace {

QHash<QString, std::shared_ptr<QImage>>& HeaderPictures()
{
    static QHash<QString, std::shared_ptr<QImage>> pictures;
    return pictures;
}

QHash<int, QImage>& ButtonBitmaps()
{
    static QHash<int, QImage> bitmaps;
    return bitmaps;
}

QString ImagePath(const QString& strFileName)
{
    return QString::fromStdString(GetProgramFilePath("image", strFileName.toStdString()));
}

} // namespace

const QImage* TvkHeaderPicture(const QString& strFileName)
{
    auto& pictures = HeaderPictures();
    auto it = pictures.find(strFileName);
    if (it == pictures.end()) {
        auto image = std::make_shared<QImage>();
        image->load(ImagePath(strFileName));
        it = pictures.insert(strFileName, image);
    }
    return it.value().get();
}

void TvkClearHeaderPictures()
{
    // The images stay alive for pages that still point at them; only the cache forgets.
    static QList<std::shared_ptr<QImage>> keep;
    for (const auto& p : HeaderPictures())
        keep.append(p);
    HeaderPictures().clear();
    ButtonBitmaps().clear();
}

QString TvkButtonBitmapFile(int nBitmap)
{
    return QStringLiteral("buttons%1.png").arg(nBitmap);
}

QIcon TvkButtonIcon(int nBitmap, int nIndex)
{
    auto& bitmaps = ButtonBitmaps();
    auto it = bitmaps.find(nBitmap);
    if (it == bitmaps.end()) {
        QImage strip;
        strip.load(ImagePath(TvkButtonBitmapFile(nBitmap)));
        if (!strip.isNull()) {
            strip = strip.convertToFormat(QImage::Format_ARGB32);
            // Pixels of the mask colour are transparent.
            const QRgb mask = qRgb(192, 192, 192);
            for (int y = 0; y < strip.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
                for (int x = 0; x < strip.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                        line[x] = 0;
            }
        }
        it = bitmaps.insert(nBitmap, strip);
    }
    const QImage& strip = it.value();
    const int x = nIndex * kTvkButtonIconWidth;
    if (strip.isNull() || nIndex < 0 || x + kTvkButtonIconWidth > strip.width())
        return QIcon();
    return QIcon(QPixmap::fromImage(strip.copy(x, 0, kTvkButtonIconWidth, kTvkButtonIconHeight)));
}
