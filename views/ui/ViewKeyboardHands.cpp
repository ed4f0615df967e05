/*
 * Draws a pane with an on-screen keyboard and a pair of hands, and lights the keys and fingers of
 * the character to type next. StartView looks up the keyboard with the injected lookup, and only a
 * successful lookup lets EnsurePictures and InitBitmaps build the pictures. InitBitmaps loads the
 * hand and key-type pictures, lays out the keys and composes a normal and a highlighted keyboard
 * picture with smoothed labels. RenderFull then chooses between painting straight from these
 * pictures (m_bDirect) and keeping a composed off-screen pane. BlinkStep, run by a 500 ms timer
 * and by SetNextSelection, updates either the lit region or the kept pane, and paintEvent puts the
 * result on screen. The flags m_bPicturesDirty and m_bScreenDirty defer rebuilding to the next
 * use, and a refusal flash is drawn over whatever is painted.
 */
#include "views/ui/ViewKeyboardHands.h"

#include "common/Log.h"
#include "data/DescriptionFile.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {
// Used for the initial blink timer in StartView and again when SetNextSelection restarts it.
constexpr int kBlinkPeriodMs = 500;

// The 3 x 3 smoothing filter 1 1 1 / 1 8 1 / 1 1 1, divisor 16. Border pixels stay.
QImage Smooth(const QImage& source)
{
    // RGB32 gives four-byte pixels, so each scan line can be read as a QRgb array; any alpha is
    // dropped here.
    QImage src = source.convertToFormat(QImage::Format_RGB32);
    // The loops below skip the outermost rows and columns, so the copy keeps them unchanged; an
    // image narrower or lower than three pixels comes back as it went in.
    QImage out = src.copy();
    const int w = src.width();
    const int h = src.height();
    for (int y = 1; y < h - 1; ++y) {
        const QRgb* rows[3] = {reinterpret_cast<const QRgb*>(src.constScanLine(y - 1)),
                               reinterpret_cast<const QRgb*>(src.constScanLine(y)),
                               reinterpret_cast<const QRgb*>(src.constScanLine(y + 1))};
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // The weights add up to 16 (8 for the centre, 1 for each of the eight
                    // neighbours), so a flat area keeps its colour: eight neighbours and a centre
                    // of 100 give (800 + 800) / 16 = 100.
                    const int weight = (dy == 1 && dx == 0) ? 8 : 1;
                    const QRgb p = rows[dy][x + dx];
                    r += weight * qRed(p);
                    g += weight * qGreen(p);
                    b += weight * qBlue(p);
                }
            }
            // A lone bright pixel is softened: a centre of 200 with black neighbours gives 1600 /
            // 16 = 100.
            dst[x] = qRgb(r / 16, g / 16, b / 16);
        }
    }
    return out;
}

bool IsOpaque(const QImage& image)
{
    // An image without an alpha channel counts as opaque without scanning it.
    if (!image.hasAlphaChannel())
        return true;
    // Converting to premultiplied ARGB32 lets qAlpha read the alpha from each 32-bit word,
    // whatever the source format was.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

QColor TopLeftPixel(const QImage& image, QColor fallback)
{
    // The fallback covers null and zero-sized images, so callers can pass pictures that failed to
    // load.
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return fallback;
    return QColor::fromRgba(image.pixel(0, 0));
}

void LogView(const std::string& strMessage)
{
    WriteToAppLog(1, kLogTypingTutorial, strMessage);
}
} // namespace

CViewKeyboardHands::CViewKeyboardHands(QWidget* pParent) : CViewExtension(pParent)
{
}

void CViewKeyboardHands::SetViewParameters(const std::string& strSetName, bool bShowKeyboard,
                                           bool bShowHands, const STvkLogFont& font,
                                           bool bColorKeyboard)
{
    // Only flags are set here; the pictures are rebuilt lazily by EnsurePictures and the pane by
    // the next paint.
    m_strSetName = strSetName;
    m_bShowKeyboard = bShowKeyboard;
    m_bShowHands = bShowHands;
    m_font = font;
    m_bColorKeyboard = bColorKeyboard;
    m_bPicturesDirty = true;
    m_bScreenDirty = true;
    update();
}

bool CViewKeyboardHands::StartView(const std::string& strSetName, bool bShowKeyboard,
                                   bool bShowHands, const STvkLogFont& font,
                                   const std::string& strConfigSetName, bool bColorKeyboard,
                                   bool bShowKeypad, bool bShowMainBlock)
{
    m_bShowMainBlock = bShowMainBlock;
    m_bShowKeypad = bShowKeypad;
    // SetViewParameters marks the pictures dirty before m_bInitialised is cleared below, so the
    // rebuild waits until the lookup has succeeded.
    SetViewParameters(strSetName, bShowKeyboard, bShowHands, font, bColorKeyboard);
    // The blink timer runs even when the lookup fails; BlinkStep then returns at its
    // m_bInitialised check.
    m_timer.start(kBlinkPeriodMs, this);

    m_bInitialised = false;
    m_selection.Reset();
    m_keyboard = SKeyboardInfo();
    m_strConfigSetName = strConfigSetName;
    // An unset lookup counts as a failed one; the pane then shows only the fill colour, because
    // RenderFull takes its uninitialised branch.
    if (!m_lookup || !m_lookup(strConfigSetName, m_keyboard)) {
        m_keyboard = SKeyboardInfo();
        update();
        return false;
    }
    m_bInitialised = true;
    // Redrawn at once, so that the selection that follows finds its pictures.
    EnsurePictures();
    RenderFull();
    update();
    return true;
}

// Limits the keys the selection may light to the block that is shown. For example, with 104 keys
// of which 87 belong to the main block, keypad-only gives the range 87 to 104.
void CViewKeyboardHands::ApplySelectionRange()
{
    const int32_t keys = static_cast<int32_t>(m_keyboard.m_cKeyboard.m_arrKeys.size());
    if (m_bShowMainBlock && !m_bShowKeypad) {
        m_selection.m_nRangeFirst = 0;
        m_selection.m_nRangeEnd = m_layout.m_nMainKeyCount;
    } else if (m_bShowKeypad && !m_bShowMainBlock) {
        m_selection.m_nRangeFirst = m_layout.m_nMainKeyCount;
        m_selection.m_nRangeEnd = keys;
    } else {
        m_selection.m_nRangeFirst = 0;
        m_selection.m_nRangeEnd = keys;
    }
}

void CViewKeyboardHands::SetNextSelection(char ch)
{
    if (m_bRefusalShown) { // the next key to type: the flash of the last one ends
        // This must run while m_bRefusalShown is still true, because RefusalRects returns nothing
        // once it is cleared.
        UpdateRefusalRects();
        m_bRefusalShown = false;
        m_timerRefusal.stop();
    }
    ApplySelectionRange();
    m_selection.SetCharacter(ch, m_keyboard);
    // The timer is stopped and restarted around the immediate step, so the next blink comes a full
    // period after the keystroke, and the new character always starts from phase 1.
    m_timer.stop();
    m_selection.m_nBlinkPhase = 1;
    BlinkStep();
    m_timer.start(kBlinkPeriodMs, this);
}

int32_t CViewKeyboardHands::GetPreferredHeight()
{
    EnsurePictures();
    // The fixed 20 pixels are added to the keyboard picture height and to the right hand picture
    // height; both are measured after a possible rebuild in EnsurePictures.
    int32_t height = 20;
    if (KeyboardDrawn())
        height += m_imgNormal.height();
    if (m_bShowHands)
        height += m_store.Size(m_hands.m_nRightPicture).height();
    return height;
}

int32_t CViewKeyboardHands::GetPreferredWidth()
{
    EnsurePictures();
    int32_t width = 0;
    if (KeyboardDrawn())
        width = m_imgNormal.width();
    if (m_bShowHands)
        width = std::max(width, RightHandWidth());
    return width;
}

void CViewKeyboardHands::SetScaleToFit(bool bScale)
{
    m_bScaleToFit = bScale;
    m_bScreenDirty = true;
    update();
}

void CViewKeyboardHands::UpdateScale()
{
    double fScale = 1.0;
    // The factor is the tighter of the two ratios, kept between 0.3 and 3. A 600 x 300 pane with
    // preferred size 800 x 200 gives min(0.75, 1.5) = 0.75.
    if (m_bScaleToFit && m_bInitialised && !size().isEmpty()) {
        const int32_t nWidth = GetPreferredWidth();
        const int32_t nHeight = GetPreferredHeight();
        if (nWidth > 0 && nHeight > 0)
            fScale = std::clamp(std::min(double(width()) / nWidth, double(height()) / nHeight), 0.3, 3.0);
    }
    m_fScale = fScale;
}

QSize CViewKeyboardHands::ComposedSize() const
{
    if (m_fScale == 1.0)
        return size();
    // Rounding up keeps the composed picture large enough to fill the pane once scaled: a 600 x
    // 300 pane at 0.75 gives 800 x 400. Each side is at least 1.
    return QSize(std::max(1, int(std::ceil(width() / m_fScale))), std::max(1, int(std::ceil(height() / m_fScale))));
}

bool CViewKeyboardHands::KeyboardDrawn() const
{
    return m_bShowKeyboard && (m_bShowMainBlock || m_bShowKeypad);
}

int32_t CViewKeyboardHands::RightHandWidth() const
{
    return m_store.Size(m_hands.m_nRightPicture).width();
}

// For example, a right hand 400 wide and a keypad 150 wide give 400 - 150 - 30 = 220; the value is
// negative when the keypad is wider than the hand less 30.
int32_t CViewKeyboardHands::KeypadShift() const
{
    // With only the keypad shown it sits above the right hand.
    return RightHandWidth() - m_imgNormal.width() - 30;
}

int32_t CViewKeyboardHands::HandsTop() const
{
    return KeyboardDrawn() ? m_imgNormal.height() : 0;
}

void CViewKeyboardHands::EnsurePictures()
{
    // Before a successful StartView nothing is built.
    if (!m_bInitialised || !m_bPicturesDirty)
        return;
    // The flag is cleared before the rebuild, so a failing InitBitmaps is not retried until
    // SetViewParameters or StartView marks the pictures dirty again.
    m_bPicturesDirty = false;
    m_bScreenDirty = true;
    InitBitmaps();
}

void CViewKeyboardHands::InitBitmaps()
{
    // Everything is reset first, so each early return below leaves empty keyboard pictures.
    // Cleared key positions make DrawLabels skip those keys if the layout does not bind them
    // again.
    m_imgNormal = QImage();
    m_imgHighlighted = QImage();
    m_layout = SLayoutResult();
    m_store.Clear();
    m_hands = CDataHands();
    m_bHandsLoaded = false;
    for (CDataKey& key : m_keyboard.m_cKeyboard.m_arrKeys)
        key.m_arrPosition.clear();

    if (!m_hands.LoadHandsInfo(m_strSetName, m_store)) {
        m_hands = CDataHands();
        LogView("CViewKeyboardHands::InitBitmaps LoadHandsInfo failed");
        return;
    }
    m_bHandsLoaded = true;
    // Only one set of finger pictures is drawn; a change of the colour setting loads anew.
    for (const SFingerOverlay& overlay : m_hands.m_arrOverlays)
        m_store.Release(m_bColorKeyboard ? overlay.m_nPlainPicture : overlay.m_nColorPicture);
    if (!m_keyTypes.LoadKeyTypesInfo(m_strSetName, m_store)) {
        LogView("CViewKeyboardHands::InitBitmaps LoadKeyTypesInfo failed");
        return;
    }
    const auto& types = m_keyTypes.m_arrKeyTypes;
    CDataKeyboard& keyboard = m_keyboard.m_cKeyboard;
    const EKeyboardShape shape = KeyboardShapeOf(keyboard);
    // The uncoloured, unhighlighted table fixes the key positions and the picture size;
    // BindKeyPositions then writes each key's points that DrawLabels reads.
    m_layout = WalkKeyboardLayout(KeyboardLayoutTable(false, false, shape), types,
                                  static_cast<int32_t>(keyboard.m_arrKeys.size()),
                                  "CViewKeyboardHands::CViewKeyboardHands");
    BindKeyPositions(m_layout, types, keyboard);

    const int32_t width = m_layout.PictureWidth();
    const int32_t height = m_layout.m_nHeight;
    // Keyboard pictures are never created when either side of the layout is 50 pixels or less.
    if (width <= 50 || height <= 50) {
        LogView("CViewKeyboardHands::InitBitmaps Size of area for keyboard is very small");
        return;
    }
    // A description file with absurd key sizes must not make the tutor claim gigabytes.
    constexpr int32_t kMaxPictureSide = 8192;
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        LogView("CViewKeyboardHands::InitBitmaps create bitmap failed");
        LogView(ViewFormat("create bitmap failed: Width=%ld Height=%ld", static_cast<long>(width),
                           static_cast<long>(height)));
        return;
    }
    QImage normal = PaintAllTexts(KeyboardLayoutTable(m_bColorKeyboard, false, shape),
                                  m_keyTypes.Color(kKeyColorFaceNormal, m_bColorKeyboard));
    QImage highlighted = PaintAllTexts(KeyboardLayoutTable(m_bColorKeyboard, true, shape),
                                       m_keyTypes.Color(kKeyColorFaceHighlighted, m_bColorKeyboard));
    if (normal.isNull() || highlighted.isNull()) {
        LogView("CViewKeyboardHands::InitBitmaps create bitmap failed");
        LogView(ViewFormat("create bitmap failed: Width=%ld Height=%ld", static_cast<long>(width),
                           static_cast<long>(height)));
        return;
    }
    // The two pictures are cropped to the block shown. With a width of 900 and a main width of
    // 700, keypad-only keeps the 200 columns starting at x 700, and BlinkStep and RefusalRects
    // subtract m_nMainWidth to map key rectangles into it.
    if (m_bShowMainBlock && !m_bShowKeypad) {
        normal = normal.copy(0, 0, m_layout.m_nMainWidth, height);
        highlighted = highlighted.copy(0, 0, m_layout.m_nMainWidth, height);
    } else if (m_bShowKeypad && !m_bShowMainBlock) {
        normal = normal.copy(m_layout.m_nMainWidth, 0, width - m_layout.m_nMainWidth, height);
        highlighted = highlighted.copy(m_layout.m_nMainWidth, 0, width - m_layout.m_nMainWidth, height);
    }
    // The key pictures are in the two composed pictures now; a new set or setting loads them anew.
    for (const auto& type : types)
        m_store.Release(type.m_nPicture);
    // The members are assigned only here at the end, so HasPictures is true only after every step
    // has succeeded.
    m_imgNormal = normal;
    m_imgHighlighted = highlighted;
}

QImage CViewKeyboardHands::PaintAllTexts(const std::vector<int32_t>& arrTable, STvkRgb rgbFace)
{
    const int32_t width = m_layout.PictureWidth();
    const int32_t height = m_layout.m_nHeight;
    QImage keys(width, height, QImage::Format_ARGB32_Premultiplied);
    if (keys.isNull())
        return QImage();
    const auto& types = m_keyTypes.m_arrKeyTypes;
    // The background is the top-left pixel of the first key-type picture, or white when there are
    // no key types.
    const QColor background =
        types.empty() ? QColor(Qt::white) : TopLeftPixel(m_store.Image(types[0].m_nPicture), Qt::white);

    // 1-2: the key pictures.
    keys.fill(background);
    {
        QPainter painter(&keys);
        // The layout is walked again with the table passed in (colour and highlight variant). Each
        // cell's key-type picture is drawn at the cell's position, which is assumed to match the
        // positions bound in InitBitmaps.
        const SLayoutResult walk =
            WalkKeyboardLayout(arrTable, types, static_cast<int32_t>(m_keyboard.m_cKeyboard.m_arrKeys.size()),
                               "CViewKeyboardHands::PaintAllTexts");
        for (const SLayoutCell& cell : walk.m_arrCells)
            painter.drawImage(cell.m_nX, cell.m_nY,
                              m_store.Image(types[static_cast<size_t>(cell.m_nKeyType)].m_nPicture));
    }

    // 3-4: the labels on the key-face colour, smoothed, with the face colour transparent.
    QImage labels(width, height, QImage::Format_RGB32);
    labels.fill(ToQColor(rgbFace));
    // The labels are drawn on the flat face colour before smoothing, so their edges blend toward
    // the key face rather than toward the key pictures.
    DrawLabels(labels);
    labels = WithTransparentColor(Smooth(labels), rgbFace);

    // 5: both layers together.
    QImage finished(width, height, QImage::Format_ARGB32_Premultiplied);
    finished.fill(background);
    {
        QPainter painter(&finished);
        painter.drawImage(0, 0, keys);
        painter.drawImage(0, 0, labels);
    }
    // Opaque (as with the shipped sets) it is kept in the screen's own format: a paint copies
    // from it without a conversion (three bytes a pixel would be converted at every keystroke).
    return IsOpaque(finished) ? finished.convertToFormat(QImage::Format_RGB32) : finished;
}

void CViewKeyboardHands::DrawLabels(QImage& layer)
{
    // The labels are drawn in four passes: main, shift, alt and alt-shift labels. Each pass has
    // its own font height and colour line, and the log tag names the pass in messages.
    QPainter painter(&layer);
    const auto& keys = m_keyboard.m_cKeyboard.m_arrKeys;
    struct SPass
    {
        int32_t m_nHeight;
        int32_t m_nColorLine;
        const char* m_pszLogTag;
    };
    const SPass passes[4] = {{16, kKeyColorMainLabel, ""},
                             {14, kKeyColorShiftLabel, " SHIFT"},
                             {14, kKeyColorAltLabel, " ALT"},
                             {13, kKeyColorAltShiftLabel, " SHIFT ALT"}};
    for (int32_t pass = 0; pass < 4; ++pass) {
        FitViewFont(m_font, passes[pass].m_nHeight);
        QFont font = ViewFontToQFont(m_font);
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(font);
        painter.setPen(ToQColor(m_keyTypes.Color(passes[pass].m_nColorLine, m_bColorKeyboard)));
        const QFontMetrics metrics(font);
        for (size_t i = 0; i < keys.size(); ++i) {
            const CDataKey& key = keys[i];
            QString text;
            if (pass == 0)
                text = QString();
            else {
                const char ch = pass == 1 ? key.m_chShiftChar : pass == 2 ? key.m_chAltChar : key.m_chAltShiftChar;
                // A zero character means the key has no label for this pass.
                if (ch == 0)
                    continue;
                text = QString(ViewChar(ch));
            }
            // Points 0, 2 and 3 are read as offsets that are added together. For example, with p0
            // = (100, 50), p2 = (4, 3) and p3 = (40, 36), a centred main label 10 wide gets x =
            // 100 + 4 + 20 - 5 = 119 and y = 50 + 3 + 12 = 65.
            if (key.m_arrPosition.size() < 4) {
                LogView(ViewFormat("CViewKeyboardHands::PaintAllTexts%s There is wrong size of m_arrPosition "
                                   "inside cDataKeyboard. index=%d, mainchar=%s\r\n",
                                   passes[pass].m_pszLogTag, static_cast<int>(i), key.m_strMainChar.c_str()));
                continue;
            }
            const SKeyPoint& p0 = key.m_arrPosition[0];
            const SKeyPoint& p2 = key.m_arrPosition[2];
            const SKeyPoint& p3 = key.m_arrPosition[3];
            int32_t x = 0;
            int32_t y = 0;
            if (pass == 0) {
                const SMainLabel label = MainLabelOf(key.m_strMainChar);
                text = ViewText(label.m_strText);
                const int32_t cx = metrics.horizontalAdvance(text);
                if (label.m_ePlace == SMainLabel::EPlace::LeftAligned)
                    x = p0.x + 2 * p2.x;
                else if (label.m_ePlace == SMainLabel::EPlace::Centred)
                    x = p0.x + p2.x + p3.x / 2 - cx / 2;
                else if (p3.x / 2 - cx > 0)
                    x = p0.x + p2.x + (p3.x / 2 - cx) / 2;
                else
                    x = p0.x + p2.x + (p3.x - cx) / 2;
                y = p0.y + p2.y + p3.y / 3;
            } else {
                const int32_t cx = metrics.horizontalAdvance(text);
                // With the same points and a label 8 wide, (20 - 8) / 2 = 6, so the shift label
                // goes to x 130 in the right half, the alt-shift label to x 100 + 4 + 8 + 6 = 118,
                // and the alt label drops to y 71.
                if (p3.x / 2 - cx > 0)
                    x = pass == 3 ? p0.x + p2.x + p3.x / 5 + (p3.x / 2 - cx) / 2
                                  : p0.x + p2.x + p3.x / 2 + (p3.x / 2 - cx) / 2;
                else
                    x = p0.x + p2.x + (p3.x - cx) / 2;
                y = pass == 2 ? p0.y + p2.y + p3.y / 2 : p0.y + p2.y;
            }
            // y is the top of the text, so the ascent moves it to the baseline that drawText
            // expects.
            if (!text.isEmpty())
                painter.drawText(x, y + metrics.ascent(), text);
        }
    }
}

QRect CViewKeyboardHands::DrawHands(QPainter* pPainter, const std::vector<int32_t>* pFingers) const
{
    const int32_t top = HandsTop();
    const QImage& left = m_store.Image(m_hands.m_nLeftPicture);
    const QImage& right = m_store.Image(m_hands.m_nRightPicture);
    QRect dirty;
    // Every picture counts toward the returned rectangle even without a painter, so BlinkStep can
    // measure the area without drawing.
    auto draw = [&](const QPoint& at, const QImage& picture) {
        if (pPainter)
            pPainter->drawImage(at, picture);
        dirty |= QRect(at, picture.size());
    };
    // With the main block shown, both hands are placed at their own X. Keypad-only shows just the
    // right hand at the offset, and finger overlays then use hand X 0.
    if (m_bShowMainBlock) {
        draw(QPoint(m_hands.m_nLeftX + m_nOffset, top), left);
        draw(QPoint(m_hands.m_nRightX + m_nOffset, top), right);
    } else {
        draw(QPoint(m_nOffset, top), right);
    }
    if (!pFingers)
        return dirty;
    for (int32_t finger : *pFingers) {
        // Finger indices outside the overlay list are skipped; indices 0 to 4 belong to the left
        // hand.
        if (finger < 0 || finger >= static_cast<int32_t>(m_hands.m_arrOverlays.size()))
            continue;
        const SFingerOverlay& overlay = m_hands.m_arrOverlays[static_cast<size_t>(finger)];
        const QImage& picture =
            m_store.Image(m_bColorKeyboard ? overlay.m_nColorPicture : overlay.m_nPlainPicture);
        const int32_t handX = !m_bShowMainBlock ? 0 : finger <= 4 ? m_hands.m_nLeftX : m_hands.m_nRightX;
        draw(QPoint(m_nOffset + handX + overlay.m_nX, top + overlay.m_nY), picture);
    }
    return dirty;
}

void CViewKeyboardHands::FillBands(QPainter& painter, const QRect& rect) const
{
    const int32_t width = m_sizeComposed.width();
    // Both bands are clipped to rect; the upper band ends at m_nLowerTop, and the lower one runs
    // from there to the bottom of the composed size.
    painter.fillRect(rect & QRect(0, 0, width, m_nLowerTop), m_colorUpper);
    painter.fillRect(rect & QRect(0, m_nLowerTop, width, m_sizeComposed.height() - m_nLowerTop), m_colorLower);
}

void CViewKeyboardHands::DrawPictures(QPainter& painter) const
{
    if (!m_bInitialised)
        return;
    if (KeyboardDrawn() && !m_imgNormal.isNull()) {
        // The keyboard is placed exactly as RenderFull and BlinkStep place it, including the
        // keypad-only shift.
        const QPoint at(m_nOffset + (m_bShowMainBlock ? 0 : KeypadShift()), 0);
        painter.drawImage(at, m_imgNormal);
        if (!m_regionLit.isEmpty()) {
            painter.save();
            // m_regionLit is in keyboard-picture coordinates, so it is moved to where the normal
            // picture was drawn; the highlighted picture then shows only through the lit keys.
            painter.setClipRegion(m_regionLit.translated(at), Qt::IntersectClip);
            painter.drawImage(at, m_imgHighlighted);
            painter.restore();
        }
    }
    if (m_bShowHands && m_bHandsLoaded)
        DrawHands(&painter, &m_arrShownFingers);
}

QImage CViewKeyboardHands::Screen() const
{
    QImage screen(m_sizeComposed, QImage::Format_ARGB32_Premultiplied);
    if (screen.isNull())
        return screen;
    // In Source mode the fill replaces the transparent pixels outright, keeping the fill colours'
    // own alpha; SourceOver is restored for the pictures.
    screen.fill(Qt::transparent);
    QPainter painter(&screen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    FillBands(painter, screen.rect());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_bDirect)
        DrawPictures(painter);
    else
        painter.drawImage(0, 0, m_imgScreen);
    return screen;
}

void CViewKeyboardHands::RenderFull()
{
    // A pane of zero size leaves m_bScreenDirty set, so the next paint tries again.
    if (size().isEmpty())
        return;
    UpdateScale();
    const QSize composed = ComposedSize();
    m_sizeComposed = composed;
    m_bScreenDirty = false;
    const QColor paneColor = palette().color(QPalette::Window);
    m_colorUpper = m_colorLower = paneColor;
    // Without hands the lower band starts at the bottom, so the upper colour fills the whole pane.
    m_nLowerTop = composed.height();
    m_bDirect = false;
    m_regionLit = QRegion();
    m_arrShownFingers.clear();
    if (!m_bInitialised) {
        // The pane colour only.
        m_bDirect = true;
        m_imgScreen = QImage();
        return;
    }
    EnsurePictures();
    // This is cleared again because EnsurePictures sets m_bScreenDirty when it rebuilds.
    m_bScreenDirty = false;
    m_colorUpper = m_colorLower = TopLeftPixel(m_imgNormal, paneColor);
    const int32_t pictureWidth = std::max(m_imgNormal.width(), RightHandWidth());
    // The pictures are centred: a composed width of 800 and a picture width of 600 give an offset
    // of 100.
    m_nOffset = std::max(0, (composed.width() - pictureWidth) / 2);
    const bool bHands = m_bShowHands && m_bHandsLoaded;
    if (bHands) {
        m_nLowerTop = HandsTop();
        m_colorLower = TopLeftPixel(m_store.Image(m_hands.m_nLeftPicture), m_colorUpper);
    }
    // At scale 1 with opaque fill colours and keyboards the pane is not kept: a paint draws the
    // fill, the keyboard (highlighted where keys are lit) and the hands with the fingers shown.
    // Scaled, the smoothing reads the neighbours of every pixel, so the whole pane is composed
    // and kept as it is drawn; so too with see-through pictures, drawn over what lies below.
    const QRect whole(QPoint(0, 0), composed);
    const auto opaque = [](const QImage& image) {
        return image.isNull() || image.format() == QImage::Format_RGB32;
    };
    // The direct mode needs scale 1, fully opaque fill colours and both keyboard pictures in RGB32
    // (or null).
    m_bDirect = m_fScale == 1.0 && m_colorUpper.alpha() == 255 && m_colorLower.alpha() == 255 &&
                opaque(m_imgNormal) && opaque(m_imgHighlighted);
    if (m_bDirect) {
        m_imgScreen = QImage();
        return;
    }
    // The kept image is reused while its size matches; only the blink steps change it after this.
    if (m_imgScreen.size() != composed)
        m_imgScreen = QImage(composed, QImage::Format_ARGB32_Premultiplied);
    if (m_imgScreen.isNull())
        return;
    QPainter painter(&m_imgScreen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    FillBands(painter, whole);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (KeyboardDrawn() && !m_imgNormal.isNull()) {
        if (m_bShowMainBlock)
            painter.drawImage(m_nOffset, 0, m_imgNormal);
        else
            painter.drawImage(m_nOffset + KeypadShift(), 0, m_imgNormal);
    }
    if (bHands)
        DrawHands(&painter, nullptr);
}

void CViewKeyboardHands::BlinkStep()
{
    // The free function ::BlinkStep advances m_selection and returns the rectangles to restore, to
    // light and to cover, and the fingers to show.
    const bool keyboardDrawn = KeyboardDrawn() && !m_imgNormal.isNull();
    const SBlinkPlan plan = ::BlinkStep(m_selection, m_keyboard, keyboardDrawn, m_bShowHands);
    if (!plan.m_bPaint || !m_bInitialised)
        return;
    // While a full recompose is pending, the rectangles would land on an outdated pane, so the
    // whole pane is repainted instead.
    if (m_bScreenDirty || m_sizeComposed != ComposedSize()) {
        // The next paint composes everything; the blink resumes from there.
        update();
        return;
    }
    QRegion dirty;
    // With only the keypad shown, the picture is the keypad cropped out of the full keyboard
    // and drawn where the full paint put it; a key goes where it is in that picture.
    const bool keypadOnly = !m_bShowMainBlock;
    const int32_t sourceShift = keypadOnly ? m_layout.m_nMainWidth : 0;
    const int32_t screenX = m_nOffset + (keypadOnly ? KeypadShift() : 0);
    if (m_bDirect) {
        // Only the state changes; the paint draws it.
        auto mark = [&](const std::vector<SViewRect>& rects, bool bLit) {
            for (const SViewRect& r : rects) {
                const QRect src(r.m_nLeft - sourceShift, r.m_nTop, r.Width(), r.Height());
                m_regionLit = bLit ? m_regionLit.united(src) : m_regionLit.subtracted(src);
                dirty += src.translated(screenX, 0);
            }
        };
        mark(plan.m_arrNormal, false);
        mark(plan.m_arrHighlight, true);
        mark(plan.m_arrCover, false);
        if (plan.m_bRedrawHands && m_bHandsLoaded) {
            // The old finger area is measured before the fingers are replaced and the new area
            // after, so both are repainted.
            dirty += DrawHands(nullptr, &m_arrShownFingers);
            m_arrShownFingers = plan.m_arrFingerOverlays;
            dirty += DrawHands(nullptr, &m_arrShownFingers);
        }
        if (!dirty.isEmpty())
            update(dirty);
        return;
    }
    if (m_imgScreen.isNull())
        return;
    QPainter painter(&m_imgScreen);
    auto blit = [&](const std::vector<SViewRect>& rects, const QImage& source) {
        for (const SViewRect& r : rects) {
            const QRect src(r.m_nLeft - sourceShift, r.m_nTop, r.Width(), r.Height());
            // The rectangle is taken from the keyboard picture and placed at the same y, because
            // the keyboard sits at the top of the pane.
            const QPoint at(screenX + src.left(), r.m_nTop);
            painter.drawImage(at, source, src);
            dirty += QRect(at, src.size());
        }
    };
    // Source mode replaces the pane pixels, alpha included, rather than blending lit keys over
    // unlit ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    blit(plan.m_arrNormal, m_imgNormal);
    blit(plan.m_arrHighlight, m_imgHighlighted);
    blit(plan.m_arrCover, m_imgNormal);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (plan.m_bRedrawHands && m_bHandsLoaded)
        dirty += DrawHands(&painter, &plan.m_arrFingerOverlays);
    painter.end();
    if (dirty.isEmpty())
        return;
    if (m_fScale == 1.0) {
        update(dirty);
        return;
    }
    // The dirty rectangles are in composed coordinates, so they are scaled to the pane and grown
    // by one pixel, because smooth scaling blends neighbouring pixels. At 0.75, (10, 10, 20, 20)
    // becomes (7, 7, 16, 16) and then (6, 6, 18, 18).
    QRegion scaled;
    for (const QRect& r : dirty) {
        const QRectF f(r.x() * m_fScale, r.y() * m_fScale, r.width() * m_fScale, r.height() * m_fScale);
        scaled += f.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    update(scaled);
}

void CViewKeyboardHands::paintEvent(QPaintEvent* pEvent)
{
    // A pending settings change or a resize is composed here before anything is drawn.
    if (m_bScreenDirty || m_sizeComposed != ComposedSize())
        RenderFull();
    QPainter painter(this);
    if (m_bDirect) {
        painter.setClipRegion(pEvent->region());
        FillBands(painter, rect());
        DrawPictures(painter);
    } else if (m_fScale == 1.0) {
        // At scale 1 the kept pane maps one to one, so only the exposed rectangles are copied.
        for (const QRect& r : pEvent->region())
            painter.drawImage(r.topLeft(), m_imgScreen, r);
    } else {
        painter.setClipRegion(pEvent->region());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaled, the whole kept pane is drawn smoothly at its scaled size, and the clip limits
        // the work to the exposed region.
        painter.drawImage(QRectF(0, 0, m_imgScreen.width() * m_fScale, m_imgScreen.height() * m_fScale),
                          m_imgScreen);
    }
    if (m_bRefusalShown) {
        // Over the keys of the character to type, whatever their blink phase.
        painter.setClipRegion(pEvent->region());
        // RefusalRects are already in pane coordinates, so the flash is drawn after the scaling: a
        // translucent fill with alpha 90 and a 3-pixel border inset inside each key.
        const QColor red(223, 2, 23);
        for (const QRect& r : RefusalRects()) {
            painter.fillRect(r, QColor(red.red(), red.green(), red.blue(), 90));
            painter.setPen(QPen(red, 3));
            painter.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }
}

std::vector<QRect> CViewKeyboardHands::RefusalRects() const
{
    std::vector<QRect> rects;
    // There are no rectangles unless a flash is on and a keyboard picture is drawn.
    if (!m_bRefusalShown || !m_bInitialised || !KeyboardDrawn() || m_imgNormal.isNull())
        return rects;
    const bool keypadOnly = !m_bShowMainBlock;
    const int32_t sourceShift = keypadOnly ? m_layout.m_nMainWidth : 0;
    const int32_t screenX = m_nOffset + (keypadOnly ? KeypadShift() : 0);
    for (const SViewRect& r : m_selection.m_arrHighlight) {
        // The same shift as in BlinkStep, then the scale. For example, a key at left 750 with main
        // width 700, screenX 320 and scale 1 lands at x 370.
        const QRectF f((r.m_nLeft - sourceShift + screenX) * m_fScale, r.m_nTop * m_fScale, r.Width() * m_fScale,
                       r.Height() * m_fScale);
        rects.push_back(f.toAlignedRect());
    }
    return rects;
}

void CViewKeyboardHands::FlashRefusal()
{
    m_bRefusalShown = true;
    // Each refusal restarts the timer, so a repeated refusal extends the flash to a full
    // kRefusalFlashMs from the latest one.
    m_timerRefusal.start(kRefusalFlashMs, this);
    // If the pane will be fully recomposed anyway, the whole pane is repainted; otherwise only the
    // flashed keys are.
    if (m_bScreenDirty || m_sizeComposed != ComposedSize())
        update();
    else
        UpdateRefusalRects();
}

void CViewKeyboardHands::UpdateRefusalRects()
{
    for (const QRect& r : RefusalRects())
        update(r);
}

void CViewKeyboardHands::resizeEvent(QResizeEvent* pEvent)
{
    // Only the flag is set; the next paint recomposes the pane at the new size and scale.
    m_bScreenDirty = true;
    CViewExtension::resizeEvent(pEvent);
}

void CViewKeyboardHands::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_timer.timerId()) {
        BlinkStep();
    } else if (pEvent->timerId() == m_timerRefusal.timerId()) {
        m_timerRefusal.stop();
        // The flashed keys are repainted before the flag is cleared, because RefusalRects returns
        // nothing once it is false.
        UpdateRefusalRects();
        m_bRefusalShown = false;
    }
    else
        CViewExtension::timerEvent(pEvent);
}
