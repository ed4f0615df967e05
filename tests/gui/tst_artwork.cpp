#include "common/ProgramPath.h"
#include "resources/tastino/TastinoImages.h"

#include "TestPaths.h"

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
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
