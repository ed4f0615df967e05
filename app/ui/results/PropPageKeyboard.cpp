/*
 * Shows the student's keyboard with each key tinted by how weak its characters are, and a chart of
 * one character's trend over a lesson series. The constructor finds the selected series and its
 * taught characters, draws a plain keyboard picture once with CViewKeyboardHands, and builds the
 * widgets. Rebuild then computes m_figures and m_arrKeys for this try or for all tries, paints
 * tints, hatching and digits onto a copy of that picture, and passes it with each key's cell to
 * CWeaknessKeyboardView. The view maps the cells to widget coordinates and reports hovered and
 * clicked indices, which KeyText and ShowKey use as indices into m_arrKeys. FillTrendChoices and
 * ShowKey choose the character whose chart ShowTrend rebuilds.
 */
#include "app/ui/results/PropPageKeyboard.h"

#include "app/ResultFigures.h"
#include "app/TypingKeyboard.h"
#include "app/ui/results/ChartNumbers.h"
#include "data/DataLessonResults.h"
#include "data/DataUserInfo.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ChartAxis.h"
#include "views/ui/ViewKeyboardHands.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRadioButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The alpha defaults to opaque; Rebuild passes 165 so the key labels of the picture show through
// the tint.
QColor ToColor(const SWeaknessRgb& rgb, int nAlpha = 255)
{
    return QColor(rgb.r, rgb.g, rgb.b, nAlpha);
}

// Whitespace keys get German names; any other byte is read as Cp1250 and put in German quotes.
QString CharName(char ch)
{
    switch (ch) {
    case ' ':
        return QStringLiteral("Leertaste");
    case '\n':
        return QStringLiteral("Eingabetaste");
    case '\t':
        return QStringLiteral("Tabulator");
    case kCharOutsideCodePage: // the record keeps only that it was a character the code page lacks
        return QString::fromLatin1(kOutsideCodePageName);
    default:
        return QStringLiteral("„%1“").arg(QStringFromCp1250(std::string(1, ch)));
    }
}

// The axis always starts at zero; m_nDecimals becomes a printf-style label format, so 1 gives
// "%.1f".
void ApplyChartAxis(QValueAxis* pAxis, const SChartAxis& axis)
{
    pAxis->setRange(0.0, axis.m_fTop);
    pAxis->setTickType(QValueAxis::TicksFixed);
    pAxis->setTickCount(axis.m_nTicks);
    pAxis->setLabelFormat(QStringLiteral("%.") + QString::number(axis.m_nDecimals) + QStringLiteral("f"));
}

// German locale, so the decimal separator is a comma: 12.345 with one digit gives "12,3".
QString Decimal(double fValue, int nDigits)
{
    return QLocale(QLocale::German).toString(fValue, 'f', nDigits);
}

// Returns null without a user, for a text-file lesson, or when the selected index is outside
// m_arrDataLessons (e.g. -1). Otherwise it returns a pointer into the user's own vector.
const CDataLessons* SeriesOf(const CDataUserInfo* pUser)
{
    if (!pUser || pUser->m_bTextFileLesson)
        return nullptr;
    const int32_t n = pUser->m_nSelectedDataLessonsIndex;
    if (n < 0 || n >= static_cast<int32_t>(pUser->m_arrDataLessons.size()))
        return nullptr;
    return &pUser->m_arrDataLessons[static_cast<size_t>(n)];
}

// A small picture for the legend.
QLabel* Swatch(QWidget* pParent, const std::function<void(QPainter&, const QRect&)>& paint, int nWidth = 22)
{
    // The swatch is always 14 pixels high; the callback paints first, and the grey border is drawn
    // over its result.
    QPixmap pixmap(nWidth, 14);
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own block, so painting has ended before the pixmap is copied
        // into the label.
        QPainter painter(&pixmap);
        paint(painter, QRect(0, 0, nWidth, 14));
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(0, 0, nWidth - 1, 13);
    }
    // The label is parented to pParent, which owns it.
    auto* pLabel = new QLabel(pParent);
    pLabel->setPixmap(pixmap);
    return pLabel;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CWeaknessKeyboardView::CWeaknessKeyboardView(QWidget* pParent) : QWidget(pParent)
{
    // Without mouse tracking, mouseMoveEvent would arrive only while a button is held, so hovering
    // would never report a key.
    setMouseTracking(true);
    setObjectName(QStringLiteral("weaknessKeyboard"));
}

// updateGeometry is needed because both size hints derive from the image size. The hovered index
// is kept as it is.
void CWeaknessKeyboardView::SetPicture(const QImage& image, const std::vector<QRect>& arrKeyRects)
{
    m_image = image;
    m_arrKeyRects = arrKeyRects;
    updateGeometry();
    update();
}

// The picture is only ever shrunk, never enlarged, and is centred. Example: an 800×200 image in a
// 400×300 widget scales to 400×100 at (0, 100).
QRect CWeaknessKeyboardView::PictureRect() const
{
    if (m_image.isNull())
        return QRect();
    QSize size = m_image.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QRect CWeaknessKeyboardView::KeyRectOnWidget(int nKey) const
{
    // -1, indices past the end, and cells left empty by Rebuild (keys not drawn) all give an empty
    // rect, which contains no point.
    if (nKey < 0 || nKey >= static_cast<int>(m_arrKeyRects.size()) || m_arrKeyRects[nKey].isEmpty())
        return QRect();
    const QRect target = PictureRect();
    // Each axis gets its own scale factor, and every edge is rounded separately. Example: a factor
    // of 0.5 maps cell (100, 40, 60, 50) to (50, 20, 30, 25) plus the picture's top-left corner.
    const double fx = double(target.width()) / m_image.width();
    const double fy = double(target.height()) / m_image.height();
    const QRect& r = m_arrKeyRects[static_cast<size_t>(nKey)];
    return QRect(target.left() + int(std::lround(r.left() * fx)), target.top() + int(std::lround(r.top() * fy)),
                 int(std::lround(r.width() * fx)), int(std::lround(r.height() * fy)));
}

// A linear scan that returns the first key whose scaled cell contains the point, or -1 on a gap
// between keys.
int CWeaknessKeyboardView::KeyAt(const QPoint& point) const
{
    for (int i = 0; i < static_cast<int>(m_arrKeyRects.size()); ++i)
        if (KeyRectOnWidget(i).contains(point))
            return i;
    return -1;
}

// A little below the picture's own size: the page lays out its word-wrapped notes for the
// width it has and would scroll if every control asked for its full size; the keyboard grows
// into whatever room is left (it has the largest stretch).
QSize CWeaknessKeyboardView::sizeHint() const
{
    // Example: a 1000×300 image fits into 800×300 with its aspect kept, giving 800×240.
    return m_image.isNull() ? QSize(400, 120)
                            : m_image.size().scaled(m_image.width() * 4 / 5, m_image.height(), Qt::KeepAspectRatio);
}

QSize CWeaknessKeyboardView::minimumSizeHint() const
{
    // Example: a 1000×300 image fitted into 360×200 gives 360×108.
    return m_image.isNull() ? QSize(100, 40) : m_image.size().scaled(360, 200, Qt::KeepAspectRatio);
}

void CWeaknessKeyboardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), m_image);
    const QRect hovered = KeyRectOnWidget(m_nHovered);
    // The outline is inset by one pixel so that the 2-pixel pen stays inside the key's cell.
    if (!hovered.isEmpty()) {
        painter.setPen(QPen(QColor(20, 20, 120), 2));
        painter.drawRect(hovered.adjusted(1, 1, -1, -1));
    }
}

void CWeaknessKeyboardView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const int nKey = KeyAt(pEvent->position().toPoint());
    // Signals are sent only when the key changes, so the info text is not reset on every move.
    // Moving onto a gap emits -1.
    if (nKey != m_nHovered) {
        m_nHovered = nKey;
        update();
        emit KeyHovered(nKey);
    }
}

void CWeaknessKeyboardView::mousePressEvent(QMouseEvent* pEvent)
{
    const int nKey = KeyAt(pEvent->position().toPoint());
    // Clicks between keys are ignored.
    if (nKey >= 0)
        emit KeyClicked(nKey);
}

void CWeaknessKeyboardView::leaveEvent(QEvent*)
{
    // A pointer that leaves the widget straight from a key never produces a move onto a gap, so
    // the highlight is cleared here.
    if (m_nHovered >= 0) {
        m_nHovered = -1;
        update();
        emit KeyHovered(-1);
    }
}

// ---------------------------------------------------------------------------------------------

CPropPageKeyboard::CPropPageKeyboard(const CDataUserInfo* pUser, const CDataLessonResults* pResults,
                                     const SKeyboardInfo* pKeyboard, bool bNumeric, const QImage* pHeaderPicture,
                                     unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Tastatur"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pUser(pUser)
    , m_pResults(pResults)
{
    QWidget* pBody = Body();
    // Inside a series, the figures are limited to the characters taught up to the selected lesson,
    // and the series' tries in order feed both the all-tries figures and the trend.
    if (const CDataLessons* pSeries = SeriesOf(pUser)) {
        m_bSeries = true;
        m_strChars = TaughtCharacters(*pSeries, pSeries->m_nSelectedLessonIndex);
        m_arrSeriesTries = SeriesTriesInOrder(*pSeries);
    }
    // In a series the page opens with all tries; otherwise with this typing.
    m_bAllTries = m_bSeries;

    // The keyboard view draws the keys as it does below the editor, without hands and without
    // the finger colours, which would compete with the tints.
    if (pKeyboard && !pKeyboard->m_cKeyboard.m_arrKeys.empty()) {
        // Without a usable keyboard, m_strokes keeps its uniform default and m_imgKeyboard stays
        // null.
        m_strokes = StrokeTableOf(pKeyboard->m_cKeyboard);
        CViewKeyboardHands view;
        const SKeyboardInfo keyboard = *pKeyboard;
        // The lookup returns a copy of the given keyboard whatever name it is asked for.
        view.SetKeyboardLookup([keyboard](const std::string&, SKeyboardInfo& out) {
            out = keyboard;
            return true;
        });
        // Without a user, default settings supply the graphic type.
        const CDataSettings settings = pUser ? pUser->m_dataSettings : CDataSettings();
        view.StartView(settings.m_strGraphicType, true, false, ViewLabelFont(), std::string(), false, bNumeric,
                       !bNumeric);
        // Without pictures, m_imgKeyboard stays null and Rebuild shows the note instead of a
        // keyboard.
        if (view.HasPictures()) {
            // QPainter draws fastest on premultiplied ARGB, and Rebuild paints on copies of this
            // image.
            m_imgKeyboard = view.NormalPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            m_keyboard = view.Keyboard();
            // In the numeric case, Rebuild shifts every key left by the main block's width to
            // place it on the picture.
            m_nPictureOffset = bNumeric ? view.Layout().m_nMainWidth : 0;
        }
    }

    m_pThisTry = new QRadioButton(QStringLiteral("&diese Übung"), pBody);
    m_pThisTry->setObjectName(QStringLiteral("radioThisTry"));
    // "This exercise" needs results, and "all exercises" needs a series; the default checked above
    // may therefore be a disabled button.
    m_pThisTry->setEnabled(pResults != nullptr);
    m_pAllTries = new QRadioButton(QStringLiteral("&alle Übungen der Reihe"), pBody);
    m_pAllTries->setObjectName(QStringLiteral("radioAllTries"));
    m_pAllTries->setEnabled(m_bSeries);
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pThisTry);
    pGroup->addButton(m_pAllTries);
    (m_bAllTries ? m_pAllTries : m_pThisTry)->setChecked(true);

    m_pKeyboardView = new CWeaknessKeyboardView(pBody);
    m_pNote = new QLabel(pBody);
    m_pNote->setObjectName(QStringLiteral("labelKeyboardNote"));
    m_pNote->setWordWrap(true);
    m_pInfo = new QLabel(pBody);
    m_pInfo->setObjectName(QStringLiteral("labelKeyInfo"));
    m_pInfo->setWordWrap(true);
    // Reserves two lines so the layout keeps its height when the hover text has one or two lines.
    m_pInfo->setMinimumHeight(m_pInfo->fontMetrics().lineSpacing() * 2 + 4);
    m_pInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Legend: the colour scale, grey, hatching and digits.
    m_pLegend = new QWidget(pBody);
    m_pLegend->setObjectName(QStringLiteral("weaknessLegend"));
    auto* pLegendRow = new QHBoxLayout(m_pLegend);
    pLegendRow->setContentsMargins(0, 0, 0, 0);
    pLegendRow->setSpacing(5);
    pLegendRow->addWidget(new QLabel(QStringLiteral("gut 0"), m_pLegend));
    pLegendRow->addWidget(Swatch(
        m_pLegend,
        [](QPainter& p, const QRect& r) {
            for (int x = 0; x < r.width(); ++x) {
                // Column x is tinted at x/(width-1), so column 0 is the good end and column 89 of
                // the 90-pixel swatch is 1.0.
                p.setPen(ToColor(WeaknessTint(double(x) / (r.width() - 1), true)));
                p.drawLine(x, 0, x, r.height());
            }
        },
        90));
    pLegendRow->addWidget(new QLabel(QStringLiteral("9 schwach"), m_pLegend));
    pLegendRow->addSpacing(8);
    pLegendRow->addWidget(Swatch(m_pLegend, [](QPainter& p, const QRect& r) {
        p.fillRect(r, ToColor(kWeaknessWeak));
        p.fillRect(r, QBrush(QColor(40, 0, 0, 150), Qt::BDiagPattern));
    }));
    pLegendRow->addWidget(new QLabel(QStringLiteral("schraffiert: ab 5"), m_pLegend));
    pLegendRow->addSpacing(8);
    pLegendRow->addWidget(Swatch(m_pLegend, [](QPainter& p, const QRect& r) { p.fillRect(r, ToColor(kWeaknessNoData)); }));
    pLegendRow->addWidget(
        new QLabel(QStringLiteral("zu wenig Daten (unter %1-mal)").arg(kWeaknessMinOccurrences), m_pLegend));
    pLegendRow->addStretch(1);
    m_pLegend->setToolTip(QStringLiteral(
        "Die Ziffer auf einer Taste ist ihre Schwäche von 0 (gut) bis 9 (schwach). Sie verbindet die Fehlerrate "
        "der Taste mit ihrer Zeit je Anschlag im Vergleich zu Ihren anderen Tasten; neuere Versuche zählen mehr."));

    // Each item's data is the character's byte as an unsigned value (0 to 255), so bytes above 127
    // are not stored as negatives; ShowKey and FillTrendChoices search with the same encoding.
    m_pTrendChar = new QComboBox(pBody);
    m_pTrendChar->setObjectName(QStringLiteral("comboTrendChar"));
    // A placeholder chart; ShowTrend replaces it.
    m_pTrendView = new QChartView(new QChart(), pBody);
    m_pTrendView->setObjectName(QStringLiteral("chartViewKeyTrend"));
    m_pTrendView->setRenderHint(QPainter::Antialiasing);
    m_pTrendView->setMinimumHeight(150);

    auto* pSwitch = new QHBoxLayout();
    pSwitch->addWidget(new QLabel(QStringLiteral("Auswertung für:"), pBody));
    pSwitch->addWidget(m_pThisTry);
    pSwitch->addWidget(m_pAllTries);
    pSwitch->addStretch(1);
    auto* pTrendRow = new QHBoxLayout();
    auto* pTrendLeft = new QVBoxLayout();
    pTrendLeft->addWidget(new QLabel(QStringLiteral("Verlauf einer Taste:"), pBody));
    pTrendLeft->addWidget(m_pTrendChar);
    pTrendLeft->addStretch(1);
    pTrendRow->addLayout(pTrendLeft);
    pTrendRow->addWidget(m_pTrendView, 1);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(12, 6, 12, 0);
    pLayout->setSpacing(4);
    pLayout->addLayout(pSwitch);
    // The keyboard gets twice the stretch of the trend row.
    pLayout->addWidget(m_pKeyboardView, 2);
    pLayout->addWidget(m_pNote);
    pLayout->addWidget(m_pLegend);
    pLayout->addWidget(m_pInfo);
    pLayout->addLayout(pTrendRow, 1);

    // toggled fires for both the button turned off and the one turned on, so acting only on "on"
    // rebuilds once.
    connect(m_pThisTry, &QRadioButton::toggled, this, [this](bool bOn) {
        if (bOn)
            SetAllTries(false);
    });
    connect(m_pAllTries, &QRadioButton::toggled, this, [this](bool bOn) {
        if (bOn)
            SetAllTries(true);
    });
    // -1 (pointer off the keys) leaves the last text in place.
    connect(m_pKeyboardView, &CWeaknessKeyboardView::KeyHovered, this, [this](int nKey) {
        if (nKey >= 0)
            m_pInfo->setText(KeyText(nKey));
    });
    connect(m_pKeyboardView, &CWeaknessKeyboardView::KeyClicked, this, &CPropPageKeyboard::ShowKey);
    connect(m_pTrendChar, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        // Clearing the combo reports index -1, which is ignored.
        if (nIndex >= 0)
            ShowTrend(static_cast<char>(m_pTrendChar->itemData(nIndex).toInt()));
    });

    // FillTrendChoices does not use m_figures, so it can run before Rebuild fills it.
    FillTrendChoices();
    Rebuild();
}

void CPropPageKeyboard::SetAllTries(bool bAll)
{
    // A request for all tries outside a series falls back to this typing.
    bAll = bAll && m_bSeries;
    // An empty m_arrKeys skips the early return, so the first call always rebuilds.
    if (bAll == m_bAllTries && !m_arrKeys.empty())
        return;
    // The flag is set before setChecked because the toggled handler calls back in here, and the
    // nested call must find the value already set.
    m_bAllTries = bAll;
    (bAll ? m_pAllTries : m_pThisTry)->setChecked(true);
    Rebuild();
}

int CPropPageKeyboard::KeyOf(char ch) const
{
    // A key that is drawn first: the keypad's digits are on the main block too.
    int nHidden = -1;
    // Example: '5' on the main block and on the keypad returns whichever of them is drawn. If
    // neither is drawn, it returns the first match, and -1 when no key carries the character.
    for (const SKeyWeakness& key : m_arrKeys) {
        if (key.m_strChars.find(ch) == std::string::npos)
            continue;
        if (!m_pKeyboardView->KeyRectOnWidget(key.m_nKey).isEmpty())
            return key.m_nKey;
        if (nHidden < 0)
            nHidden = key.m_nKey;
    }
    return nHidden;
}

void CPropPageKeyboard::Rebuild()
{
    // Outside a series, only this typing's results count. Without results, the figures stay empty.
    if (m_bAllTries && m_bSeries)
        m_figures = ComputeWeakness(m_arrSeriesTries, m_strChars, m_strokes);
    else if (m_pResults)
        m_figures = ComputeWeakness({m_pResults}, m_strChars, m_strokes);
    else
        m_figures = SWeaknessFigures();
    m_arrKeys = KeyWeakness(m_keyboard.m_cKeyboard, m_figures);

    if (m_imgKeyboard.isNull()) {
        m_pKeyboardView->SetPicture(QImage(), {});
        m_pNote->setText(QStringLiteral("Die Tastatur kann erst gezeigt werden, wenn Sie eine Lektion oder einen Text "
                                        "abschreiben."));
        m_pInfo->clear();
        return;
    }
    // The tints are painted on a copy, so m_imgKeyboard stays plain for the next rebuild.
    QImage image = m_imgKeyboard;
    // One cell per key, indexed by m_nKey. Keys skipped below keep an empty rect, which the view
    // treats as not drawn.
    std::vector<QRect> rects(m_arrKeys.size());
    QPainter painter(&image);
    QFont digitFont = font();
    digitFont.setBold(true);
    digitFont.setPixelSize(11);
    painter.setFont(digitFont);
    for (const SKeyWeakness& key : m_arrKeys) {
        const CDataKey& data = m_keyboard.m_cKeyboard.m_arrKeys[static_cast<size_t>(key.m_nKey)];
        if (data.m_arrPosition.size() < 2)
            continue;
        // Position 0 is the top-left corner and position 1 is the size. Example: x 620, offset
        // 600, size 40×40 gives cell (20, y, 40, 40).
        const QRect cell(data.m_arrPosition[0].x - m_nPictureOffset, data.m_arrPosition[0].y, data.m_arrPosition[1].x,
                         data.m_arrPosition[1].y);
        // A key counts as shown only if its centre lies on the picture.
        if (!image.rect().contains(cell.center()))
            continue; // the part of the keyboard that is not shown
        rects[static_cast<size_t>(key.m_nKey)] = cell;
        // The 3-pixel inset keeps the key's drawn border visible around the tint.
        const QRect inner = cell.adjusted(3, 3, -3, -3);
        if (!key.m_bKnown) {
            painter.fillRect(inner, QColor(255, 255, 255, 120)); // not taught: faded
            continue;
        }
        painter.fillRect(inner, ToColor(WeaknessTint(key.m_fScore, key.m_bEnoughData), 165));
        // Keys without enough data get only the no-data tint, with no hatching and no digit.
        if (!key.m_bEnoughData)
            continue;
        if (key.m_fScore >= kWeaknessHatchFrom)
            painter.fillRect(inner, QBrush(QColor(60, 0, 0, 110), Qt::BDiagPattern));
        // A 12×14 white box in the bottom-right corner of the inner cell keeps the digit readable
        // on any tint.
        const QRect digit(inner.right() - 11, inner.bottom() - 13, 12, 14);
        painter.fillRect(digit, QColor(255, 255, 255, 215));
        painter.setPen(Qt::black);
        painter.drawText(digit, Qt::AlignCenter, QString::number(WeaknessDigit(key.m_fScore)));
    }
    // The painter is ended before the image is copied into the view.
    painter.end();
    m_pKeyboardView->SetPicture(image, rects);
    m_pNote->setText(m_figures.HasData() ? QString()
                                         : QStringLiteral("Noch zu wenig Daten: Jede Taste wird gefärbt, sobald ihr "
                                                          "Zeichen mindestens %1-mal geschrieben wurde.")
                                               .arg(kWeaknessMinOccurrences));
    // The note is hidden when empty so it takes no room in the layout.
    m_pNote->setVisible(!m_pNote->text().isEmpty());
    m_pInfo->setText(QStringLiteral("Zeigen Sie auf eine Taste, um ihre Werte zu sehen; ein Klick zeigt ihren Verlauf."));
}

QString CPropPageKeyboard::KeyText(int nKey) const
{
    if (nKey < 0 || nKey >= static_cast<int>(m_arrKeys.size()))
        return QString();
    QStringList lines;
    bool bOutside = false;
    // One line per character of the key. Characters that m_figures does not know are skipped.
    for (char ch : m_arrKeys[static_cast<size_t>(nKey)].m_strChars) {
        const SCharWeakness* pChar = m_figures.Find(ch);
        if (!pChar)
            continue;
        if (pChar->m_nOccurrences == 0) {
            lines << QStringLiteral("%1: noch nicht geschrieben").arg(CharName(ch));
            continue;
        }
        // Example: an error rate of 0.034 shows as "3,4 %", and 187.6 ms as "188 ms".
        QString line = QStringLiteral("%1: %2 Anschläge, Fehlerrate %3 %, %4 ms je Anschlag")
                           .arg(CharName(ch))
                           .arg(pChar->m_nStrokes)
                           .arg(Decimal(pChar->m_fErrorRate * 100.0, 1))
                           .arg(Decimal(pChar->m_fMsPerStroke, 0));
        if (!pChar->m_strTypedInstead.empty()) {
            QStringList instead;
            // Only the first five substitute characters are listed.
            for (char w : pChar->m_strTypedInstead.substr(0, 5)) {
                instead << CharName(w);
                bOutside = bOutside || w == kCharOutsideCodePage;
            }
            line += QStringLiteral(", stattdessen getippt: ") + instead.join(QStringLiteral(" "));
        }
        line += pChar->m_bEnoughData ? QStringLiteral(" – Schwäche %1").arg(WeaknessDigit(pChar->m_fScore))
                                     : QStringLiteral(" – zu wenig Daten");
        lines << line;
    }
    // The note about characters outside the code page is added once, after all lines.
    if (bOutside)
        lines << QStringFromCp1250(kOutsideCodePageNote);
    return lines.isEmpty() ? QStringLiteral("Diese Taste wurde noch nicht geübt.") : lines.join(QLatin1Char('\n'));
}

void CPropPageKeyboard::ShowKey(int nKey)
{
    if (nKey < 0 || nKey >= static_cast<int>(m_arrKeys.size()))
        return;
    m_pInfo->setText(KeyText(nKey));
    for (char ch : m_arrKeys[static_cast<size_t>(nKey)].m_strChars) {
        // The first character of the key that appears in the combo wins. Characters never typed in
        // the series are not in the combo; if none is there, the trend stays unchanged.
        const int nIndex = m_pTrendChar->findData(static_cast<int>(static_cast<unsigned char>(ch)));
        if (nIndex >= 0) {
            m_pTrendChar->setCurrentIndex(nIndex);
            ShowTrend(ch);
            return;
        }
    }
}

void CPropPageKeyboard::FillTrendChoices()
{
    // Blocking signals keeps clear, addItem and setCurrentIndex from each redrawing the chart;
    // ShowTrend is called once at the end.
    const QSignalBlocker block(m_pTrendChar);
    m_pTrendChar->clear();
    const SWeaknessFigures all = m_bSeries ? ComputeWeakness(m_arrSeriesTries, m_strChars, m_strokes, 1)
                                           : SWeaknessFigures();
    // Only characters typed at least once in the series are offered.
    for (const SCharWeakness& c : all.m_arrChars)
        if (c.m_nOccurrences > 0)
            m_pTrendChar->addItem(CharName(c.m_ch), static_cast<int>(static_cast<unsigned char>(c.m_ch)));
    m_pTrendChar->setEnabled(m_pTrendChar->count() > 0);
    // The weakest character first.
    const std::string weakest = all.Weakest(1);
    // When the weakest character is not in the combo, findData gives -1, and std::max falls back
    // to the first item.
    const int nIndex =
        weakest.empty() ? 0 : m_pTrendChar->findData(static_cast<int>(static_cast<unsigned char>(weakest[0])));
    if (m_pTrendChar->count() > 0) {
        m_pTrendChar->setCurrentIndex(std::max(0, nIndex));
        ShowTrend(static_cast<char>(m_pTrendChar->currentData().toInt()));
    } else {
        // Character 0 makes ShowTrend show the chart with only a message.
        ShowTrend(0);
    }
}

void CPropPageKeyboard::ShowTrend(char ch)
{
    // A new chart is built on each call and replaces the old one at the end.
    auto* pChart = new QChart();
    pChart->setObjectName(QStringLiteral("chartKeyTrend"));
    UseGermanNumbers(pChart);
    pChart->setMargins(QMargins(2, 2, 2, 2));
    pChart->legend()->setAlignment(Qt::AlignBottom);
    const std::vector<SCharTrendPoint> points =
        ch != 0 && m_bSeries ? CharTrend(m_arrSeriesTries, ch, m_strokes) : std::vector<SCharTrendPoint>();
    if (points.empty()) {
        pChart->setTitle(m_bSeries ? QStringLiteral("Noch kein Versuch mit dieser Taste.")
                                   : QStringLiteral("Den Verlauf einer Taste gibt es in einer Lektionsreihe."));
    } else {
        pChart->setTitle(QStringLiteral("%1 über die Versuche der Reihe").arg(CharName(ch)));
        // The floors of 1 % and 100 ms give a visible range even when every value is zero.
        double fTopError = 1.0;
        double fTopMs = 100.0;
        for (const SCharTrendPoint& p : points) {
            fTopError = std::max(fTopError, p.m_fErrorRate * 100.0);
            fTopMs = std::max(fTopMs, p.m_fMsPerStroke);
        }
        auto* pAxisX = new QValueAxis(pChart);
        // The half-step margins keep try 1 and the last try off the axis ends.
        pAxisX->setRange(0.5, static_cast<double>(m_arrSeriesTries.size()) + 0.5);
        pAxisX->setLabelFormat(QStringLiteral("%d"));
        pAxisX->setTickType(QValueAxis::TicksDynamic);
        pAxisX->setTickAnchor(1.0);
        // Example: 25 tries give an interval of ceil(2.5) = 3, so the ticks are 1, 4, 7… from the
        // anchor 1.
        pAxisX->setTickInterval(std::max(1.0, std::ceil(static_cast<double>(m_arrSeriesTries.size()) / 10.0)));
        pAxisX->setTitleText(TvkString(401));
        // Both axes on round ticks whose labels all differ; the error axis ends at 100 % while
        // no try went past it.
        auto* pAxisError = new QValueAxis(pChart);
        ApplyChartAxis(pAxisError, NiceChartAxis(fTopError, 5, 1.0, 100.0));
        pAxisError->setTitleText(QStringLiteral("Fehler %"));
        auto* pAxisMs = new QValueAxis(pChart);
        ApplyChartAxis(pAxisMs, NiceChartAxis(fTopMs, 5, 100.0));
        pAxisMs->setTitleText(QStringLiteral("ms"));
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        for (QValueAxis* pAxis : {pAxisX, pAxisError, pAxisMs}) {
            pAxis->setLabelsFont(small);
            pAxis->setTitleFont(small);
        }
        pChart->addAxis(pAxisX, Qt::AlignBottom);
        pChart->addAxis(pAxisError, Qt::AlignLeft);
        pChart->addAxis(pAxisMs, Qt::AlignRight);
        auto* pErrors = new QLineSeries(pChart);
        pErrors->setName(QStringLiteral("Fehlerrate"));
        pErrors->setPen(QPen(QColor(200, 40, 40), 2));
        pErrors->setPointsVisible(true);
        auto* pSpeed = new QLineSeries(pChart);
        pSpeed->setName(QStringLiteral("Zeit je Anschlag"));
        pSpeed->setPen(QPen(QColor(0, 60, 220), 2, Qt::DashLine));
        pSpeed->setPointsVisible(true);
        for (const SCharTrendPoint& p : points) {
            // m_nTry counts from zero, and the axis counts tries from one.
            pErrors->append(p.m_nTry + 1, p.m_fErrorRate * 100.0);
            pSpeed->append(p.m_nTry + 1, p.m_fMsPerStroke);
        }
        pChart->addSeries(pErrors);
        pChart->addSeries(pSpeed);
        // Qt Charts needs a series added to the chart before it can be attached to that chart's
        // axes.
        pErrors->attachAxis(pAxisX);
        pErrors->attachAxis(pAxisError);
        pSpeed->attachAxis(pAxisX);
        pSpeed->attachAxis(pAxisMs);
    }
    // setChart releases the old chart without deleting it, so it is fetched first and deleted
    // after the swap.
    QChart* pOld = m_pTrendView->chart();
    m_pTrendView->setChart(pChart);
    delete pOld;
}
