#pragma once

#include "app/TypingEngine.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

class CDataKey;

// What the editor shows and how: font, colours, cursor shape, error mode, metronome.
struct SEditorDisplayParameters
{
    QFont m_font;
    QColor m_colorText = QColor(0, 0, 0);
    QColor m_colorDone = QColor(125, 125, 125);
    QColor m_colorBackground = QColor(255, 255, 255);
    QColor m_colorErrors = QColor(240, 30, 30);
    QColor m_colorSign = QColor(125, 125, 250);
    int m_nCursorType = 0; // 0 "Pfeil", 1 "Unterstreichen", 2 "Strich links", 3 "Rechteck"
    int m_nWhenErrorType = kErrorModeNoTwoInARow;
    bool m_bUseColoredChars = false;
    QColor m_colorBackground2 = QColor(255, 255, 255);
    int m_nMetronomeMs = 0; // 0: no metronome
};

// The keyboard of a configuration set as the editor takes it.
struct SEditorKeyboard
{
    int32_t m_nIndex = -1; // index of the set among the loaded sets, -1 none
    const std::vector<CDataKey>* m_pKeys = nullptr;
    const std::string* m_pSequenceChars = nullptr;
    const std::vector<std::string>* m_pSequences = nullptr;
};

// Everything the editor calls outside itself: the frame, the sound player and the
// configuration-set lookup of the application. All calls have harmless defaults.
class IEditorHost
{
public:
    virtual ~IEditorHost() = default;
    virtual void OnTypingProgress() {}
    virtual void OnTypingIdle(int64_t nIdleMs) {}
    // The frame fills bStopped with its m_bEnded.
    virtual void OnEditorFocus(bool bGained, bool& bStopped) {}
    virtual void OnMetronomeTick() {}
    // The key to press next changed without a keystroke to report (a Backspace correction).
    virtual void OnNextKeyChanged() {}
    // The error mode refused a keystroke: the keyboard shows the key to type instead.
    virtual void OnKeyRefused() {}
    virtual void PlayStroke() {}
    virtual void PlayError() {}
    virtual void PlayCorrection() {}
    virtual bool FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard) { return false; }
};

// The typing editor: shows the text to copy with the typed part, the last wrong keystroke
// under each position and the cursor; turns key events into the 8-bit characters the
// typing engine takes (Enter CR, Backspace 8, Tab 9, Esc 27, other characters through the
// Windows-1250 table); blinks the cursor on timer 1 (500 ms), reports idle time and runs
// the metronome on timer 2.
class CViewEditorTT : public QWidget
{
    Q_OBJECT
public:
    explicit CViewEditorTT(QWidget* pParent = nullptr, const ITypingClock* pClock = &CSteadyTypingClock::Instance());
    ~CViewEditorTT() override;

    void SetHost(IEditorHost* pHost) { m_pHost = pHost; }

    // Prepares the text array of pcData from strText with the keyboard of the named
    // configuration set and resets the editor. Always true.
    bool Initialization(CDataMainFrame* pcData, const std::string& strText, const std::string& strConfigSetName,
                        const SEditorDisplayParameters& params);
    // New look; the text and its marks stay.
    void SetDisplayParameters(const SEditorDisplayParameters& params);
    // 11 × h / 2: the pane height the frame gives the editor.
    int GetPreferredHeight() const;

    // One character as the keyboard delivers it (tests and the key handler); returns the
    // engine's verdict after the editor acted on it.
    // chUnicode: the character typed when ch is kCharOutsideCodePage (shown in the typing row).
    SKeystrokeResult TypeChar(char ch, char32_t chUnicode = 0);
    // Types what the student typed into a dialog that stood over the editor (the pause
    // dialog, a refusal message), as the next keystrokes with the clock restarted; Space,
    // Enter and Tab only where they are right (they also close a dialog).
    void TypeFromDialog(const QString& strTyped);
    // The 8-bit characters a key event types (empty when it types none): Enter CR,
    // Backspace 8, Tab 9, Esc 27, other text through the Windows-1250 table (a character
    // the table lacks becomes kCharOutsideCodePage).
    static std::string KeyEventToChars(const QKeyEvent* pEvent);
    // The 8-bit characters of a text (an input method's commit string: composed characters
    // such as "é", or an accent typed with a dead key and Space); a character the
    // Windows-1250 table lacks becomes kCharOutsideCodePage.
    static std::string TextToChars(const QString& strText);
    // What a dead key that reached the editor as a key of its own (no input method took it)
    // types with the next key's text: Space (or nothing) the accent itself, a letter the letter
    // with the accent where there is one ("e" after ^ "ê"), anything else the accent and the key.
    static QString ComposeDeadKey(int nDeadKey, const QString& strNext);
    // The editor takes text from input methods (dead keys, compose sequences).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // A text is prepared and being typed: not ended, the position inside the text.
    bool IsTypingRunning() const;

    const CTypingEngine& Engine() const { return m_engine; }
    CTypingEngine& Engine() { return m_engine; }
    const SEditorDisplayParameters& DisplayParameters() const { return m_params; }
    int LineHeight() const { return m_nLineHeight; }
    int SignWidth() const { return m_nSignWidth; }
    bool IsCursorShown() const { return m_bCursorOn; }
    // For a moment after a keystroke the error mode refused, the character to type and the
    // cursor under it stand in the error colour, the mark a few pixels aside, to the other side
    // at each further refusal (so that every refused key shows). The focus stays where it is.
    bool IsRefusalShown() const { return m_bRefusalShown; }
    int RefusalSigns() const { return m_nRefusalSigns; }
    // The area the sign takes (empty while none is shown).
    QRect RefusalRect() const;
    static constexpr int kRefusalSignMs = 700;
    // Lays the text out now (normally done by the next paint).
    void EnsureLayout();
    int LineCount() const { return m_nLines; }
    // The region a keystroke inside a line repaints (the two typing rows and the typed
    // character), and the whole client area after a line end.
    QRect LastUpdateRect() const { return m_rectLastUpdate; }

    static QColor FingerColor(int nFinger);

    // The handlers of timer 1 (500 ms: cursor blink, idle report) and timer 2 (metronome).
    void OnBlinkTimer();
    void OnMetronomeTimer();
    bool IsBlinkTimerActive() const { return m_timer1.isActive(); }
    bool IsMetronomeTimerActive() const { return m_timer2.isActive(); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    bool focusNextPrevChild(bool) override { return false; }
    bool event(QEvent* pEvent) override;

private:
    enum ESymbol { SymLineBreak = 0, SymTab = 1, SymBackspace = 2, SymSpace = 3 };

    void ApplyColorOverrides();
    void UpdateMetrics();
    void Rebuild();
    QImage MakeSymbol(int nSymbol, const QColor& color) const;
    QImage MakeCursor() const;
    void DrawLine(QPainter& p, int nLine, int y, bool bDone, int nWidth = -1);
    void DrawTypingRow(QPainter& p, int nLine, int y);
    int CurrentLine() const;
    int FirstShownLine() const;
    int RowY(int nRow) const { return 10 + nRow * m_nLineHeight; }
    int CursorRow() const;
    QRect TypingRowsRect() const;
    void RestartMetronome();
    // Types each character of a text (an input method's commit, a key's text).
    void TypeText(const QString& strText);
    void ShowRefusal();
    // Message 149, 150 or 222 for a keystroke; the keys typed into a refusal are typed after it.
    void ShowKeystrokeMessage(int nMessageId);
    void EndRefusal();
    char16_t ToUnicode(char ch) const;

    CTypingEngine m_engine;
    IEditorHost* m_pHost = nullptr;
    IEditorHost m_noHost;
    SEditorDisplayParameters m_params; // as given
    SEditorDisplayParameters m_draw;   // with the coloured-characters overrides
    int m_nLineHeight = 16;
    int m_nSignWidth = 8;
    int m_nLines = 0;
    std::vector<int> m_arrLineStarts;
    int m_nBlinkPhase = 1;
    bool m_bCursorOn = true;
    bool m_bRebuild = true;
    int m_nLayoutWidth = -1;
    QRect m_rectLastUpdate;
    QBasicTimer m_timer1;
    QBasicTimer m_timer2;
    QBasicTimer m_timerPrepare; // idle time after a paint: PrepareNextLine
    QBasicTimer m_timerRefusal; // ends the sign of a refused keystroke
    bool m_bRefusalShown = false;
    int m_nRefusalSigns = 0;
    int m_nInputMethodDepth = 0; // inside inputMethodEvent: nothing modal (see TypeChar)
    bool m_bMessageDue = false;
    int m_nDeadKey = 0; // a dead key that came as a key of its own, waiting for the next key  // a keystroke's message waits for the input method's event to return

    // Pictures: all lines in the text colours and in the done colour, symbols, cursor.
    // Lines are rendered when first shown and kept until the layout or the look changes.
    const QPixmap& LinePicture(int nLine, bool bDone);
    const QImage& Symbol(int nSymbol, const QColor& color);
    // Renders, ahead of time, the pictures the next line end will show, so that the keystroke
    // that ends a line costs no more than another.
    void PrepareNextLine();
    QHash<int, QPixmap> m_mapLineText;
    QHash<int, QPixmap> m_mapLineDone;
    QHash<quint64, QImage> m_mapSymbols;
    QImage m_imgCursor;
};
