// Paints the tutor's interface pictures: the eight header pictures of the wizard pages,
// the about picture, the two button bitmaps (ten 42 x 35 icons side by side) and the
// program icon in the sizes of the desktop's icon theme.
// Usage: tvkUiArt <output folder>

#include "common/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// One palette for everything.
const QColor kDeep(0x2f, 0x5d, 0x7c);
// These colours are shared by the header pictures, the about picture and the program icon.
const QColor kLight(0x7f, 0xad, 0xc8);
const QColor kInk(0xff, 0xff, 0xff);
const QColor kAccent(0xf2, 0xc1, 0x4e);
// The dark ink of the button icons, which are drawn on a transparent background.
const QColor kIconInk(0x34, 0x4a, 0x5e);
const QColor kGreen(0x3a, 0x9a, 0x4b);
const QColor kRed(0xc8, 0x3a, 0x32);
const QColor kBlue(0x2f, 0x6f, 0xb0);

QPen Pen(const QColor& c, double w)
{
    // Round caps and joins soften the ends of thick strokes in the pictograms and icons.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- pictograms in a 100 x 100 box -----------------------------------------------------

void Person(QPainter& p, double x, double y, double s)
{
    // The head has radius 13s, centred 18s above (x, y). The body spans 52s wide, with shoulders
    // curving from y - 2s down to y + 30s. The current pen and brush are used.
    p.drawEllipse(QPointF(x, y - 18 * s), 13 * s, 13 * s);
    QPainterPath body;
    body.moveTo(x - 26 * s, y + 30 * s);
    body.cubicTo(x - 26 * s, y + 2 * s, x - 14 * s, y - 2 * s, x, y - 2 * s);
    body.cubicTo(x + 14 * s, y - 2 * s, x + 26 * s, y + 2 * s, x + 26 * s, y + 30 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void Keyboard(QPainter& p, const QRectF& r, const QColor& key, const QColor& base)
{
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRoundedRect(r, r.height() * 0.12, r.height() * 0.12);
    const int cols = 10;
    const double gap = r.width() * 0.02;
    // Ten keys and eleven gaps fill the width, and four rows with five gaps fill the height. For
    // 88 x 46, the gap is 1.76, a key is 6.864 wide and 9.3 high.
    const double kw = (r.width() - gap * (cols + 1)) / cols;
    const double kh = (r.height() - gap * 5) / 4;
    p.setBrush(key);
    for (int row = 0; row < 3; ++row) {
        // Each lower row shifts right by 0.3 key widths per row and drops one key, so the stagger
        // stays on the base.
        const double off = row * kw * 0.3;
        for (int c = 0; c < cols - (row > 0 ? 1 : 0); ++c)
            p.drawRoundedRect(QRectF(r.left() + gap + off + c * (kw + gap), r.top() + gap + row * (kh + gap), kw, kh),
                              kw * 0.15, kw * 0.15);
    }
    // The space bar sits in the fourth row, half the width and centred.
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.25, r.top() + gap + 3 * (kh + gap), r.width() * 0.5, kh),
                      kw * 0.15, kw * 0.15);
}

// Draws in a 100 x 100 box, which callers place by translate and scale. A kind not listed here
// draws nothing but the render hint and brush setup.
void DrawPictogram(QPainter& p, const QString& kind)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    if (kind == QLatin1String("Results")) {
        // bars with a tick
        const double h[] = {30, 48, 40, 62};
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(14 + i * 18, 86 - h[i], 12, h[i]), 2, 2);
        p.setPen(Pen(kAccent, 7));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(56, 24), QPointF(68, 36), QPointF(90, 10)}));
    } else if (kind == QLatin1String("Pupil")) {
        Person(p, 42, 52, 1.2);
        p.setPen(Pen(kAccent, 7));
        p.drawLine(QPointF(80, 18), QPointF(80, 42));
        p.drawLine(QPointF(68, 30), QPointF(92, 30));
    } else if (kind == QLatin1String("Personal")) {
        Person(p, 40, 52, 1.2);
        p.setPen(Pen(kAccent, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(78, 28), 9, 9);
        p.drawLine(QPointF(78, 37), QPointF(78, 64));
        p.drawLine(QPointF(78, 52), QPointF(86, 52));
        p.drawLine(QPointF(78, 60), QPointF(85, 60));
    } else if (kind == QLatin1String("IO")) {
        Keyboard(p, QRectF(6, 30, 88, 46), kDeep, kInk);
    } else if (kind == QLatin1String("Break")) {
        // a cup
        p.setPen(Pen(kInk, 6));
        p.setBrush(Qt::NoBrush);
        // The handle ring is drawn first, so the cup body drawn after it covers its left part.
        p.drawEllipse(QPointF(72, 56), 11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPainterPath cup;
        cup.moveTo(18, 38);
        cup.lineTo(76, 38);
        cup.cubicTo(76, 70, 66, 82, 47, 82);
        cup.cubicTo(28, 82, 18, 70, 18, 38);
        p.drawPath(cup);
        p.drawRoundedRect(QRectF(10, 86, 74, 6), 3, 3);
        p.setPen(Pen(kAccent, 4));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            QPainterPath steam;
            const double x = 32 + i * 14;
            steam.moveTo(x, 30);
            steam.cubicTo(x - 6, 22, x + 6, 16, x, 8);
            p.drawPath(steam);
        }
    } else if (kind == QLatin1String("File")) {
        QPainterPath doc;
        doc.moveTo(24, 8);
        doc.lineTo(62, 8);
        doc.lineTo(80, 26);
        doc.lineTo(80, 92);
        doc.lineTo(24, 92);
        doc.closeSubpath();
        p.drawPath(doc);
        p.setBrush(kLight);
        p.drawPolygon(QPolygonF({QPointF(62, 8), QPointF(62, 26), QPointF(80, 26)}));
        p.setPen(Pen(kDeep, 4));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(33, 40 + i * 10), QPointF(i == 4 ? 56 : 71, 40 + i * 10));
    } else if (kind == QLatin1String("Graph")) {
        p.setPen(Pen(kInk, 5));
        p.drawLine(QPointF(12, 10), QPointF(12, 88));
        p.drawLine(QPointF(12, 88), QPointF(92, 88));
        // A dashed line marks a level on the graph.
        p.setPen(QPen(kAccent, 4, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 38), QPointF(92, 38));
        p.setPen(Pen(kInk, 6));
        p.drawPolyline(QPolygonF({QPointF(14, 78), QPointF(32, 60), QPointF(48, 66), QPointF(66, 40),
                                  QPointF(88, 22)}));
    } else if (kind == QLatin1String("Selection")) {
        for (int i = 0; i < 4; ++i) {
            // The second row is drawn in the accent colour and with a longer bar, as the chosen
            // entry.
            p.setBrush(i == 1 ? kAccent : kInk);
            p.drawRoundedRect(QRectF(10, 12 + i * 21, 14, 14), 3, 3);
            p.drawRoundedRect(QRectF(30, 14 + i * 21, i == 1 ? 60 : 50, 10), 3, 3);
        }
    }
}

QImage HeaderPicture(const QString& kind)
{
    const int w = 120, h = 64;
    // RGB32 has no alpha; these pictures are saved as JPEG.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, kLight);
    g.setColorAt(1, kDeep);
    p.fillRect(img.rect(), g);
    // soft circles for depth
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(18, 58), 40, 40);
    p.drawEllipse(QPointF(104, 4), 26, 26);
    // A scale of 0.52 maps the 100 box to 52 px. The offset 60 - 26 = 34 centres it horizontally
    // (34 to 86), and it spans rows 6 to 58 of the 64.
    p.translate(w / 2.0 - 26, 6);
    p.scale(0.52, 0.52);
    DrawPictogram(p, kind);
    return img;
}

QImage AboutPicture()
{
    const int w = 170, h = 210;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, kLight);
    g.setColorAt(1, kDeep);
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawEllipse(QPointF(20, 190), 80, 80);
    p.drawEllipse(QPointF(160, 20), 50, 50);
    // three key caps spelling the start of the name
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    const char* letters[] = {"T", "A", "S"};
    for (int i = 0; i < 3; ++i) {
        // Keys are 44 apart and 38 wide. The middle key drops 10 px, so the three caps zigzag.
        const QRectF key(22 + i * 44, 40 + (i % 2) * 10, 38, 38);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        // A translucent copy offset by (2, 3) acts as the shadow under each cap.
        p.drawRoundedRect(key.translated(2, 3), 7, 7);
        p.setBrush(kInk);
        p.drawRoundedRect(key, 7, 7);
        p.setPen(kDeep);
        p.drawText(key, Qt::AlignCenter, QString::fromLatin1(letters[i]));
    }
    Keyboard(p, QRectF(15, 110, 140, 56), kLight, kInk);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, 172, w, 30), Qt::AlignCenter, QStringLiteral("Tastino"));
    return img;
}

// ---- button icons ------------------------------------------------------------------------

using IconPainter = std::function<void(QPainter&)>;

void Arrow(QPainter& p, bool bLeft, const QColor& c)
{
    // A right-pointing arrow in a 42 x 35 cell, with its tip at x 34 and its middle at y 17.5.
    QPolygonF a({QPointF(8, 13), QPointF(22, 13), QPointF(22, 6), QPointF(34, 17.5), QPointF(22, 29),
                 QPointF(22, 22), QPointF(8, 22)});
    if (bLeft)
        for (QPointF& pt : a)
            pt.setX(42 - pt.x());
    p.setPen(Pen(c.darker(130), 1.5));
    p.setBrush(c);
    p.drawPolygon(a);
}

void Cross(QPainter& p)
{
    p.setPen(Pen(kRed, 6));
    p.drawLine(QPointF(12, 7), QPointF(30, 28));
    p.drawLine(QPointF(30, 7), QPointF(12, 28));
}

void Question(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(21, 17.5), 15, 15);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 2, 30, 31), Qt::AlignCenter, QStringLiteral("?"));
}

void Gear(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kIconInk);
    QPainterPath path;
    const QPointF c(21, 17.5);
    for (int i = 0; i < 16; ++i) {
        // 16 points every 22.5 degrees, alternating radius 15 and 11.5, give eight teeth.
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 15 : 11.5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(c, 5, 5);
    // With odd-even filling, the added inner circle becomes a hole.
    path.setFillRule(Qt::OddEvenFill);
    p.drawPath(path);
}

void Bars(QPainter& p)
{
    p.setPen(Qt::NoPen);
    const double h[] = {12, 20, 16, 26};
    const QColor colors[] = {kBlue, kGreen, kAccent.darker(115), kRed};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        // Four bars stand 7 px apart on the baseline y 31.
        p.drawRoundedRect(QRectF(8 + i * 7, 31 - h[i], 5.5, h[i]), 1, 1);
    }
    p.setPen(Pen(kIconInk, 1.5));
    p.drawLine(QPointF(6, 31.5), QPointF(37, 31.5));
}

void SmallKeyboard(QPainter& p)
{
    Keyboard(p, QRectF(4, 8, 34, 20), Qt::white, kIconInk);
}

void Speaker(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kIconInk);
    p.drawPolygon(QPolygonF({QPointF(7, 13), QPointF(13, 13), QPointF(21, 6), QPointF(21, 29), QPointF(13, 22),
                             QPointF(7, 22)}));
    p.setPen(Pen(kIconInk, 2.2));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree. The span from -60 to +60 degrees draws the sound
    // waves on the speaker's right side.
    p.drawArc(QRectF(17, 10, 12, 15), -60 * 16, 120 * 16);
    p.drawArc(QRectF(17, 5, 20, 25), -60 * 16, 120 * 16);
}

void Metronome(QPainter& p)
{
    p.setPen(Pen(kIconInk, 2));
    p.setBrush(QColor(0xd9, 0xc3, 0x9a));
    p.drawPolygon(QPolygonF({QPointF(14, 31), QPointF(18, 4), QPointF(24, 4), QPointF(28, 31)}));
    p.setPen(Pen(kRed, 2.5));
    p.drawLine(QPointF(21, 26), QPointF(30, 8));
}

void PauseBars(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(12, 7, 7, 21), 2, 2);
    p.drawRoundedRect(QRectF(23, 7, 7, 21), 2, 2);
}

void Document(QPainter& p)
{
    p.setPen(Pen(kIconInk, 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(25, 4), QPointF(31, 10), QPointF(31, 31), QPointF(12, 31)}));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(16, 13 + i * 4.5), QPointF(27, 13 + i * 4.5));
}

// A file taken from its folder: the icon of "Datei wählen".
void OpenFile(QPainter& p)
{
    p.setPen(Pen(kIconInk, 1.5));
    p.setBrush(QColor(0xe9, 0xb8, 0x3c));
    // The folder is drawn first, then the sheet, then the folder's front flap over the sheet's
    // lower part.
    p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(14, 11), QPointF(17, 14), QPointF(35, 14),
                             QPointF(35, 31), QPointF(5, 31)}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(13, 4), QPointF(25, 4), QPointF(30, 9), QPointF(30, 24), QPointF(13, 24)}));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(16, 11 + i * 4), QPointF(27, 11 + i * 4));
    p.setBrush(kAccent);
    p.drawPolygon(QPolygonF({QPointF(5, 31), QPointF(9, 18), QPointF(39, 18), QPointF(35, 31)}));
}

void Check(QPainter& p)
{
    p.setPen(Pen(kGreen, 5));
    p.drawPolyline(QPolygonF({QPointF(10, 18), QPointF(18, 26), QPointF(33, 8)}));
}

void PersonIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kIconInk);
    Person(p, 21, 19, 0.45);
}

// ---- program icon -----------------------------------------------------------------------

// The program's icon at one size: a key cap with a "T" on a blue tile. Drawn in units of a
// sixteenth of the size, so that every size is the same picture.
QImage ProgramIcon(int nSize)
{
    // ARGB32, filled transparent, so the tile's rounded corners stay clear.
    QImage img(nSize, nSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // One unit is a sixteenth of the size: 3 px at 48, 1 px at 16.
    const double u = nSize / 16.0;
    QLinearGradient tile(0, 0, 0, nSize);
    tile.setColorAt(0, kLight);
    tile.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    // The tile is inset by a quarter unit on each side, with corner radius 3 units.
    p.drawRoundedRect(QRectF(0.25 * u, 0.25 * u, nSize - 0.5 * u, nSize - 0.5 * u), 3 * u, 3 * u);

    const QRectF key(2.5 * u, 2.2 * u, 11 * u, 11 * u);
    p.setBrush(QColor(0, 0, 0, 70));
    // A translucent copy 0.8 units lower gives the key its shadow.
    p.drawRoundedRect(key.translated(0, 0.8 * u), 2.2 * u, 2.2 * u);
    p.setBrush(QColor(0xdd, 0xe6, 0xef));
    p.drawRoundedRect(key, 2.2 * u, 2.2 * u);
    // The face is inset 1.1 units at the sides, 0.7 at the top and 1.9 at the bottom, so the key's
    // lower lip stays visible.
    const QRectF face = key.adjusted(1.1 * u, 0.7 * u, -1.1 * u, -1.9 * u);
    p.setBrush(Qt::white);
    p.drawRoundedRect(face, 1.6 * u, 1.6 * u);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The letter height is 7.6 units rounded: 16 px gives 8 and 48 px gives 36. The floor of 7
    // applies only to sizes below 14.
    font.setPixelSize(std::max(7, static_cast<int>(std::lround(7.6 * u))));
    p.setFont(font);
    p.setPen(kDeep);
    p.drawText(face, Qt::AlignCenter, QStringLiteral("T"));
    // Below 32 px the bump's line would be thinner than 1.4 px, so it is left out.
    if (nSize >= 32) { // the bump of a home key
        p.setPen(Pen(kAccent, 0.7 * u));
        p.drawLine(QPointF(face.center().x() - 1.3 * u, face.bottom() - 0.9 * u),
                   QPointF(face.center().x() + 1.3 * u, face.bottom() - 0.9 * u));
    }
    return img;
}

QImage Strip(const QList<IconPainter>& icons)
{
    // Ten 42 x 35 cells side by side make the 420 x 35 strip.
    QImage img(42 * 10, 35, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Painters beyond the tenth are ignored; with fewer, the remaining cells stay transparent.
    for (int i = 0; i < icons.size() && i < 10; ++i) {
        // Saving and restoring the painter gives each icon the same starting state, and the clip
        // keeps any overflow out of the neighbouring cells.
        p.save();
        p.translate(42 * i, 0);
        p.setClipRect(0, 0, 42, 35);
        icons[i](p);
        p.restore();
    }
    return img;
}

bool Save(const QImage& img, const QString& path)
{
    // The format follows the suffix: ".jpg" is saved as JPEG at quality 92, anything else as PNG.
    const bool ok = path.endsWith(QLatin1String(".jpg")) ? img.save(path, "JPG", 92) : img.save(path, "PNG");
    if (!ok)
        std::fprintf(stderr, "tvkUiArt: cannot write %s\n", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is created before any painting, since the text drawing needs it.
    QGuiApplication app(argc, argv);
    // Two folders are needed; further arguments are ignored.
    if (argc < 3) {
        std::fprintf(stderr, "usage: tvkUiArt <picture folder> <program folder>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // The program icon lies in the program folder's own "icons", not among the picture sets.
    const QDir programDir(QString::fromLocal8Bit(argv[2]));
    // mkpath(".") creates the output folder itself, with any missing parents.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "tvkUiArt: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // Because ok is combined with &=, every file is still attempted after a failure, and the exit
    // code reports whether any failed.
    for (const char* kind : {"Results", "Pupil", "IO", "Break", "File", "Personal", "Graph", "Selection"})
        ok &= Save(HeaderPicture(QString::fromLatin1(kind)), out.filePath(QString::fromLatin1(kind) + ".jpg"));
    ok &= Save(AboutPicture(), out.filePath(QStringLiteral("tvk_2.jpg")));

    // Bitmap 4009: back, next, cancel, finish/OK, pause, choose a file, settings, text, check, help.
    ok &= Save(Strip({[](QPainter& p) { Arrow(p, true, kBlue); }, [](QPainter& p) { Arrow(p, false, kBlue); },
                      Cross, [](QPainter& p) { Arrow(p, false, kGreen); }, PauseBars, OpenFile, Gear, Document,
                      Check, Question}),
               out.filePath(QStringLiteral("buttons4009.png")));
    // Bitmap 138: keyboard, settings, sound, metronome, student, results, text, pause, help, check.
    ok &= Save(Strip({SmallKeyboard, Gear, Speaker, Metronome, PersonIcon, Bars, Document, PauseBars, Question, Check}),
               out.filePath(QStringLiteral("buttons138.png")));
    // The program icon in every size of the icon theme's layout.
    for (int nSize : kProgramIconSizes) {
        QString file = QString::fromStdString(ProgramIconFile(nSize));
        // Any backslashes in the returned relative name become forward slashes, so QDir can build
        // the nested folder path.
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The && skips saving when the icon's folder cannot be created, and ok turns false either
        // way.
        ok &= programDir.mkpath(QFileInfo(programDir.filePath(file)).path()) &&
              Save(ProgramIcon(nSize), programDir.filePath(file));
    }
    return ok ? 0 : 1;
}
