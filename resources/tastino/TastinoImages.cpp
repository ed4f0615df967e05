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

// The button icons cut from their strips, one picture each that every button shares; the
// strips themselves are not kept, and each is read once.
QHash<QPair<int, int>, QPixmap>& ButtonIcons()
{
    static QHash<QPair<int, int>, QPixmap> icons;
    return icons;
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
    ButtonIcons().clear();
}

QString TvkButtonBitmapFile(int nBitmap)
{
    return QStringLiteral("buttons%1.png").arg(nBitmap);
}

QIcon TvkButtonIcon(int nBitmap, int nIndex)
{
    auto& icons = ButtonIcons();
    auto it = icons.find(QPair<int, int>(nBitmap, nIndex));
    if (it == icons.end()) {
        // The strip is read once: every icon in it is cut and kept (a missing one as null).
        QImage strip;
        strip.load(ImagePath(TvkButtonBitmapFile(nBitmap)));
        const int nCount = strip.isNull() ? 0 : strip.width() / kTvkButtonIconWidth;
        const QRgb mask = qRgb(192, 192, 192);
        for (int i = 0; i < nCount; ++i) {
            QImage image = strip.copy(i * kTvkButtonIconWidth, 0, kTvkButtonIconWidth, kTvkButtonIconHeight)
                               .convertToFormat(QImage::Format_ARGB32);
            // Pixels of the mask colour are transparent.
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                        line[x] = 0;
            }
            icons.insert(QPair<int, int>(nBitmap, i), QPixmap::fromImage(image));
        }
        it = icons.find(QPair<int, int>(nBitmap, nIndex));
        if (it == icons.end())
            it = icons.insert(QPair<int, int>(nBitmap, nIndex), QPixmap());
    }
    return it.value().isNull() ? QIcon() : QIcon(it.value());
}
