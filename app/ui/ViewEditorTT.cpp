/*
 * Shows a typing text and feeds the student's keys to the engine m_engine, which holds the
 * position and judges each keystroke. Key presses, input-method commits and dead keys are turned
 * into Cp1250 characters and pass one at a time through TypeChar, which plays sounds, shows
 * refusal signs and messages, repaints, and tells the host (m_pHost, or m_noHost when none is
 * set). Lines are laid out once per width in Rebuild. Each line is cached as a plain picture and a
 * done picture, and the errors are drawn over the typing rows. A zero-time timer prepares the
 * coming lines' pictures after each paint, and four basic timers share timerEvent.
 */
#include "app/ui/ViewEditorTT.h"

#include "app/EditorLayout.h"
#include "app/ui/TypingKeyCatcher.h"
#include "common/Cp1250.h"
#include "common/Log.h"
#include "data/DataKey.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/EditorLook.h"
#include "views/ui/EditorPictures.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace {

// There are ten finger colours, indexed 0 to 9; callers check that range or use fixed finger
// numbers.
const QColor (&kFingerColors)[10] = kEditorFingerColors;

} // namespace

QColor CViewEditorTT::FingerColor(int nFinger)
{
    return EditorFingerColor(nFinger);
}

CViewEditorTT::CViewEditorTT(QWidget* pParent, const ITypingClock* pClock)
    : QWidget(pParent)
    , m_engine(pClock)
{
    setObjectName(QStringLiteral("CViewEditorTT"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    SetDisplayParameters(SEditorDisplayParameters());
}

CViewEditorTT::~CViewEditorTT() = default;

char16_t CViewEditorTT::ToUnicode(char ch) const
{
    // The marker for a keystroke outside the code page is drawn as the Unicode replacement
    // character.
    if (ch == kCharOutsideCodePage)
        return u'\uFFFD'; // a typed character the code page lacks
    return static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(ch)));
}

bool CViewEditorTT::Initialization(CDataMainFrame* pcData, const std::string& strText,
                                   const std::string& strConfigSetName, const SEditorDisplayParameters& params)
{
    SEditorKeyboard keyboard;
    // Every host call goes through this fallback, so a view without a host still works.
    IEditorHost& host = m_pHost ? *m_pHost : m_noHost;
    // These static empty containers give SelectKeyboard something to refer to when the found
    // keyboard has no sequences.
    static const std::vector<CDataKey> noKeys;
    static const std::string noChars;
    static const std::vector<std::string> noSequences;
    // A keyboard is selected only when the set is found with a valid index and keys; otherwise the
    // engine keeps the keyboard it had.
    if (host.FindConfigSet(strConfigSetName, keyboard) && keyboard.m_nIndex >= 0 && keyboard.m_pKeys)
        m_engine.SelectKeyboard(keyboard.m_nIndex, *keyboard.m_pKeys,
                                keyboard.m_pSequenceChars ? *keyboard.m_pSequenceChars : noChars,
                                keyboard.m_pSequences ? *keyboard.m_pSequences : noSequences);
    // Without data, the engine is initialised but the display state is left as it was.
    if (!pcData) {
        m_engine.Initialization(nullptr, strText, params.m_nWhenErrorType); // logs
        update();
        return true;
    }
    SetDisplayParameters(params);
    m_engine.Initialization(pcData, strText, params.m_nWhenErrorType);
    // A layout width of -1 never equals width(), so the next paint rebuilds the layout even apart
    // from m_bRebuild.
    m_nLayoutWidth = -1;
    m_nBlinkPhase = 1;
    m_bCursorOn = true;
    m_bRebuild = true;
    m_timerRefusal.stop();
    m_bRefusalShown = false;
    // A dead key still waiting from the previous text would otherwise put its accent on the new
    // text's first letter.
    m_nDeadKey = 0;
    update();
    return true;
}

void CViewEditorTT::SetDisplayParameters(const SEditorDisplayParameters& params)
{
    m_params = params;
    // m_params keeps the settings as given, and m_draw is what painting uses. ApplyColorOverrides
    // reads m_params into m_draw, so m_draw must be copied first.
    m_draw = params;
    ApplyColorOverrides();
    m_engine.SetErrorMode(params.m_nWhenErrorType);
    UpdateMetrics();
    // The metronome runs only while the editor has focus: focusOutEvent stops it and focusInEvent
    // restarts it.
    if (hasFocus())
        RestartMetronome();
    m_bRebuild = true;
    update();
}

void CViewEditorTT::ApplyColorOverrides()
{
    if (!m_draw.m_bUseColoredChars)
        return;
    m_draw.m_colorBackground = m_params.m_colorBackground2;
    m_draw.m_colorText = QColor(0, 0, 0);
    m_draw.m_colorDone = QColor(125, 125, 125);
    m_draw.m_colorSign = QColor(160, 160, 160);
    m_draw.m_colorErrors = QColor(223, 2, 23);
}

void CViewEditorTT::UpdateMetrics()
{
    const QFontMetrics fm(m_draw.m_font);
    // The width of 'A' serves as the sign width, kept at least 1 for the pictures and the layout.
    m_nSignWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('A')));
    // The extra 2 pixels leave room above the baseline, which LinePicture places at 1 plus the
    // ascent.
    m_nLineHeight = fm.height() + 2;
}

int CViewEditorTT::GetPreferredHeight() const
{
    // This is five and a half lines in integer pixels: a line height of 20 gives 110, and 21 gives
    // 231/2, which is 115.
    return 11 * m_nLineHeight / 2;
}

void CViewEditorTT::RestartMetronome()
{
    // A period of zero or less stops the metronome.
    if (m_params.m_nMetronomeMs > 0)
        m_timer2.start(m_params.m_nMetronomeMs, this);
    else
        m_timer2.stop();
}

// ---- layout and pictures ----------------------------------------------------------------

void CViewEditorTT::EnsureLayout()
{
    CDataMainFrame* pData = m_engine.GetData();
    if (!pData || !m_engine.IsPrepared())
        return;
    // The layout is rebuilt only when it is flagged or the width has changed since the last build.
    if (!m_bRebuild && m_nLayoutWidth == width())
        return;
    Rebuild();
}

void CViewEditorTT::Rebuild()
{
    CDataMainFrame* pData = m_engine.GetData();
    m_bRebuild = false;
    m_nLayoutWidth = width();
    UpdateMetrics();
    const QFontMetrics fm(m_draw.m_font);
    // CreateTextArray gets a measure for each character, the sign width, and the width less 35
    // pixels. Its line count is replaced below by the number of line starts.
    m_nLines = CreateTextArray(
        pData->m_arrTextChars, [&](char ch) { return fm.horizontalAdvance(QChar(ToUnicode(ch))); }, m_nSignWidth,
        width() - 35);
    // Lines start at index 0 and after every character marked as a line end. Line ends at indexes
    // 5 and 12 give starts {0, 6, 13}, which is three lines.
    m_arrLineStarts.assign(1, 0);
    const auto& arr = pData->m_arrTextChars;
    for (size_t i = 0; i < arr.size(); ++i)
        if (arr[i].m_nLineEnd == 1)
            m_arrLineStarts.push_back(static_cast<int>(i) + 1);
    m_nLines = static_cast<int>(m_arrLineStarts.size());
    // Every cached picture depends on the width, the font and the colours, so all of them are
    // dropped.
    m_mapLineText.clear();
    m_mapLineDone.clear();
    m_mapSymbols.clear();
    m_imgCursor = MakeCursor();
}

QImage CViewEditorTT::MakeSymbol(int nSymbol, const QColor& color) const
{
    return EditorSymbolPicture(static_cast<EEditorSymbol>(nSymbol), m_nSignWidth, m_nLineHeight,
                               m_draw.m_colorBackground, color);
}

QImage CViewEditorTT::MakeCursor() const
{
    if (m_draw.m_nCursorType < 0 || m_draw.m_nCursorType > 3) {
        WriteToAppLog(1, kLogTypingTutorial, "CViewEditorTT::PaintSignCursor impossible m_nCursorType");
        return QImage();
    }
    return EditorCursorPicture(m_draw.m_nCursorType, m_nSignWidth, m_nLineHeight, m_draw.m_colorBackground,
                               m_draw.m_colorSign);
}

const QImage& CViewEditorTT::Symbol(int nSymbol, const QColor& color)
{
    // Each symbol and colour pair gets one picture: the RGB value sits above the low 8 bits that
    // hold the symbol.
    const quint64 key = (quint64(color.rgb()) << 8) | quint64(nSymbol);
    auto it = m_mapSymbols.find(key);
    if (it == m_mapSymbols.end())
        it = m_mapSymbols.insert(key, MakeSymbol(nSymbol, color));
    return it.value();
}

const QPixmap& CViewEditorTT::LinePicture(int nLine, bool bDone)
{
    QHash<int, QPixmap>& cache = bDone ? m_mapLineDone : m_mapLineText;
    auto it = cache.find(nLine);
    if (it != cache.end())
        return it.value();
    // Past 256 pictures the whole cache is emptied rather than trimmed; PrepareNextLine also drops
    // lines scrolled out.
    if (cache.size() > 256)
        cache.clear();

    // The picture spans the widget's full width although it is drawn at x 10, so DrawLine may cut
    // it to a width.
    const int nWidth = std::max(1, width());
    QPixmap pix(nWidth, m_nLineHeight);
    pix.fill(m_draw.m_colorBackground); // opaque: a line is copied, not blended
    CDataMainFrame* pData = m_engine.GetData();
    if (pData && nLine >= 0 && nLine < m_nLines) {
        QPainter p(&pix);
        p.setFont(m_draw.m_font);
        const QFontMetrics fm(m_draw.m_font);
        const int nBaseline = 1 + fm.ascent();
        const auto& arr = pData->m_arrTextChars;
        // A line ends at the next line's start, or at the end of the array for the last line.
        const int nEnd = nLine + 1 < m_nLines ? m_arrLineStarts[nLine + 1] : static_cast<int>(arr.size());
        for (int i = m_arrLineStarts[nLine]; i < nEnd; ++i) {
            const STextChar& c = arr[i];
            int nSymbol = -1, nSymbolFinger = -1;
            switch (c.m_nCharType) {
            case kCharOrdinary:
                break;
            case kCharLineBreak:
                // With coloured characters, the symbols take fixed finger colours: line break 9,
                // tab 0, space 4.
                nSymbol = SymLineBreak;
                nSymbolFinger = 9;
                break;
            case kCharTab:
                nSymbol = SymTab;
                nSymbolFinger = 0;
                break;
            case kCharSpace:
                nSymbol = SymSpace;
                nSymbolFinger = 4;
                break;
            default:
                WriteToAppLog(1, kLogTypingTutorial, "CViewEditorTT::DrawAllTextLines impossible char type");
                continue;
            }
            if (nSymbol >= 0) {
                // On the done picture every character and symbol takes the single done colour.
                QColor color = bDone ? m_draw.m_colorDone
                                     : (m_draw.m_bUseColoredChars ? kFingerColors[nSymbolFinger] : m_draw.m_colorSign);
                p.drawImage(c.m_nLeft, 0, Symbol(nSymbol, color));
            } else {
                QColor color = m_draw.m_colorText;
                if (bDone)
                    color = m_draw.m_colorDone;
                else if (m_draw.m_bUseColoredChars && c.m_nFinger >= 0 && c.m_nFinger < 10)
                    color = kFingerColors[c.m_nFinger];
                p.setPen(color);
                p.drawText(c.m_nLeft, nBaseline, QString(QChar(ToUnicode(c.m_chChar))));
            }
        }
    }
    return cache.insert(nLine, pix).value();
}

void CViewEditorTT::PrepareNextLine()
{
    // The prepare timer is stopped first, so each paint leads to one preparation at most.
    m_timerPrepare.stop();
    // Nothing is prepared until the layout matches the current width, because the pictures would
    // be dropped at the rebuild.
    if (!m_engine.GetData() || !m_engine.IsPrepared() || m_bRebuild || m_nLayoutWidth != width() || m_nLines == 0)
        return;
    // After the next line end the line after the current one is typed and the current one is the
    // first shown (or still the line typed in, when the cursor stays on the previous line); the
    // rows below show the lines that follow (as paintEvent lays them out).
    const int L = CurrentLine();
    // Lines scrolled out above are not shown again (a picture is made anew if one is): let
    // their pictures go, so that a long lesson does not hold a picture of every line typed.
    for (QHash<int, QPixmap>* pCache : {&m_mapLineText, &m_mapLineDone})
        pCache->removeIf([L](const auto& it) { return it.key() < L - 2; });
    for (int nLine = std::max(0, L - 1); nLine <= std::min(L + 2, m_nLines - 1); ++nLine)
        LinePicture(nLine, true);
    // Plain pictures are made for both possible first shown lines, L-1 and L, walking the rows as
    // paintEvent does until the height is filled.
    for (int P = std::max(0, L - 1); P <= L; ++P)
        for (int nRow = 0, nLine = P; RowY(nRow) < height() && nLine < m_nLines; ++nLine) {
            LinePicture(nLine, false);
            // The first two shown lines take two rows each, because a typing row sits under each;
            // later lines take one row.
            nRow += nLine < P + 2 ? 2 : 1;
        }
}

// ---- painting ------------------------------------------------------------------------------

int CViewEditorTT::CurrentLine() const
{
    const CDataMainFrame* pData = m_engine.GetData();
    if (!pData || m_nLines == 0)
        return 0;
    const auto& arr = pData->m_arrTextChars;
    // The position is clamped to the range 0 to the size, so the end of the text is a valid
    // position.
    const int nPos = std::clamp<int>(pData->m_nPosition, 0, static_cast<int>(arr.size()));
    // The upper bound less one gives the last line that starts at or before the position. With
    // starts {0, 6, 13} and position 7, the bound is index 2, so the line is 1.
    int nLine = static_cast<int>(std::upper_bound(m_arrLineStarts.begin(), m_arrLineStarts.end(), nPos) -
                                 m_arrLineStarts.begin()) - 1;
    // At the end of the text, the line of the last character counts. If character 19 of 20 ends a
    // line, the start 20 would otherwise give an empty line past the text.
    if (nPos >= static_cast<int>(arr.size()) && nPos > 0)
        nLine = static_cast<int>(std::upper_bound(m_arrLineStarts.begin(), m_arrLineStarts.end(), nPos - 1) -
                                 m_arrLineStarts.begin()) - 1;
    // The previous-line flag means the cursor still stands on the line before, while the counting
    // moves one line on.
    if (m_engine.IsPreviousLine())
        ++nLine;
    return std::max(0, nLine);
}

int CViewEditorTT::FirstShownLine() const
{
    const int L = CurrentLine();
    return L >= 1 ? L - 1 : 0;
}

int CViewEditorTT::CursorRow() const
{
    // Text is drawn in rows 0 and 2, and the typing rows 1 and 3 lie under them. The cursor is in
    // row 1 on the first line or under the previous-line flag, and in row 3 otherwise.
    if (m_engine.IsPreviousLine())
        return 1;
    return CurrentLine() == 0 ? 1 : 3;
}

QRect CViewEditorTT::TypingRowsRect() const
{
    // The blink timer repaints only this union of both typing rows.
    return QRect(0, RowY(1), width(), m_nLineHeight) | QRect(0, RowY(3), width(), m_nLineHeight);
}

void CViewEditorTT::DrawLine(QPainter& p, int nLine, int y, bool bDone, int nWidth)
{
    if (nLine < 0 || nLine >= m_nLines)
        return;
    const QPixmap& pix = LinePicture(nLine, bDone);
    // A negative width draws the whole picture, a positive one only its left part, and zero draws
    // nothing.
    if (nWidth < 0)
        p.drawPixmap(10, y, pix);
    else if (nWidth > 0)
        p.drawPixmap(QPoint(10, y), pix, QRect(0, 0, nWidth, pix.height()));
}

void CViewEditorTT::DrawTypingRow(QPainter& p, int nLine, int y)
{
    CDataMainFrame* pData = m_engine.GetData();
    if (nLine < 0 || nLine >= m_nLines)
        return;
    // A line's characters run from its start to the next line's start, as in LinePicture.
    const auto& arr = pData->m_arrTextChars;
    const int nEnd = nLine + 1 < m_nLines ? m_arrLineStarts[nLine + 1] : static_cast<int>(arr.size());
    const QFontMetrics fm(m_draw.m_font);
    p.setFont(m_draw.m_font);
    p.setPen(m_draw.m_colorErrors);
    for (int i = m_arrLineStarts[nLine]; i < nEnd; ++i) {
        const STextChar& c = arr[i];
        if (c.m_arrErrors.empty())
            continue;
        // Only the last error of each character is shown, at the character's place plus the
        // 10-pixel margin.
        const STypedError& e = c.m_arrErrors.back();
        const int x = c.m_nLeft + 10;
        switch (e.m_nCharType) {
        case kCharOrdinary:
            // A character the code page lacks as it was typed ("ê" for "^").
            if (e.m_chChar == kCharOutsideCodePage && e.m_chTypedUnicode != 0)
                p.drawText(x, y + 1 + fm.ascent(), QString::fromUcs4(&e.m_chTypedUnicode, 1));
            else
                p.drawText(x, y + 1 + fm.ascent(), QString(QChar(ToUnicode(e.m_chChar))));
            break;
        case kCharLineBreak:
            p.drawImage(x, y, Symbol(SymLineBreak, m_draw.m_colorErrors));
            break;
        case kCharTab:
            p.drawImage(x, y, Symbol(SymTab, m_draw.m_colorErrors));
            break;
        case kCharBackspace:
            p.drawImage(x, y, Symbol(SymBackspace, m_draw.m_colorErrors));
            break;
        case kCharSpace:
            p.drawImage(x, y, Symbol(SymSpace, m_draw.m_colorErrors));
            break;
        default:
            WriteToAppLog(1, kLogTypingTutorial, "CViewEditorTT::DrawVisibleTextLines impossible char type");
            break;
        }
    }
}

void CViewEditorTT::paintEvent(QPaintEvent* pEvent)
{
    // A zero-time timer runs PrepareNextLine after this paint, once the event loop is free, so
    // building pictures does not slow the paint.
    if (!m_timerPrepare.isActive())
        m_timerPrepare.start(0, this);
    QPainter p(this);
    // WA_OpaquePaintEvent leaves the old content in place, so the whole exposed area must be
    // filled.
    p.fillRect(pEvent->rect(), m_draw.m_colorBackground);
    CDataMainFrame* pData = m_engine.GetData();
    if (!pData || !m_engine.IsPrepared())
        return;
    EnsureLayout();
    if (m_nLines == 0)
        return;

    const auto& arr = pData->m_arrTextChars;
    const int nSize = static_cast<int>(arr.size());
    const int nPos = std::clamp<int>(pData->m_nPosition, 0, nSize);
    const int L = CurrentLine();
    const int P = FirstShownLine();
    const bool bPrevLine = m_engine.IsPreviousLine();
    // Under the previous-line flag the cursor stands on the first shown line; otherwise it stands
    // on the current line.
    const int nCursorLine = bPrevLine ? P : L;
    // INT_MAX marks a position past the end, and the cursor line is then drawn done in full.
    const int nCursorLeft = nPos < nSize ? arr[nPos].m_nLeft : INT_MAX;

    // Text lines: rows 0 and 2, then every row from 4 on.
    for (int nRow = 0, nLine = P; RowY(nRow) < height() && nLine < m_nLines; ++nLine) {
        const int y = RowY(nRow);
        DrawLine(p, nLine, y, false);
        // The finished line above the current one is drawn fully done. The cursor's line is drawn
        // done up to the cursor's left edge, since picture x and m_nLeft share one origin.
        if (nLine == P && L >= 1 && !bPrevLine)
            DrawLine(p, nLine, y, true);
        else if (nLine == nCursorLine)
            DrawLine(p, nLine, y, true, nCursorLeft == INT_MAX ? -1 : nCursorLeft);
        // The rows run like this: P in row 0, P+1 in row 2, P+2 in row 4, P+3 in row 5.
        nRow += nLine < P + 2 ? 2 : 1;
    }
    // The typing rows under the two first shown lines show the errors typed there.
    DrawTypingRow(p, P, RowY(1));
    if (P + 1 < m_nLines)
        DrawTypingRow(p, P + 1, RowY(3));

    // A stopped editor (the typing has ended) shows no cursor.
    const QRect refusal = RefusalRect();
    // While a refusal shows, its sign takes the place of the blinking cursor.
    if (!refusal.isEmpty()) {
        // The sign of a refused keystroke: the character to type and its cursor in the error
        // colour, the cursor shown whatever the blink phase.
        QColor fill = m_draw.m_colorErrors;
        fill.setAlpha(70);
        p.fillRect(refusal, fill);
        p.setPen(QPen(m_draw.m_colorErrors, 2));
        p.drawRect(refusal.adjusted(1, 1, -1, -1));
        // The cursor in the error colour is made fresh each time, not taken from the cache as
        // m_imgCursor is.
        if (m_draw.m_nCursorType >= 0 && m_draw.m_nCursorType <= 3)
            p.drawImage(refusal.left() + 2, RowY(CursorRow()),
                        EditorCursorPicture(m_draw.m_nCursorType, m_nSignWidth, m_nLineHeight, m_draw.m_colorBackground,
                                            m_draw.m_colorErrors));
    } else if (nPos < nSize && m_bCursorOn && !m_engine.IsStopped() && !m_imgCursor.isNull()) {
        // The cursor appears only in the on phase, before the end of the text, while running, and
        // with a valid picture.
        p.drawImage(arr[nPos].m_nLeft + 10, RowY(CursorRow()), m_imgCursor);
    }
}

QRect CViewEditorTT::RefusalRect() const
{
    const CDataMainFrame* pData = m_engine.GetData();
    // An empty rectangle means there is no sign: paintEvent then draws the ordinary cursor.
    if (!m_bRefusalShown || !pData || m_nLines == 0 || m_engine.IsStopped())
        return QRect();
    const auto& arr = pData->m_arrTextChars;
    const int nPos = pData->m_nPosition;
    if (nPos < 0 || nPos >= static_cast<int>(arr.size()))
        return QRect();
    // The character to type (in error mode 1 the wrong one to correct stays behind the cursor)
    // and the typing row under it; with the previous-line flag the cursor stands in row 1.
    const int nShake = m_nRefusalSigns % 2 == 1 ? 3 : -3;
    // A narrow character still gets a sign at least one sign width wide.
    const int nWidth = std::max(arr[nPos].m_nWidth, m_nSignWidth);
    const int nCursorRow = CursorRow();
    // The sign covers the text row above the cursor row and the cursor row itself, with 2 pixels
    // of margin on each side.
    return QRect(arr[nPos].m_nLeft + 10 - 2 + nShake, RowY(nCursorRow - 1), nWidth + 4, 2 * m_nLineHeight);
}

void CViewEditorTT::ShowRefusal()
{
    // The rectangle is taken before the change, so the old sign, shaken the other way, is
    // repainted away along with the new one. Both are widened by 8 pixels on each side.
    const QRect before = RefusalRect();
    m_bRefusalShown = true;
    ++m_nRefusalSigns;
    // Restarting the timer keeps the sign up for kRefusalSignMs after the latest refusal.
    m_timerRefusal.start(kRefusalSignMs, this);
    m_bCursorOn = true;
    m_nBlinkPhase = 1;
    update(before | RefusalRect().adjusted(-8, 0, 8, 0));
    (m_pHost ? *m_pHost : m_noHost).OnKeyRefused();
}

void CViewEditorTT::EndRefusal()
{
    // The timer is stopped even when no sign shows, so it cannot fire again.
    m_timerRefusal.stop();
    if (!m_bRefusalShown)
        return;
    const QRect before = RefusalRect();
    m_bRefusalShown = false;
    update(before.adjusted(-8, 0, 8, 0));
}

// ---- keys, focus, timers ---------------------------------------------------------------------

std::string CViewEditorTT::KeyEventToChars(const QKeyEvent* pEvent)
{
    // Escape becomes the ESC character here, so the engine decides about it; whether it passes on
    // is checked in keyPressEvent.
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return std::string(1, '\r');
    case Qt::Key_Backspace:
        return std::string(1, '\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::string(1, '\t');
    case Qt::Key_Escape:
        return std::string(1, '\x1B');
    default:
        break;
    }
    return TextToChars(pEvent->text());
}

std::string CViewEditorTT::TextToChars(const QString& strText)
{
    std::string out;
    for (char32_t cp : strText.toUcs4()) {
        const int ch = UnicodeToCp1250(cp);
        // A zero result types nothing. A negative result, outside the code page, still counts as a
        // keystroke through the marker.
        if (ch > 0)
            out += static_cast<char>(ch);
        else if (ch < 0)
            out += kCharOutsideCodePage; // a keystroke all the same, and a wrong one
    }
    return out;
}

void CViewEditorTT::TypeFromDialog(const QString& strTyped)
{
    if (strTyped.isEmpty())
        return;
    // The engine's clock restarts, so the time spent in the dialog does not count.
    m_engine.RestartClock(); // the time in the dialog does not count
    for (char32_t cp : strTyped.toUcs4()) {
        // The text is converted per code point, so each character keeps the code point it came
        // from.
        const std::string chars = TextToChars(QString::fromUcs4(&cp, 1));
        for (char ch : chars)
            if (m_engine.TakesKeyFromDialog(ch))
                TypeChar(ch, cp);
    }
}

void CViewEditorTT::TypeText(const QString& strText)
{
    for (char32_t cp : strText.toUcs4())
        for (char ch : TextToChars(QString::fromUcs4(&cp, 1)))
            TypeChar(ch, cp);
}

SKeystrokeResult CViewEditorTT::TypeChar(char ch, char32_t chUnicode)
{
    IEditorHost& host = m_pHost ? *m_pHost : m_noHost;
    CDataMainFrame* pData = m_engine.GetData();
    // The first shown line before the keystroke tells below whether the view scrolled.
    const int nLineBefore = m_nLines > 0 ? FirstShownLine() : 0;
    // The typed code point is passed only with the outside-code-page marker, and 0 otherwise.
    const SKeystrokeResult r = m_engine.OnChar(ch, ch == kCharOutsideCodePage ? chUnicode : 0);
    if (r.bShowRefusal)
        ShowRefusal(); // before a message: the sign stands while the student reads it
    else if (r.eOutcome != ETypingOutcome::PassedOn)
        EndRefusal();
    // Inside an input method's event (an accent from a dead key) nothing modal may run: the input
    // method forgets a dead key pressed meanwhile once its event returns. The message and the end
    // of the text then follow as soon as the event has returned.
    const bool bDefer = m_nInputMethodDepth > 0;
    if (r.nMessageId && bDefer) {
        // Only one deferred message is pending at a time; another message that arrives meanwhile
        // is not shown.
        if (!m_bMessageDue) {
            m_bMessageDue = true;
            const int nMessageId = r.nMessageId;
            QTimer::singleShot(0, this, [this, nMessageId] {
                m_bMessageDue = false;
                ShowKeystrokeMessage(nMessageId);
            });
        }
    } else if (r.nMessageId) {
        ShowKeystrokeMessage(r.nMessageId);
    }
    switch (r.eSound) {
    case ETypingSound::Stroke:
        host.PlayStroke();
        break;
    case ETypingSound::ErrorThenStroke:
        host.PlayError();
        host.PlayStroke();
        break;
    case ETypingSound::Correction:
        host.PlayCorrection();
        break;
    case ETypingSound::None:
        break;
    }
    // After any change the cursor is shown at once and the blink starts over.
    if (r.eRedraw != ETypingRedraw::None) {
        m_bCursorOn = true;
        m_nBlinkPhase = 1;
    }
    // When the view has not scrolled, only the typing rows and the character's cell are repainted.
    // The cell is in text row 0 on the first line and in row 2 otherwise.
    if (r.eRedraw == ETypingRedraw::InPlace && pData && r.nPosition >= 0 && m_nLines > 0 &&
        FirstShownLine() == nLineBefore) {
        const STextChar& c = pData->m_arrTextChars[r.nPosition];
        const int nRow = CurrentLine() == 0 ? 0 : 2;
        m_rectLastUpdate = TypingRowsRect() | QRect(c.m_nLeft + 10, RowY(nRow), c.m_nWidth, m_nLineHeight);
        update(m_rectLastUpdate);
    } else if (r.eRedraw != ETypingRedraw::None) {
        // A scroll or any other redraw repaints the whole widget.
        m_rectLastUpdate = rect();
        update();
    }
    // Only the end of the text waits for the input method's event to return; other progress is
    // told at once.
    if (r.bTellFrame && r.bTextEnded && bDefer) // the end of the text opens the end pages
        QTimer::singleShot(0, this, [this] { (m_pHost ? *m_pHost : m_noHost).OnTypingProgress(); });
    else if (r.bTellFrame)
        host.OnTypingProgress();
    else if (r.eOutcome == ETypingOutcome::Corrected)
        host.OnNextKeyChanged();
    return r;
}

void CViewEditorTT::ShowKeystrokeMessage(int nMessageId)
{
    // Other messages are shown plainly, and the keys typed into them are not caught.
    if (nMessageId != kMsgTwoErrorsInARow && nMessageId != kMsgCorrectWithBackspace) {
        TvkMessage(this, static_cast<unsigned>(nMessageId), QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    // The student goes on typing while the refusal stands: the key that closes it is typed.
    CTypingKeyCatcher catcher([](QWidget* pWindow) { return qobject_cast<QMessageBox*>(pWindow) != nullptr; },
                              [](QWidget* pWindow) { static_cast<QMessageBox*>(pWindow)->done(QMessageBox::Ok); });
    // The catcher lives through the modal message and stops filtering when it goes out of scope at
    // the end of this method.
    TvkMessage(this, static_cast<unsigned>(nMessageId), QMessageBox::Information, QMessageBox::Ok);
    const QString strTyped = catcher.Typed();
    // Focus is taken back only when the editor is visible, so a hidden editor does not pull the
    // window forward.
    if (isVisible()) {
        window()->activateWindow(); // the keyboard back to the editor's window
        setFocus();
    }
    // The keys typed into the message are typed into the text after it has closed.
    TypeFromDialog(strTyped);
}

bool CViewEditorTT::IsTypingRunning() const
{
    const CDataMainFrame* pData = m_engine.GetData();
    // A typing is running when it is prepared, not stopped, not ended, and the position lies
    // inside the text.
    return pData && m_engine.IsPrepared() && !m_engine.IsStopped() && !pData->m_bEnded && pData->m_nPosition >= 0 &&
           pData->m_nPosition < static_cast<int32_t>(pData->m_arrTextChars.size());
}

bool CViewEditorTT::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Keys that type something belong to the editor, not to shortcuts.
        if (!(pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !KeyEventToChars(pKey).empty() &&
            pKey->key() != Qt::Key_Escape) {
            pEvent->accept();
            return true;
        }
        // A lone Alt would hand the keyboard to the menu bar: not while a typing runs (Alt with
        // a letter still opens its menu).
        if ((pKey->key() == Qt::Key_Alt || pKey->key() == Qt::Key_Meta) && IsTypingRunning()) {
            pEvent->accept();
            return true;
        }
    }
    return QWidget::event(pEvent);
}

QString CViewEditorTT::ComposeDeadKey(int nDeadKey, const QString& strNext)
{
    // The accent as a character of its own, and as the combining mark it puts on a letter.
    struct SAccent
    {
        int nKey;
        char16_t chSpacing;
        char16_t chCombining;
    };
    // Each accent has a spacing form, used when it stands alone, and a combining mark, which is
    // put on a following letter.
    static const SAccent kAccents[] = {
        {Qt::Key_Dead_Circumflex, u'^', u'\u0302'}, {Qt::Key_Dead_Acute, u'\u00B4', u'\u0301'},
        {Qt::Key_Dead_Grave, u'`', u'\u0300'},      {Qt::Key_Dead_Tilde, u'~', u'\u0303'},
        {Qt::Key_Dead_Diaeresis, u'\u00A8', u'\u0308'}, {Qt::Key_Dead_Abovering, u'\u00B0', u'\u030A'},
        {Qt::Key_Dead_Caron, u'\u02C7', u'\u030C'},  {Qt::Key_Dead_Cedilla, u'\u00B8', u'\u0327'},
    };
    const SAccent* pAccent = nullptr;
    for (const SAccent& a : kAccents)
        if (a.nKey == nDeadKey)
            pAccent = &a;
    if (!pAccent)
        return strNext;
    const QString spacing(QChar(pAccent->chSpacing));
    // An empty or space follower gives the accent alone: a dead circumflex then space gives "^".
    if (strNext.isEmpty() || strNext == QStringLiteral(" "))
        return spacing;
    // The letter with the combining mark is normalised to NFC. e with U+0302 gives "ê"; x with
    // U+0302 finds no single character and gives "^x".
    if (strNext.size() == 1 && strNext[0].isLetter()) {
        const QString composed = (strNext + QChar(pAccent->chCombining)).normalized(QString::NormalizationForm_C);
        if (composed.size() == 1)
            return composed;
    }
    return spacing + strNext; // no such letter: the accent, then the key
}

void CViewEditorTT::keyPressEvent(QKeyEvent* pEvent)
{
    // A dead key that no input method took (the keyboard came back to the window a moment ago,
    // before the input method knew it) arrives as a key of its own without text: the editor
    // puts the accent together with the next key itself instead of losing it.
    const int nKey = pEvent->key();
    // This is the range of Qt's dead-key codes, and only a key without text counts.
    if (nKey >= Qt::Key_Dead_Grave && nKey <= Qt::Key_Dead_Longsolidusoverlay && pEvent->text().isEmpty()) {
        if (m_nDeadKey != 0)
            TypeText(ComposeDeadKey(m_nDeadKey, QString())); // twice: the accent itself
        else
            m_nDeadKey = nKey;
        pEvent->accept();
        return;
    }
    // A key with text after an accent is composed with it. Backspace, Escape, Return, Enter and
    // Tab are handled below instead.
    if (m_nDeadKey != 0 && !pEvent->text().isEmpty() && nKey != Qt::Key_Backspace && nKey != Qt::Key_Escape &&
        nKey != Qt::Key_Return && nKey != Qt::Key_Enter && nKey != Qt::Key_Tab) {
        const int nDead = m_nDeadKey;
        m_nDeadKey = 0;
        TypeText(ComposeDeadKey(nDead, pEvent->text()));
        pEvent->accept();
        return;
    }
    const std::string chars = KeyEventToChars(pEvent);
    // A key that types nothing, such as an F-key, goes to the base class and so to the window.
    if (chars.empty()) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    if (m_nDeadKey != 0) { // Enter, Tab, Backspace, Esc after an accent: the accent, then the key
        const int nDead = m_nDeadKey;
        m_nDeadKey = 0;
        TypeText(ComposeDeadKey(nDead, QString()));
    }
    bool bPassOn = false;
    // When the text does not convert to the same characters, the key is a special key and is typed
    // without a code point. Otherwise each code point is typed with its own.
    if (TextToChars(pEvent->text()) != chars) { // Enter, Backspace, Tab, Esc
        for (char ch : chars)
            bPassOn = TypeChar(ch).bPassOn;
    } else {
        for (char32_t cp : pEvent->text().toUcs4())
            for (char ch : TextToChars(QString::fromUcs4(&cp, 1)))
                bPassOn = TypeChar(ch, cp).bPassOn;
    }
    // An Escape that the engine passes on is ignored, so it travels on to the parent widgets;
    // every other key is accepted.
    if (bPassOn && chars == "\x1B")
        pEvent->ignore();
    else
        pEvent->accept();
}

void CViewEditorTT::inputMethodEvent(QInputMethodEvent* pEvent)
{
    // Dead keys and compose sequences arrive here as the finished character; a pre-edit
    // text (a sequence not finished yet) types nothing.
    ++m_nInputMethodDepth;
    TypeText(pEvent->commitString());
    --m_nInputMethodDepth;
    pEvent->accept();
}

QVariant CViewEditorTT::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        // The input method is asked not to capitalise or predict, so each character reaches the
        // text as typed.
        return int(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
        // Under the next character, where a pre-edit window does not hide the text.
        const CDataMainFrame* pData = m_engine.GetData();
        int x = 10;
        if (pData && pData->m_nPosition >= 0 &&
            pData->m_nPosition < static_cast<int32_t>(pData->m_arrTextChars.size()))
            x += std::max(0, pData->m_arrTextChars[static_cast<size_t>(pData->m_nPosition)].m_nLeft);
        return QRect(x, RowY(CursorRow()), m_nSignWidth, m_nLineHeight);
    }
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        // With no surrounding text or selection, the input method has nothing to change in the
        // text.
        return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void CViewEditorTT::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    // The cursor blinks every 500 ms, and only while the editor has focus.
    m_timer1.start(500, this);
    RestartMetronome();
    // The engine tells whether the focus change matters. The host may change the stopped flag
    // through its reference argument, which is then written back to the engine.
    if (m_engine.OnFocusGained()) {
        bool bStopped = m_engine.IsStopped();
        (m_pHost ? *m_pHost : m_noHost).OnEditorFocus(true, bStopped);
        m_engine.SetStopped(bStopped);
    }
}

void CViewEditorTT::focusOutEvent(QFocusEvent* pEvent)
{
    QWidget::focusOutEvent(pEvent);
    m_timer1.stop();
    m_timer2.stop();
    if (m_engine.OnFocusLost()) {
        bool bStopped = m_engine.IsStopped();
        (m_pHost ? *m_pHost : m_noHost).OnEditorFocus(false, bStopped);
        m_engine.SetStopped(bStopped);
    }
}

void CViewEditorTT::OnBlinkTimer()
{
    // The tick reports whether the cursor should blink and whether the host is to hear of idle
    // time.
    const STimerTick t = m_engine.OnTimerTick(hasFocus());
    if (t.bActive) {
        // The phase alternates: phase 1 shows the cursor and phase 0 hides it, since each tick
        // flips it.
        m_bCursorOn = m_nBlinkPhase == 1;
        m_nBlinkPhase ^= 1;
        update(TypingRowsRect());
    }
    if (t.bCallIdle)
        (m_pHost ? *m_pHost : m_noHost).OnTypingIdle(t.nIdleMs);
}

void CViewEditorTT::OnMetronomeTimer()
{
    // A metronome tick reaches the host only when the engine says the metronome is active.
    if (m_engine.IsMetronomeActive())
        (m_pHost ? *m_pHost : m_noHost).OnMetronomeTick();
}

void CViewEditorTT::timerEvent(QTimerEvent* pEvent)
{
    // The four basic timers are told apart by id, and unknown timers go to the base class.
    if (pEvent->timerId() == m_timer1.timerId())
        OnBlinkTimer();
    else if (pEvent->timerId() == m_timer2.timerId())
        OnMetronomeTimer();
    else if (pEvent->timerId() == m_timerPrepare.timerId())
        PrepareNextLine();
    else if (pEvent->timerId() == m_timerRefusal.timerId())
        EndRefusal();
    else
        QWidget::timerEvent(pEvent);
}
