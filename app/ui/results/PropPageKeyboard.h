#pragma once

#include "app/WeaknessFigures.h"
#include "data/ViewTypes.h"
#include "wizard/tvkFramePage.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CDataLessonResults;
class CDataUserInfo;
class QChartView;
class QComboBox;
class QLabel;
class QRadioButton;

// The student's keyboard with every key tinted by its weakness; hovering or clicking a key
// tells which key it is (KeyHovered, KeyClicked; -1 when the pointer leaves the keys).
class CWeaknessKeyboardView : public QWidget
{
    Q_OBJECT
public:
    explicit CWeaknessKeyboardView(QWidget* pParent = nullptr);

    // The picture and, per key index, its cell in picture coordinates (empty: not drawn).
    void SetPicture(const QImage& image, const std::vector<QRect>& arrKeyRects);
    const QImage& Picture() const { return m_image; }
    // Where the picture is drawn (scaled to fit, aspect kept) and a key's cell on the widget.
    QRect PictureRect() const;
    QRect KeyRectOnWidget(int nKey) const;
    int KeyAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void KeyHovered(int nKey);
    void KeyClicked(int nKey);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QImage m_image;
    std::vector<QRect> m_arrKeyRects;
    int m_nHovered = -1;
};

// "Tastatur": the on-screen keyboard of the typing (the pictures, shape and set of the keyboard
// view) with every key tinted from green (good) through yellow to red (weak) by the weakness
// of its characters, grey without enough data; a digit 0 to 9 on every tinted key and hatching
// on the weak ones say the same for colour-blind students. A switch chooses the figures of this
// typing or of all tries of the series; a key under the pointer or clicked shows its figures;
// the chart below follows one character's error rate and speed over the series' tries.
class CPropPageKeyboard : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageKeyboard(const CDataUserInfo* pUser, const CDataLessonResults* pResults, const SKeyboardInfo* pKeyboard,
                      bool bNumeric, const QImage* pHeaderPicture, unsigned nTitleId = 440,
                      const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#keyboard"),
                      QWidget* pParent = nullptr);

    // True: all tries of the series; false: this typing.
    void SetAllTries(bool bAll);
    bool AllTries() const { return m_bAllTries; }

    const SWeaknessFigures& Figures() const { return m_figures; }
    const std::vector<SKeyWeakness>& Keys() const { return m_arrKeys; }
    // The index of the key that types ch, -1 when none.
    int KeyOf(char ch) const;
    // The figures of a key as the page shows them under the keyboard.
    QString KeyText(int nKey) const;
    // Shows a key's figures and its first character's trend (-1: the hint again).
    void ShowKey(int nKey);
    // Shows the trend of one character.
    void ShowTrend(char ch);

    QRadioButton* m_pThisTry = nullptr;      // "diese Übung"
    QRadioButton* m_pAllTries = nullptr;     // "alle Übungen der Reihe"
    CWeaknessKeyboardView* m_pKeyboardView = nullptr;
    QLabel* m_pNote = nullptr;               // why there is no keyboard, or nothing
    QLabel* m_pInfo = nullptr;               // the figures of the key under the pointer
    QWidget* m_pLegend = nullptr;
    QComboBox* m_pTrendChar = nullptr;
    QChartView* m_pTrendView = nullptr;

private:
    void Rebuild();
    void FillTrendChoices();

    const CDataUserInfo* m_pUser;
    const CDataLessonResults* m_pResults;
    bool m_bSeries = false;   // the student works in a series (not a text file)
    bool m_bAllTries = true;
    SKeyboardInfo m_keyboard; // with the key positions of the picture
    QImage m_imgKeyboard;     // the keyboard view's picture of the keys
    int32_t m_nPictureOffset = 0;
    StrokeTable m_strokes = UniformStrokeTable();
    std::string m_strChars;   // the characters of the figures (empty: all typed)
    SWeaknessFigures m_figures;
    std::vector<SKeyWeakness> m_arrKeys;
    std::vector<const CDataLessonResults*> m_arrSeriesTries;
};
