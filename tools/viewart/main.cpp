// Draws the picture sets of the keyboard view, the speed graph and the indicators:
// key pictures for the 60 key types, the two hands with ten finger overlays in a plain and
// a colour variant, the graph tiles and markers, the gauges and bar segments, and writes
// their description files ("keys.txt", "hands.txt", "speedgraph.txt", "inicators.txt") and
// the ".images" file of each set.
//
// Usage: tastino_viewart <image folder>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Style of one picture set.

struct SFingerPalette
{
    QColor little, ring, middle, leftIndex, rightIndex, thumb;
};

struct SStyle
{
    QString folder;
    QString shownName;

    // Keyboard.
    QColor caseColor;         // around the keys, and the pane background
    QColor face;              // plain key face (= key-face colour line 1, plain)
    QColor faceHighlighted;   // plain highlighted face (line 2, plain)
    QColor colorFaceLabel;    // label background of the colour keyboard (line 1, colour)
    QColor colorHighlighted;  // colour keyboard highlighted face (line 2, colour)
    QColor border;
    QColor bevelLight;
    QColor bevelDark;
    QColor labelMain, labelShift, labelAlt, labelAltShift;
    SFingerPalette keys;      // faces of the colour keyboard by finger
    QColor specialFace;       // faces of the colour keyboard's special keys

    // Hands.
    QColor skinLight, skinDark, skinOutline, nail, nailOutline, crease;
    QColor overlayPlain, overlayPlainOutline;
    SFingerPalette overlays;  // colour variant of the overlays
    QColor overlayOutline;

    // Speed graph.
    QColor graphBackground, graphGridMajor, graphGridMinor, markerBelow, markerAbove, markerRing;

    // Indicators.
    QColor stripTop, stripBottom, stripLine;
    QColor gaugeTrack, gaugeTrackBorder, gaugeTick, gaugeLimit;
    QColor barOutsideLight, barOutsideDark, barWithinLight, barWithinDark;
    QColor indicatorText;

    // Editor colours of the ".images" file.
    QColor editorText, editorGray, editorBackground, editorSign, editorErrors, editorBackground2;
};

SStyle StandardStyle()
{
    SStyle s;
    s.folder = "standard";
    s.shownName = "Standard";
    s.caseColor = QColor(226, 230, 236);
    s.face = QColor(250, 250, 251);
    s.faceHighlighted = QColor(255, 150, 20);
    s.colorFaceLabel = QColor(240, 240, 236);
    s.colorHighlighted = QColor(255, 150, 20);
    s.border = QColor(150, 156, 168);
    s.bevelLight = QColor(255, 255, 255);
    s.bevelDark = QColor(178, 184, 196);
    s.labelMain = QColor(20, 20, 24);
    s.labelShift = QColor(10, 40, 150);
    s.labelAlt = QColor(150, 30, 30);
    s.labelAltShift = QColor(110, 80, 20);
    s.keys = {QColor(214, 196, 242), QColor(180, 214, 250), QColor(190, 234, 186),
              QColor(250, 238, 160), QColor(252, 212, 176), QColor(236, 236, 230)};
    s.specialFace = QColor(222, 224, 228);
    s.skinLight = QColor(253, 226, 204);
    s.skinDark = QColor(238, 196, 166);
    s.skinOutline = QColor(168, 116, 88);
    s.nail = QColor(255, 238, 232);
    s.nailOutline = QColor(214, 168, 150);
    s.crease = QColor(206, 156, 128);
    s.overlayPlain = QColor(255, 150, 20);
    s.overlayPlainOutline = QColor(190, 90, 0);
    s.overlays = {QColor(150, 100, 230), QColor(60, 140, 240), QColor(60, 180, 70),
                  QColor(235, 200, 20), QColor(245, 140, 60), QColor(40, 170, 170)};
    s.overlayOutline = QColor(60, 50, 40);
    s.graphBackground = QColor(255, 255, 255);
    s.graphGridMajor = QColor(196, 204, 220);
    s.graphGridMinor = QColor(232, 236, 244);
    s.markerBelow = QColor(226, 74, 40);
    s.markerAbove = QColor(36, 160, 70);
    s.markerRing = QColor(255, 255, 255);
    s.stripTop = QColor(252, 252, 254);
    s.stripBottom = QColor(234, 238, 245);
    s.stripLine = QColor(200, 206, 218);
    s.gaugeTrack = QColor(228, 232, 238);
    s.gaugeTrackBorder = QColor(160, 168, 182);
    s.gaugeTick = QColor(130, 138, 150);
    s.gaugeLimit = QColor(30, 40, 60);
    s.barOutsideLight = QColor(250, 130, 110);
    s.barOutsideDark = QColor(206, 46, 32);
    s.barWithinLight = QColor(120, 214, 120);
    s.barWithinDark = QColor(34, 150, 60);
    s.indicatorText = QColor(30, 34, 44);
    s.editorText = QColor(0, 0, 128);
    s.editorGray = QColor(160, 160, 160);
    s.editorBackground = QColor(255, 255, 255);
    s.editorSign = QColor(0, 128, 128);
    s.editorErrors = QColor(230, 60, 0);
    s.editorBackground2 = QColor(255, 255, 255);
    return s;
}

SStyle ContrastStyle()
{
    SStyle s;
    s.folder = "contrast";
    s.shownName = "Hoher Kontrast";
    s.caseColor = QColor(0, 0, 0);
    s.face = QColor(16, 16, 16);
    s.faceHighlighted = QColor(0, 70, 220);
    s.colorFaceLabel = QColor(40, 40, 40);
    s.colorHighlighted = QColor(0, 70, 220);
    s.border = QColor(255, 255, 255);
    s.bevelLight = QColor(150, 150, 150);
    s.bevelDark = QColor(90, 90, 90);
    s.labelMain = QColor(255, 255, 255);
    s.labelShift = QColor(255, 235, 0);
    s.labelAlt = QColor(140, 240, 255);
    s.labelAltShift = QColor(255, 170, 255);
    s.keys = {QColor(90, 0, 120), QColor(0, 88, 110), QColor(0, 82, 0),
              QColor(112, 84, 0), QColor(140, 45, 0), QColor(40, 40, 40)};
    s.specialFace = QColor(40, 40, 40);
    s.skinLight = QColor(245, 245, 245);
    s.skinDark = QColor(210, 210, 210);
    s.skinOutline = QColor(255, 255, 255);
    s.nail = QColor(255, 255, 255);
    s.nailOutline = QColor(120, 120, 120);
    s.crease = QColor(140, 140, 140);
    s.overlayPlain = QColor(255, 230, 0);
    s.overlayPlainOutline = QColor(255, 255, 255);
    s.overlays = {QColor(230, 80, 255), QColor(0, 220, 240), QColor(40, 230, 40),
                  QColor(255, 230, 0), QColor(255, 150, 0), QColor(0, 200, 200)};
    s.overlayOutline = QColor(255, 255, 255);
    s.graphBackground = QColor(0, 0, 0);
    s.graphGridMajor = QColor(110, 110, 110);
    s.graphGridMinor = QColor(45, 45, 45);
    s.markerBelow = QColor(255, 60, 60);
    s.markerAbove = QColor(0, 255, 110);
    s.markerRing = QColor(0, 0, 0);
    s.stripTop = QColor(0, 0, 0);
    s.stripBottom = QColor(0, 0, 0);
    s.stripLine = QColor(255, 255, 255);
    s.gaugeTrack = QColor(40, 40, 40);
    s.gaugeTrackBorder = QColor(255, 255, 255);
    s.gaugeTick = QColor(200, 200, 200);
    s.gaugeLimit = QColor(255, 235, 0);
    s.barOutsideLight = QColor(255, 90, 90);
    s.barOutsideDark = QColor(230, 0, 0);
    s.barWithinLight = QColor(80, 255, 120);
    s.barWithinDark = QColor(0, 200, 60);
    s.indicatorText = QColor(255, 255, 255);
    s.editorText = QColor(255, 255, 0);
    s.editorGray = QColor(150, 200, 255);
    s.editorBackground = QColor(0, 0, 0);
    s.editorSign = QColor(0, 255, 255);
    s.editorErrors = QColor(255, 80, 80);
    s.editorBackground2 = QColor(255, 255, 255);
    return s;
}

// ---------------------------------------------------------------------------------------
// Files.

bool g_failed = false;

void Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "tastino_viewart: cannot write %s\n", qPrintable(path));
        g_failed = true;
    }
}

void WriteText(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "tastino_viewart: cannot write %s\n", qPrintable(path));
        g_failed = true;
        return;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    file.write(bytes);
}

QString Rgb(const QColor& c)
{
    return QString("%1:%2:%3:").arg(c.red()).arg(c.green()).arg(c.blue());
}

QImage NewImage(int w, int h, const QColor& fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// ---------------------------------------------------------------------------------------
// Keys.

constexpr int kUnit = 40;

struct SKeyGeometry
{
    int width;
    int height;
};

// Key type (even number) -> cell size. The colour variant of a special key has the size of
// its plain variant, since the plain table fixes the geometry.
std::map<int, SKeyGeometry> KeyGeometries()
{
    std::map<int, SKeyGeometry> g;
    const SKeyGeometry unit{kUnit, kUnit};
    g[0] = g[2] = {80, kUnit};          // Backspace
    g[4] = g[6] = {70, kUnit};          // CapsLock
    g[8] = g[10] = {60, kUnit};         // Ctrl, Alt, Windows
    g[12] = g[14] = {90, kUnit};        // end of the home row
    g[16] = g[18] = g[20] = g[22] = g[24] = g[26] = unit;
    g[28] = g[30] = {kUnit, 2 * kUnit}; // keypad + and Enter
    g[32] = {2 * kUnit, kUnit};         // keypad 0
    g[34] = g[36] = {90, kUnit};        // left Shift
    g[38] = g[40] = {110, kUnit};       // right Shift
    g[42] = {360, kUnit};               // space bar
    g[44] = g[46] = {60, kUnit};        // Tab
    g[48] = g[50] = {60, kUnit};        // end of the upper row
    // Types of the ISO (105-key) shape.
    g[52] = g[54] = {60, 2 * kUnit};    // Enter over two rows (an inverted L)
    g[56] = g[58] = {50, kUnit};        // short left Shift beside the key left of Y
    return g;
}

// The face of a key type on the colour keyboard.
QColor ColourFace(const SStyle& s, int type)
{
    switch (type) {
    case 16: return s.keys.leftIndex;
    case 18: return s.keys.rightIndex;
    case 20: return s.keys.ring;
    case 24: return s.keys.middle;
    case 26:
    case 30: return s.keys.little;
    case 2:
    case 6:
    case 14:
    case 36:
    case 40:
    case 46:
    case 50: return s.keys.little; // outer keys belong to the little fingers
    case 10: return s.keys.little;
    case 54:
    case 58: return s.keys.little;
    default: return s.specialFace;
    }
}

bool IsColourType(int type)
{
    switch (type) {
    case 2: case 6: case 10: case 14: case 16: case 18: case 20: case 24: case 26: case 30:
    case 36: case 40: case 46: case 50: case 54: case 58:
        return true;
    default:
        return false;
    }
}

// The outline of the two-row Enter: full width in the upper row, narrower by the notch in the
// lower row, where the key left of Enter lies.
constexpr int kEnterNotch = 10;

QPainterPath EnterOutline(const QRectF& r, double radius)
{
    const double notchX = r.left() + kEnterNotch;
    const double midY = r.top() + kUnit - 3.0;
    QPainterPath upper;
    upper.addRoundedRect(QRectF(r.left(), r.top(), r.width(), midY - r.top() + 2 * radius), radius, radius);
    QPainterPath lower;
    lower.addRoundedRect(QRectF(notchX, r.top() + radius, r.right() - notchX, r.bottom() - r.top() - radius),
                         radius, radius);
    return upper.united(lower).simplified();
}

QImage KeyPicture(const SStyle& s, const SKeyGeometry& g, const QColor& face, bool highlighted, bool isoEnter = false)
{
    QImage image = NewImage(g.width, g.height, s.caseColor);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1.5, 1.5, g.width - 3.0, g.height - 3.0);
    // Bottom lip that gives the key its depth.
    QPainterPath outer;
    if (isoEnter)
        outer = EnterOutline(body, 5);
    else
        outer.addRoundedRect(body, 5, 5);
    p.fillPath(outer, highlighted ? face.darker(135) : s.bevelDark);
    // The face, flat where the labels go.
    QPainterPath top;
    const QRectF faceRect(body.left() + 1, body.top() + 1, body.width() - 2, body.height() - 4);
    if (isoEnter)
        top = EnterOutline(faceRect, 4);
    else
        top.addRoundedRect(faceRect, 4, 4);
    p.fillPath(top, face);
    // A thin light edge along the top.
    QPen light(highlighted ? face.lighter(125) : s.bevelLight, 1.2);
    p.setPen(light);
    p.drawLine(QPointF(faceRect.left() + 4, faceRect.top() + 0.8),
               QPointF(faceRect.right() - 4, faceRect.top() + 0.8));
    p.setPen(QPen(highlighted ? face.darker(170) : s.border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outer);
    return image;
}

void DrawKeys(const SStyle& s, const QString& dir)
{
    QStringList lines;
    lines << Rgb(s.face) + Rgb(s.colorFaceLabel);
    lines << Rgb(s.faceHighlighted) + Rgb(s.colorHighlighted);
    lines << Rgb(s.labelMain) + Rgb(s.labelMain);
    lines << Rgb(s.labelShift) + Rgb(s.labelShift);
    lines << Rgb(s.labelAlt) + Rgb(s.labelAlt);
    lines << Rgb(s.labelAltShift) + Rgb(s.labelAltShift);

    const auto geometries = KeyGeometries();
    for (int type = 0; type < 60; type += 2) {
        const SKeyGeometry g = geometries.at(type);
        const bool colour = IsColourType(type);
        const QColor face = colour ? ColourFace(s, type) : s.face;
        const QColor highlighted = colour ? s.colorHighlighted : s.faceHighlighted;
        const QString normalName = QString("key%1.png").arg(type, 2, 10, QChar('0'));
        const QString highName = QString("key%1.png").arg(type + 1, 2, 10, QChar('0'));
        const bool isoEnter = type == 52 || type == 54;
        Save(KeyPicture(s, g, face, false, isoEnter), dir + "/" + normalName);
        Save(KeyPicture(s, g, highlighted, true, isoEnter), dir + "/" + highName);
        // Label area: inside the face, clear of the rounded corners.
        const int labelX = 4;
        const int labelY = 3;
        const int labelW = g.width - 8;
        // The two-row Enter keeps its label in the upper row, like the one-row keys.
        const int labelH = (g.height == kUnit || isoEnter) ? 33 : g.height - 7;
        const QString numbers = QString("%1:%2:%3:%4:%5:%6:").arg(g.width).arg(g.height).arg(labelX)
                                    .arg(labelY).arg(labelW).arg(labelH);
        lines << numbers + normalName + ":";
        lines << numbers + highName + ":";
    }
    WriteText(dir + "/keys.txt", lines);
}

// ---------------------------------------------------------------------------------------
// Hands. Drawn as a left hand seen from above, fingers towards the keyboard; the right hand
// is its mirror image. Finger centres lie one key apart so that they rest on the home row.

constexpr int kHandWidth = 205;
constexpr int kHandHeight = 150;

struct SFingerShape
{
    QPainterPath path;  // the finger from its tip to where it joins the palm
    QRectF nail;
    double angle = 0;   // degrees, for the thumb
    QPointF nailCentre;
};

// A finger from its rounded tip down to its base, slightly wider at the base.
QPainterPath Finger(double cx, double top, double tipWidth, double baseWidth, double bottom)
{
    const double r = tipWidth / 2;
    QPainterPath path;
    path.moveTo(cx - baseWidth / 2, bottom);
    path.lineTo(cx - r, top + r);
    path.arcTo(QRectF(cx - r, top, tipWidth, tipWidth), 180, -180);
    path.lineTo(cx + baseWidth / 2, bottom);
    path.closeSubpath();
    return path;
}

// Finger 0 little ... 3 index, 4 thumb, of the left hand.
std::vector<SFingerShape> LeftFingers()
{
    struct SFingerPlace
    {
        double cx, top, tipWidth, baseWidth;
    };
    const SFingerPlace places[4] = {{30, 34, 19, 22}, {70, 10, 21, 24}, {110, 3, 22, 25}, {150, 14, 22, 25}};
    std::vector<SFingerShape> fingers;
    for (const SFingerPlace& place : places) {
        SFingerShape f;
        f.path = Finger(place.cx, place.top, place.tipWidth, place.baseWidth, 110);
        f.nail = QRectF(place.cx - place.tipWidth * 0.3, place.top + 3, place.tipWidth * 0.6, place.tipWidth * 0.72);
        fingers.push_back(f);
    }
    // Thumb: tilted up towards the space bar.
    SFingerShape thumb;
    const QPainterPath upright = Finger(0, -80, 23, 28, 0);
    QTransform t;
    t.translate(146, 140);
    t.rotate(32);
    thumb.path = t.map(upright);
    thumb.angle = 32;
    thumb.nailCentre = t.map(QPointF(0, -69));
    fingers.push_back(thumb);
    return fingers;
}

QPainterPath Palm()
{
    QPainterPath palm;
    palm.moveTo(34, 151);
    palm.cubicTo(26, 130, 17, 112, 17, 98);
    palm.cubicTo(17, 86, 28, 80, 42, 80);
    palm.lineTo(148, 78);
    palm.cubicTo(162, 78, 168, 88, 166, 104);
    palm.cubicTo(164, 120, 160, 136, 156, 151);
    palm.closeSubpath();
    return palm;
}

void DrawNail(QPainter& p, const SFingerShape& f, bool thumb, const QColor& fill, const QColor& outline)
{
    p.save();
    p.setPen(QPen(outline, 0.9));
    p.setBrush(fill);
    if (thumb) {
        p.translate(f.nailCentre);
        p.rotate(f.angle);
        p.drawRoundedRect(QRectF(-7, -8, 14, 16), 6, 6);
    } else {
        p.drawRoundedRect(f.nail, f.nail.width() / 2.2, f.nail.width() / 2.2);
    }
    p.restore();
}

QImage HandPicture(const SStyle& s)
{
    QImage image = NewImage(kHandWidth, kHandHeight, s.caseColor);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto fingers = LeftFingers();
    QPainterPath hand = Palm();
    for (const auto& f : fingers)
        hand = hand.united(f.path);
    QLinearGradient skin(0, 0, 0, kHandHeight);
    skin.setColorAt(0, s.skinLight);
    skin.setColorAt(1, s.skinDark);
    p.fillPath(hand, skin);
    p.setPen(QPen(s.skinOutline, 1.6));
    p.drawPath(hand);
    // Creases of the middle joints and the knuckles.
    p.setPen(QPen(s.crease, 1.1));
    for (size_t i = 0; i < 4; ++i) {
        const QRectF r = fingers[i].path.boundingRect();
        const double cx = r.center().x();
        const double joint = r.top() + (84 - r.top()) * 0.55;
        p.drawArc(QRectF(cx - 6, joint, 12, 5), 200 * 16, 140 * 16);
        p.drawArc(QRectF(cx - 5, joint + 3, 10, 4), 210 * 16, 120 * 16);
        p.drawArc(QRectF(cx - 7, 90, 14, 7), 20 * 16, 140 * 16);
    }
    for (size_t i = 0; i < 5; ++i)
        DrawNail(p, fingers[i], i == 4, s.nail, s.nailOutline);
    // The wrist fades into the pane instead of ending in a hard cut.
    QColor clear = s.caseColor;
    clear.setAlpha(0);
    QLinearGradient fade(0, kHandHeight - 26, 0, kHandHeight);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, s.caseColor);
    p.fillRect(QRectF(0, kHandHeight - 26, kHandWidth, 26), fade);
    return image;
}

// The overlay of one finger: its shape in the overlay colour, exactly where the hand has it.
QImage FingerOverlay(const SStyle& s, const SFingerShape& f, bool thumb, const QColor& fill,
                     const QColor& outline, QPoint& origin)
{
    const QRect box = f.path.boundingRect().adjusted(-2, -2, 2, 2).toAlignedRect()
                          .intersected(QRect(0, 0, kHandWidth, kHandHeight));
    origin = box.topLeft();
    QImage image = NewImage(box.width(), box.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-box.topLeft());
    // Only the free part of the finger is coloured, not the palm it runs into; of the thumb,
    // the part above its base joint.
    QPainterPath shape = f.path.subtracted(Palm());
    if (thumb) {
        QPainterPath upper;
        upper.addRect(QRectF(0, 0, kHandWidth, 116));
        shape = shape.intersected(upper);
    }
    QLinearGradient gradient(0, box.top(), 0, box.bottom());
    gradient.setColorAt(0, fill.lighter(118));
    gradient.setColorAt(1, fill);
    p.fillPath(shape, gradient);
    p.setPen(QPen(outline, 1.6));
    p.drawPath(shape);
    DrawNail(p, f, thumb, fill.lighter(150), outline);
    return image;
}

void DrawHands(const SStyle& s, const QString& dir)
{
    const QImage left = HandPicture(s);
    Save(left, dir + "/hand_left.png");
    Save(left.mirrored(true, false), dir + "/hand_right.png");

    // Left hand: little finger under the key of the home row's first letter (x 90 on the
    // keyboard), right hand mirrored with its index finger under the seventh letter.
    const int leftX = 60;
    const int rightX = 330 - (kHandWidth - 150);
    QStringList lines;
    lines << QString("%1:hand_left.png:").arg(leftX);
    lines << QString("%1:hand_right.png:").arg(rightX);
    lines << "255:255:255:";

    const auto fingers = LeftFingers();
    const QColor colours[5] = {s.overlays.little, s.overlays.ring, s.overlays.middle,
                               s.overlays.leftIndex, s.overlays.thumb};
    const QColor rightColours[5] = {s.overlays.little, s.overlays.ring, s.overlays.middle,
                                    s.overlays.rightIndex, s.overlays.thumb};
    for (int finger = 0; finger < 10; ++finger) {
        const bool leftHand = finger <= 4;
        const int index = leftHand ? finger : 9 - finger; // the same finger of the left hand
        const bool thumb = index == 4;
        QPoint origin;
        QImage plain = FingerOverlay(s, fingers[index], thumb, s.overlayPlain, s.overlayPlainOutline, origin);
        QImage colour = FingerOverlay(s, fingers[index], thumb,
                                      leftHand ? colours[index] : rightColours[index], s.overlayOutline, origin);
        int x = origin.x();
        if (!leftHand) {
            plain = plain.mirrored(true, false);
            colour = colour.mirrored(true, false);
            x = kHandWidth - origin.x() - plain.width();
        }
        const QString plainName = QString("finger%1_plain.png").arg(finger);
        const QString colourName = QString("finger%1_colour.png").arg(finger);
        Save(plain, dir + "/" + plainName);
        Save(colour, dir + "/" + colourName);
        lines << QString("%1:%2:%3:%4:").arg(x).arg(origin.y()).arg(plainName).arg(colourName);
    }
    WriteText(dir + "/hands.txt", lines);
}

// ---------------------------------------------------------------------------------------
// Speed graph.

constexpr int kCell = 20;

QImage Marker(const SStyle& s, const QColor& colour)
{
    QImage image = NewImage(11, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(4, 4), 6);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setPen(QPen(s.markerRing, 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 9, 9));
    return image;
}

void DrawGraph(const SStyle& s, const QString& dir)
{
    QImage gridTile = NewImage(kCell, kCell, s.graphBackground);
    {
        QPainter p(&gridTile);
        p.setPen(s.graphGridMinor);
        p.drawLine(0, 0, kCell - 1, 0);
        p.setPen(s.graphGridMajor);
        p.drawLine(0, 0, 0, kCell - 1);
    }
    QImage plainTile = NewImage(kCell, kCell, s.graphBackground);
    {
        QPainter p(&plainTile);
        p.setPen(s.graphGridMinor);
        p.drawLine(0, 0, kCell - 1, 0);
    }
    Save(gridTile, dir + "/graph_grid.png");
    Save(plainTile, dir + "/graph_tile.png");
    Save(Marker(s, s.markerBelow), dir + "/graph_below.png");
    Save(Marker(s, s.markerAbove), dir + "/graph_above.png");
    WriteText(dir + "/speedgraph.txt",
              {"255:0:255:", "graph_grid.png", "graph_tile.png", "graph_below.png", "graph_above.png"});
}

// ---------------------------------------------------------------------------------------
// Indicators.

constexpr int kGaugeWidth = 120;
constexpr int kGaugeHeight = 42;
constexpr int kBarY = 6;
constexpr int kBarHeight = 14;
constexpr int kBarOffset = 10;
constexpr int kCap = 5;

QImage Gauge(const SStyle& s)
{
    QImage image = NewImage(kGaugeWidth, kGaugeHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The track the bar runs in.
    const QRectF track(0.5, kBarY - 1.5, kGaugeWidth - 1.0, kBarHeight + 3.0);
    QLinearGradient g(0, track.top(), 0, track.bottom());
    g.setColorAt(0, s.gaugeTrack.darker(112));
    g.setColorAt(0.4, s.gaugeTrack);
    g.setColorAt(1, s.gaugeTrack.lighter(104));
    p.setPen(QPen(s.gaugeTrackBorder, 1));
    p.setBrush(g);
    p.drawRoundedRect(track, 4, 4);
    // Scale: a tick every ten per cent of the limit, the limit itself marked boldly.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int scaleTop = kBarY + kBarHeight + 3;
    p.setPen(QPen(s.gaugeTick, 1));
    for (int v = 0; v <= 100; v += 10) {
        const int x = kBarOffset + v;
        p.drawLine(x, scaleTop, x, scaleTop + (v % 50 == 0 ? 4 : 2));
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int limitX = kBarOffset + 50;
    p.setPen(QPen(s.gaugeLimit, 2));
    p.drawLine(QPointF(limitX, kBarY - 3), QPointF(limitX, kBarY + kBarHeight + 2));
    QPolygonF arrow;
    arrow << QPointF(limitX, scaleTop) << QPointF(limitX - 4, scaleTop + 6) << QPointF(limitX + 4, scaleTop + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(s.gaugeLimit);
    p.drawPolygon(arrow);
    return image;
}

QImage BarPiece(const QColor& light, const QColor& dark, int width, int roundSide, const QColor& keyColour)
{
    // roundSide: -1 rounded left end, +1 rounded right end, 0 plain middle.
    QImage image = NewImage(width, kBarHeight, roundSide > 0 ? keyColour : QColor(Qt::transparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, roundSide != 0);
    QLinearGradient g(0, 0, 0, kBarHeight);
    g.setColorAt(0, light.lighter(110));
    g.setColorAt(0.45, light);
    g.setColorAt(1, dark);
    QPainterPath path;
    if (roundSide == 0)
        path.addRect(0, 0, width, kBarHeight);
    else if (roundSide < 0)
        path.addRoundedRect(QRectF(0, 0, width + 8, kBarHeight), 4, 4);
    else
        path.addRoundedRect(QRectF(-8, 0, width + 8, kBarHeight), 4, 4);
    if (roundSide > 0)
        p.setRenderHint(QPainter::Antialiasing, false); // its corners are keyed out by colour
    p.fillPath(path, g);
    return image;
}

void DrawIndicators(const SStyle& s, const QString& dir)
{
    const int stripHeight = 54;
    QImage strip = NewImage(16, stripHeight);
    {
        QPainter p(&strip);
        QLinearGradient g(0, 0, 0, stripHeight);
        g.setColorAt(0, s.stripTop);
        g.setColorAt(1, s.stripBottom);
        p.fillRect(strip.rect(), g);
        p.setPen(s.stripLine);
        p.drawLine(0, stripHeight - 1, 15, stripHeight - 1);
    }
    Save(strip, dir + "/strip.png");
    const QImage gauge = Gauge(s);
    Save(gauge, dir + "/gauge_error.png");
    Save(gauge, dir + "/gauge_speed.png");
    const QColor key(255, 0, 255);
    Save(BarPiece(s.barOutsideLight, s.barOutsideDark, kCap, -1, key), dir + "/bar_out_begin.png");
    Save(BarPiece(s.barOutsideLight, s.barOutsideDark, 1, 0, key), dir + "/bar_out_middle.png");
    Save(BarPiece(s.barOutsideLight, s.barOutsideDark, kCap, 1, key), dir + "/bar_out_end.png");
    Save(BarPiece(s.barWithinLight, s.barWithinDark, kCap, -1, key), dir + "/bar_in_begin.png");
    Save(BarPiece(s.barWithinLight, s.barWithinDark, 1, 0, key), dir + "/bar_in_middle.png");
    Save(BarPiece(s.barWithinLight, s.barWithinDark, kCap, 1, key), dir + "/bar_in_end.png");

    // Error gauge first, speed gauge to its right; labels go left of each gauge.
    const int errorX = 84;
    const int speedX = errorX + kGaugeWidth + 122;
    QStringList lines;
    lines << Rgb(key) << Rgb(s.indicatorText) << "13" << QString::number(speedX)
          << QString::number(errorX) << "5" << QString::number(kBarY) << QString::number(kBarOffset)
          << "gauge_error.png" << "gauge_speed.png" << "strip.png"
          << "bar_out_begin.png" << "bar_out_middle.png" << "bar_out_end.png"
          << "bar_in_begin.png" << "bar_in_middle.png" << "bar_in_end.png";
    WriteText(dir + "/inicators.txt", lines);
}

// ---------------------------------------------------------------------------------------

void DrawSet(const SStyle& s, const QString& imageDir)
{
    const QString dir = imageDir + "/" + s.folder;
    QDir().mkpath(dir);
    DrawKeys(s, dir);
    DrawHands(s, dir);
    DrawGraph(s, dir);
    DrawIndicators(s, dir);
    QStringList images;
    images << s.folder << s.shownName << Rgb(s.editorText) << Rgb(s.editorGray) << Rgb(s.editorBackground)
           << Rgb(s.editorSign) << Rgb(s.editorErrors) << Rgb(s.editorBackground2);
    WriteText(imageDir + "/" + s.folder + ".images", images);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tastino_viewart <image folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString imageDir = QString::fromLocal8Bit(argv[1]);
    DrawSet(StandardStyle(), imageDir);
    DrawSet(ContrastStyle(), imageDir);
    return g_failed ? 1 : 0;
}
