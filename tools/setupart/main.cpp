// setupart <output folder> <page text folder> <licence file>
//
// Paints the installer's page pictures instA.jpg (welcome), instB.jpg (last page),
// instC.jpg (licence) and instD.jpg (name) in one calm style: a pale blue field, a row of
// key caps at the foot and a small sign per page. Then writes the page texts
// "wellcome.txt", "licence.txt" (followed by the full licence) and "final.txt" as the
// installer reads them: Windows-1250 with CR LF line ends.

#include "common/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Size of every page picture, in pixels.
constexpr int kWidth = 164;
constexpr int kHeight = 314;

// Ink is used for headings and labels, Accent for rules and highlighted edges, KeyFace and KeyEdge
// for ordinary key caps.
const QColor kInk(38, 66, 104);
const QColor kAccent(86, 140, 196);
const QColor kKeyFace(250, 252, 255);
const QColor kKeyEdge(170, 190, 214);

void DrawKey(QPainter& p, const QRectF& r, const QString& label, bool highlighted)
{
    // A highlighted key gets an accent edge, a pale blue face and a bold dark label; the others
    // get a grey label. An empty label draws only the cap.
    p.setPen(QPen(highlighted ? kAccent : kKeyEdge, 1.2));
    p.setBrush(highlighted ? QColor(222, 236, 250) : kKeyFace);
    p.drawRoundedRect(r, 4, 4);
    if (label.isEmpty())
        return;
    QFont font(QStringLiteral("Arial"));
    // The font is half the cap height, truncated. For example, a 19 px cap gives int(9.5) = 9 px.
    font.setPixelSize(static_cast<int>(r.height() * 0.5));
    font.setBold(highlighted);
    p.setFont(font);
    p.setPen(highlighted ? kInk : QColor(110, 128, 150));
    p.drawText(r, Qt::AlignCenter, label);
}

// Paints the parts in a fixed order: the gradient field, the heading with its rule, the sign
// inside the rectangle it is given, the title, and then the key rows. The painter is ended before
// the image is returned, so all drawing is finished.
QImage Page(const QString& title, const std::function<void(QPainter&, const QRectF&)>& sign)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient field(0, 0, 0, kHeight);
    field.setColorAt(0.0, QColor(236, 243, 251));
    field.setColorAt(1.0, QColor(206, 222, 240));
    p.fillRect(image.rect(), field);

    // The name of the program at the head.
    QFont name(QStringLiteral("Arial"));
    name.setPixelSize(26);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kInk);
    p.drawText(QRectF(0, 18, kWidth, 34), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Tastino"));
    p.setPen(QPen(kAccent, 2));
    // The rule runs from x 48 to x 116, centred under the heading.
    p.drawLine(QPointF(48, 56), QPointF(kWidth - 48, 56));

    // The page's sign in the middle and its word below it.
    sign(p, QRectF(32, 82, kWidth - 64, 100));
    QFont word(QStringLiteral("Arial"));
    word.setPixelSize(15);
    p.setFont(word);
    p.setPen(kInk);
    p.drawText(QRectF(0, 192, kWidth, 24), Qt::AlignHCenter | Qt::AlignVCenter, title);

    // Three rows of key caps at the foot, staggered as on a keyboard; the home key F is marked.
    const QString rows[3] = {QStringLiteral("QWERTZ"), QStringLiteral("ASDFGH"), QStringLiteral("YXCVBN")};
    const qreal key = 19, gap = 4;
    // 6 × 19 + 5 × 4 = 134 px per row.
    const qreal rowWidth = 6 * key + 5 * gap;
    for (int row = 0; row < 3; ++row) {
        const qreal y = 236 + row * (key + gap);
        // Each row starts 6 px further right: x0 is 9, 15 and 21. The rows sit at y 236, 259 and
        // 282, so the last one ends at 301, inside the 314 px height.
        const qreal x0 = (kWidth - rowWidth - 12) / 2 + row * 6;
        for (int i = 0; i < rows[row].size(); ++i) {
            const QString label = rows[row].mid(i, 1);
            DrawKey(p, QRectF(x0 + i * (key + gap), y, key, key), label,
                    label == QLatin1String("F"));
        }
    }
    p.end();
    return image;
}

void SignWelcome(QPainter& p, const QRectF& r)
{
    // Two key caps F and J, the resting places of the index fingers.
    const qreal size = 44;
    // Two 44 px caps with 12 px between them, centred on the sign box. With the box centre at x
    // 82, F spans 32 to 76 and J spans 88 to 132.
    const qreal y = r.center().y() - size / 2;
    DrawKey(p, QRectF(r.center().x() - size - 6, y, size, size), QStringLiteral("F"), true);
    DrawKey(p, QRectF(r.center().x() + 6, y, size, size), QStringLiteral("J"), true);
    p.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::RoundCap));
    // A short bar 9 px above the bottom edge of each cap: 54 to 62 on F and 106 to 114 on J.
    p.drawLine(QPointF(r.center().x() - size / 2 - 6, y + size - 9),
               QPointF(r.center().x() - size / 2 - 6 + 8, y + size - 9));
    p.drawLine(QPointF(r.center().x() + size / 2 + 2, y + size - 9),
               QPointF(r.center().x() + size / 2 + 10, y + size - 9));
}

void SignLicence(QPainter& p, const QRectF& r)
{
    // A sheet with lines of text.
    const QRectF sheet(r.center().x() - 30, r.top() + 6, 60, 80);
    p.setPen(QPen(kKeyEdge, 1.2));
    p.setBrush(kKeyFace);
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const qreal y = sheet.top() + 14 + i * 10;
        const qreal right = sheet.right() - (i == 5 ? 26 : 10);
        p.drawLine(QPointF(sheet.left() + 10, y), QPointF(right, y));
    }
}

void SignName(QPainter& p, const QRectF& r)
{
    // A name field with a cursor.
    const QRectF field(r.left() + 4, r.center().y() - 18, r.width() - 8, 36);
    p.setPen(QPen(kAccent, 1.5));
    p.setBrush(kKeyFace);
    p.drawRoundedRect(field, 5, 5);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(field.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Anna"));
    // The cursor sits 3 px after the measured width of the sample text, so it follows the text
    // whatever the font's metrics.
    const qreal x = field.left() + 10 + QFontMetricsF(font).horizontalAdvance(QStringLiteral("Anna")) + 3;
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(x, field.top() + 9), QPointF(x, field.bottom() - 9));
}

void SignFinal(QPainter& p, const QRectF& r)
{
    // A round mark with a tick.
    const QPointF c = r.center();
    p.setPen(QPen(kAccent, 2));
    p.setBrush(QColor(222, 236, 250));
    // A circle of radius 36 px around the centre of the sign box, with the tick drawn over it.
    p.drawEllipse(c, 36, 36);
    QPainterPath tick;
    tick.moveTo(c.x() - 17, c.y() + 1);
    tick.lineTo(c.x() - 5, c.y() + 13);
    tick.lineTo(c.x() + 18, c.y() - 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

bool ReadUtf8(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is decoded as UTF-8; an empty file gives empty text and true.
    text = QString::fromUtf8(file.readAll());
    return true;
}

bool WritePageText(const QString& path, QString text)
{
    // CR LF is first reduced to LF, so line ends that are already CR LF do not become CR CR LF
    // when every LF is widened.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const std::string ansi = Utf8ToAnsi(text.toStdString());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every converted byte was written.
    return file.write(ansi.data(), static_cast<qint64>(ansi.size())) ==
           static_cast<qint64>(ansi.size());
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is created before the argument check, because QPainter text and fonts
    // need a QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: setupart <output folder> <page text folder> <licence file>\n");
        // Exit status 2 is used for bad arguments; 1 is used below for any file that cannot be
        // read or written.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString texts = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    const QString licence = QString::fromLocal8Bit(argv[3]);
    // Creates the output folder along with any missing parents. A folder that cannot be made shows
    // up as a failed save below.
    QDir().mkpath(out);

    const struct
    {
        const char* file;
        QString title;
        void (*sign)(QPainter&, const QRectF&);
    } pages[] = {
        {"instA.jpg", QStringLiteral("Willkommen"), SignWelcome},
        {"instB.jpg", QStringLiteral("Fertig"), SignFinal},
        {"instC.jpg", QStringLiteral("Lizenz"), SignLicence},
        {"instD.jpg", QStringLiteral("Ihr Name"), SignName},
    };
    for (const auto& page : pages) {
        // Each page is saved as a JPEG at quality 92. The first failure stops the program.
        if (!Page(page.title, page.sign).save(out + QLatin1String(page.file), "JPG", 92)) {
            std::fprintf(stderr, "setupart: cannot write %s\n", page.file);
            return 1;
        }
    }

    // Each page text is read from the page text folder under the same name it is written with in
    // the output folder.
    for (const char* name : {"wellcome.txt", "licence.txt", "final.txt"}) {
        QString text;
        if (!ReadUtf8(texts + QLatin1String(name), text)) {
            std::fprintf(stderr, "setupart: cannot read %s\n", name);
            return 1;
        }
        if (QLatin1String(name) == QLatin1String("licence.txt")) {
            QString full;
            if (!ReadUtf8(licence, full)) {
                std::fprintf(stderr, "setupart: cannot read the licence\n");
                return 1;
            }
            // The licence page text is followed by a newline and then the full licence.
            // WritePageText turns that newline into CR LF like all the others.
            text += QLatin1Char('\n') + full;
        }
        if (!WritePageText(out + QLatin1String(name), text)) {
            std::fprintf(stderr, "setupart: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
