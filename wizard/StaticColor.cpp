/*
 * Shows a label whose text and background colours come from its own palette. Colours that were set
 * apply directly; invalid ones fall back to the parent's button text and button colours, or to the
 * default palette when there is no parent.
 */
#include "wizard/StaticColor.h"

#include <QEvent>

CStaticColor::CStaticColor(QWidget* pParent)
    : QLabel(pParent)
{
    setAutoFillBackground(true);
    ApplyColors();
}

void CStaticColor::SetTextColor(const QColor& color)
{
    m_colorText = color;
    ApplyColors();
}

void CStaticColor::SetBkColor(const QColor& color)
{
    m_colorBk = color;
    ApplyColors();
}

QColor CStaticColor::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

QColor CStaticColor::BkColor() const
{
    return palette().color(QPalette::Window);
}

void CStaticColor::changeEvent(QEvent* pEvent)
{
    QLabel::changeEvent(pEvent);
    // A new parent or style can change those fallback colours, so they are applied again.
    if (pEvent->type() == QEvent::ParentChange || pEvent->type() == QEvent::StyleChange)
        ApplyColors();
}

void CStaticColor::ApplyColors()
{
    const QPalette base = parentWidget() ? parentWidget()->palette() : QPalette();
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_colorText.isValid() ? m_colorText : base.color(QPalette::ButtonText));
    pal.setColor(QPalette::Window, m_colorBk.isValid() ? m_colorBk : base.color(QPalette::Button));
    setPalette(pal);
    update();
}
