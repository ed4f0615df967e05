#pragma once

#include "data/ViewTypes.h"
#include "views/DataHands.h"
#include "views/DataKeyTypes.h"
#include "views/KeyboardLayout.h"
#include "views/ui/ViewExtension.h"

#include <QBasicTimer>
#include <QImage>

#include <functional>
#include <string>

// Finds the keyboard of a configuration set by name; false when there is no such set.
using KeyboardLookup = std::function<bool(const std::string& strConfigSetName, SKeyboardInfo& out)>;

// The pane below the typing editor: an on-screen keyboard and a pair of hands that show the
// keys and fingers of the character to type next, blinking every 500 ms.
//
// The frame calls, in this order:
//   SetKeyboardLookup once (how StartView finds a configuration set's keyboard);
//   StartView at the start of every typing, then SetNextSelection with the character at the
//   current position; SetNextSelection after every accepted keystroke (0 clears);
//   SetViewParameters when the settings changed, then GetPreferredHeight for the pane height
//   and SetNextSelection again.
class CViewKeyboardHands : public CViewExtension
{
    Q_OBJECT
public:
    explicit CViewKeyboardHands(QWidget* pParent = nullptr);

    void SetKeyboardLookup(KeyboardLookup lookup) { m_lookup = std::move(lookup); }

    void SetViewParameters(const std::string& strSetName, bool bShowKeyboard, bool bShowHands,
                           const STvkLogFont& font, bool bColorKeyboard);
    // bShowKeypad is the numeric flag of the typing, bShowMainBlock its negation.
    bool StartView(const std::string& strSetName, bool bShowKeyboard, bool bShowHands,
                   const STvkLogFont& font, const std::string& strConfigSetName, bool bColorKeyboard,
                   bool bShowKeypad, bool bShowMainBlock);
    void SetNextSelection(char ch);
    // The student typed a key the editor refused: the keys of the character to type flash in
    // red for a moment (kRefusalFlashMs), each refusal anew. The focus is not touched.
    void FlashRefusal();
    bool IsRefusalShown() const { return m_bRefusalShown; }
    // Where the flash stands in the pane (empty while none is shown or no key is lit).
    std::vector<QRect> RefusalRects() const;
    static constexpr int kRefusalFlashMs = 700;
    int32_t GetPreferredHeight();
    // The width the pictures need at their own size.
    int32_t GetPreferredWidth();

    // With scaling on (the main window), the pictures are drawn as large as the pane allows:
    // smaller than their own size in a small pane, larger in a large one (at most three times).
    // Off (the default), they keep their size and a pane too small cuts them.
    void SetScaleToFit(bool bScale);
    // The factor from the composed picture to the pane (1 without scaling).
    double Scale() const { return m_fScale; }

    // One step of the blink timer (also run by the timer itself).
    void BlinkStep();
    // Composes the whole pane off screen as the paint event would.
    void RenderFull();

    bool IsInitialised() const { return m_bInitialised; }
    bool HasPictures() const { return !m_imgNormal.isNull(); }
    bool IsBlinkTimerActive() const { return m_timer.isActive(); }
    // The composed pane (as painted at scale 1); composed here when the pane is not kept.
    QImage Screen() const;
    // Memory the kept pane takes (none when a paint composes it).
    qsizetype ScreenBytes() const { return m_imgScreen.sizeInBytes(); }
    const QImage& NormalPicture() const { return m_imgNormal; }
    const QImage& HighlightedPicture() const { return m_imgHighlighted; }
    const CKeySelection& Selection() const { return m_selection; }
    const SKeyboardInfo& Keyboard() const { return m_keyboard; }
    const SLayoutResult& Layout() const { return m_layout; }
    int32_t HorizontalOffset() const { return m_nOffset; }
    const STvkLogFont& LabelFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void EnsurePictures();
    void InitBitmaps();
    QImage PaintAllTexts(const std::vector<int32_t>& arrTable, STvkRgb rgbFace);
    void DrawLabels(QImage& layer);
    bool KeyboardDrawn() const;
    int32_t RightHandWidth() const;
    int32_t KeypadShift() const;
    int32_t HandsTop() const;
    // Draws the hands and the given finger pictures (only measures them without a painter);
    // returns where they go.
    QRect DrawHands(QPainter* pPainter, const std::vector<int32_t>* pFingers) const;
    void FillBands(QPainter& painter, const QRect& rect) const;
    // The keyboard with its lit keys and the hands with the fingers shown, over the fill.
    void DrawPictures(QPainter& painter) const;
    void ApplySelectionRange();
    void UpdateRefusalRects();

    KeyboardLookup m_lookup;
    std::string m_strSetName;
    bool m_bShowKeyboard = true;
    bool m_bShowHands = true;
    bool m_bColorKeyboard = false;
    bool m_bShowMainBlock = true;
    bool m_bShowKeypad = false;
    STvkLogFont m_font;
    SKeyboardInfo m_keyboard;
    std::string m_strConfigSetName;

    CQtPictureStore m_store;
    CDataKeyTypes m_keyTypes;
    CDataHands m_hands;
    bool m_bHandsLoaded = false;
    SLayoutResult m_layout;
    QImage m_imgNormal;
    QImage m_imgHighlighted;
    int32_t m_nOffset = 0;
    CKeySelection m_selection;

    // The size of the composed picture: the pane's size divided by the scale.
    QSize ComposedSize() const;
    void UpdateScale();

    // The composed pane, kept only when it is scaled or has see-through pictures or fill
    // (m_bDirect false); else a paint composes it from the fill colours, m_imgNormal with
    // m_imgHighlighted in m_regionLit (keys lit now, in the keyboard picture's coordinates)
    // and the hands with the fingers of m_arrShownFingers. Above m_nLowerTop the fill is
    // m_colorUpper (the keyboard's background), below it m_colorLower (the hands').
    QImage m_imgScreen;
    bool m_bDirect = false;
    QRegion m_regionLit;
    std::vector<int32_t> m_arrShownFingers;
    QSize m_sizeComposed;
    int32_t m_nLowerTop = 0;
    QColor m_colorUpper;
    QColor m_colorLower;
    bool m_bScaleToFit = false;
    double m_fScale = 1.0;
    bool m_bScreenDirty = true;
    bool m_bInitialised = false;
    bool m_bPicturesDirty = false;
    QBasicTimer m_timer;
    QBasicTimer m_timerRefusal;
    bool m_bRefusalShown = false;
};
