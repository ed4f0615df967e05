#pragma once

#include "data/DataSettings.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <algorithm>

// The font sample of the settings' font page: the sample text (string 226) in the chosen
// font and colours as the editor shows it: the first four characters typed, a wrong
// keystroke under the fourth, the line-break symbol after the text and the cursor under
// the fifth character. Where the control is smaller than the two lines need, the drawing
// is scaled down to fit, so that both lines stay whole at any size. The page points it at
// the font fields once and sets the colours, the cursor type and the coloured-characters
// flag before every repaint; it only paints.
class CStaticTextSample : public QWidget
{
    Q_OBJECT
public:
    explicit CStaticTextSample(QWidget* pParent = nullptr);

    const STvkLogFont* m_pLogFont = nullptr; // not owned
    QString m_strSample;
    QColor m_colorText = Qt::black;
    QColor m_colorDone;
    QColor m_colorBackground = QColor(255, 255, 255);
    QColor m_colorSign;
    QColor m_colorCursor;
    QColor m_colorError;
    int m_nCursorType = 0;
    bool m_bUseColoredChars = false;

    // The picture the paint event shows (the size of the control).
    QImage Render() const;
    // The font made from the logical font (the widget's font without one).
    QFont SampleFont() const;
    // The height that shows both lines of the sample in the current font.
    int RequiredHeight() const;
    // The room both lines take at the font's own size, margins included.
    QSize NaturalSize() const;
    // How much the drawing is scaled down so that both lines fit the control (1: not at all).
    double DrawScale() const;
    // Where the typing line (the wrong keystroke and the cursor) is drawn in the control.
    QRect TypingLineRect() const;

    QSize sizeHint() const override { return NaturalSize().expandedTo(QSize(300, 90)); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
