#pragma once

#include <QColor>
#include <QToolButton>

class QMenu;

// A colour button: it shows the chosen colour; its pop-up offers the default colour
// ("Standardfarbe") and any other colour through the colour dialog ("Weitere Farben...",
// run through the modal host under the name "QColorDialog"). A choice emits ColorChosen.
class CColorPicker : public QToolButton
{
    Q_OBJECT
public:
    explicit CColorPicker(QWidget* pParent = nullptr);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }
    void SetDefaultColor(const QColor& color) { m_default = color; }
    QColor GetDefaultColor() const { return m_default; }

    // What the pop-up's entries do: the default colour, or a colour the dialog returned.
    void ChooseDefault();
    void ChooseOther();

signals:
    void ColorChosen(const QColor& color);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateSwatch();

    QColor m_color = Qt::black;
    QColor m_default = Qt::black;
    QMenu* m_pMenu = nullptr;
};
