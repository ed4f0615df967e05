/*
 * A tool button whose icon is a swatch of its colour and whose click opens a two-entry menu: the
 * default colour, or a colour picked in QColorDialog. Both entries go through SetColor, which
 * repaints the swatch, and then emit ColorChosen. SetColor alone emits nothing.
 */
#include "views/ui/ColorPicker.h"

#include "common/ui/ModalHost.h"

#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

CColorPicker::CColorPicker(QWidget* pParent)
    : QToolButton(pParent)
{
    // InstantPopup opens the menu on any click of the button.
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(48, 14));
    setMinimumWidth(76);
    m_pMenu = new QMenu(this);
    m_pMenu->addAction(QStringLiteral("Standardfarbe"), this, [this] { ChooseDefault(); });
    m_pMenu->addAction(QStringLiteral("Weitere Farben..."), this, [this] { ChooseOther(); });
    setMenu(m_pMenu);
    UpdateSwatch();
}

void CColorPicker::SetColor(const QColor& color)
{
    m_color = color;
    UpdateSwatch();
}

void CColorPicker::ChooseDefault()
{
    SetColor(m_default);
    emit ColorChosen(m_color);
}

void CColorPicker::ChooseOther()
{
    QColorDialog dlg(m_color, this);
    if (TvkExecDialog(&dlg, QStringLiteral("QColorDialog")) != QDialog::Accepted)
        return;
    // When the dialog returns no selected colour it falls back to its current one; if neither is
    // valid, nothing changes.
    const QColor chosen = dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
    if (!chosen.isValid())
        return;
    SetColor(chosen);
    emit ColorChosen(m_color);
}

void CColorPicker::changeEvent(QEvent* pEvent)
{
    QToolButton::changeEvent(pEvent);
    // The swatch depends on the enabled state, so it is redrawn whenever that changes.
    if (pEvent->type() == QEvent::EnabledChange)
        UpdateSwatch();
}

void CColorPicker::UpdateSwatch()
{
    QPixmap swatch(iconSize());
    swatch.fill(Qt::transparent);
    {
        QPainter p(&swatch);
        // A disabled picker still shows its colour (kept for when it is enabled again), faded
        // half-way towards the button colour.
        QColor fill = m_color;
        if (!isEnabled()) {
            const QColor base = palette().color(QPalette::Disabled, QPalette::Button);
            // This is a per-channel mean: red (255, 0, 0) over a button colour of (240, 240, 240)
            // gives (247, 120, 120).
            fill = QColor((m_color.red() + base.red()) / 2, (m_color.green() + base.green()) / 2,
                          (m_color.blue() + base.blue()) / 2);
        }
        p.fillRect(swatch.rect(), fill);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Dark));
        // The rectangle is shrunk by one pixel so the outline's right and bottom edges fall inside
        // the pixmap.
        p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    setIcon(QIcon(swatch));
}
