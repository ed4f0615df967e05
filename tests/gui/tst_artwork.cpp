#include "common/ProgramPath.h"
#include "common/ui/ProgramIcon.h"
#include "resources/tastino/TastinoImages.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

// The pictures the artwork generator paints into the built program folder.
class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetProgramFolder(TASTINO_PROGRAM_DIR);
        TvkClearHeaderPictures();
    }
    void cleanupTestCase() { SetProgramFolder(std::string()); }

    void headerPictures_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* f : {"Results.jpg", "Pupil.jpg", "IO.jpg", "Break.jpg", "File.jpg", "Personal.jpg",
                              "Graph.jpg", "Selection.jpg", "tvk_2.jpg"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void headerPictures()
    {
        QFETCH(QString, file);
        const QImage* pImage = TvkHeaderPicture(file);
        QVERIFY(pImage && !pImage->isNull());
        QVERIFY(pImage->width() >= 60 && pImage->height() >= 40);
        if (file != QLatin1String("tvk_2.jpg"))
            QCOMPARE(pImage->height(), 64); // one band height for every page
    }

    void buttonBitmaps()
    {
        for (int bitmap : {kTvkButtonBitmap138, kTvkButtonBitmap4009}) {
            QImage strip(QString::fromStdString(GetProgramFilePath("image", TvkButtonBitmapFile(bitmap).toStdString())));
            QCOMPARE(strip.size(), QSize(10 * kTvkButtonIconWidth, kTvkButtonIconHeight));
            for (int i = 0; i < 10; ++i) {
                const QIcon icon = TvkButtonIcon(bitmap, i);
                QVERIFY(!icon.isNull());
                // Every image has something drawn and a see-through background.
                const QImage img = icon.pixmap(kTvkButtonIconWidth, kTvkButtonIconHeight).toImage();
                int nInk = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        nInk += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
                QVERIFY2(nInk > 20 && nInk < img.width() * img.height() * 3 / 4,
                         qPrintable(QStringLiteral("%1/%2").arg(bitmap).arg(i)));
            }
            QVERIFY(TvkButtonIcon(bitmap, 10).isNull());
        }
    }

    // "Datei wählen" (image 5 of bitmap 4009) shows a file, not the chart of the results
    // buttons (image 5 of bitmap 138).
    void chooseFileIconIsNotTheChart()
    {
        const QSize size(kTvkButtonIconWidth, kTvkButtonIconHeight);
        const QImage file = TvkButtonIcon(kTvkButtonBitmap4009, 5).pixmap(size).toImage();
        const QImage chart = TvkButtonIcon(kTvkButtonBitmap138, 5).pixmap(size).toImage();
        QVERIFY(!file.isNull() && !chart.isNull());
        QVERIFY(file != chart);
        const QImage text = TvkButtonIcon(kTvkButtonBitmap4009, 7).pixmap(size).toImage();
        QVERIFY(file != text);
    }

    // The program icon in every size a desktop asks for, in the icon theme's layout.
    void programIcon_data()
    {
        QTest::addColumn<int>("nSize");
        for (int nSize : kProgramIconSizes)
            QTest::newRow(qPrintable(QString::number(nSize))) << nSize;
    }
    void programIcon()
    {
        QFETCH(int, nSize);
        const QString path = QFile::decodeName(QByteArray::fromStdString(GetProgramFilePath(ProgramIconFile(nSize))));
        QVERIFY2(path.endsWith(QStringLiteral("/icons/hicolor/%1x%1/apps/tastino.png").arg(nSize)), qPrintable(path));
        const QImage image(path);
        QCOMPARE(image.size(), QSize(nSize, nSize));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                     // a see-through corner
        QCOMPARE(qAlpha(image.pixel(nSize / 2, nSize / 2)), 255);   // an opaque middle
        const QIcon icon = TvkProgramIcon(QString::fromLatin1(TASTINO_PROGRAM_DIR "/"));
        QVERIFY(icon.availableSizes().contains(QSize(nSize, nSize)));
        // The icon reads its pictures from the files when asked: the file's picture at its
        // size, a smaller size made from the next larger file.
        QCOMPARE(icon.pixmap(QSize(nSize, nSize)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(icon.actualSize(QSize(nSize - 1, nSize - 1)), QSize(nSize - 1, nSize - 1));
        QCOMPARE(icon.pixmap(QSize(nSize - 1, nSize - 1)).size(), QSize(nSize - 1, nSize - 1));
    }
    void programIconOfAFolderWithoutIcons()
    {
        QTemporaryDir empty;
        const QIcon icon = TvkProgramIcon(empty.path() + QLatin1Char('/'));
        QVERIFY(icon.isNull());
        QVERIFY(icon.availableSizes().isEmpty());
        QVERIFY(icon.pixmap(QSize(32, 32)).isNull());
    }
    // The settings offer every sub-folder of "image" as a picture set and log each one that has
    // no description file, so nothing else may live there.
    void imageFolderHoldsOnlyPictureSets()
    {
        const QDir image(QString::fromLatin1(TASTINO_PROGRAM_DIR "/image"));
        const QStringList folders = image.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString& folder : folders)
            QVERIFY2(QFile::exists(image.filePath(folder + QStringLiteral(".images"))), qPrintable(folder));
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
