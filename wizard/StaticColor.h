#pragma once

#include <QColor>
#include <QLabel>

// A label with its own text and background colours. An invalid colour restores the
// default: the palette's button text and button colours.
class CStaticColor : public QLabel
{
    Q_OBJECT
public:
    explicit CStaticColor(QWidget* pParent = nullptr);

    void SetTextColor(const QColor& color);
    void SetBkColor(const QColor& color);
    QColor TextColor() const;
    QColor BkColor() const;

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void ApplyColors();

    QColor m_colorText; // invalid: default
    QColor m_colorBk;
};
