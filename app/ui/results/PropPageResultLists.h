#pragma once

#include "app/ResultFigures.h"
#include "wizard/tvkFramePage.h"

class CTypingKeyboard;
class QLabel;
class QTableWidget;

// A cell of a result list as the student reads it: the Windows-1250 text, a character the code
// page lacks shown as typed where the cell has it (OutsideCodePageCell), else as
// kOutsideCodePageName.
QString ResultCellText(const std::string& strCell);
// Whether some cell names a character the code page lacks without knowing it.
bool HasUnknownOutsideCharacter(const SResultList& list);

// The common frame of the three result lists: one report list (single selection, grid lines,
// full-row selection) that stretches with the page. Its header shows the sort column and
// direction; a left click on a header item sorts by that column, ascending for another column
// and in the other direction for the current one; a right click sorts by it keeping the
// direction. The list opens sorted descending by its initial column.
class CPropPageResultList : public CtvkFramePage
{
    Q_OBJECT
public:
    // strNote: one line under the list that says what its numbers count (none when empty).
    CPropPageResultList(const QString& strCaption, SResultList list, const QImage* pHeaderPicture,
                        unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent = nullptr,
                        const QString& strNote = QString());

    QTableWidget* m_pList = nullptr; // 1037
    QLabel* m_pNote = nullptr;       // what the numbers count, or null

    const SResultList& List() const { return m_list; }
    const SListSortState& SortState() const { return m_sort; }
    // A click on header item nColumn (the header's handlers call this).
    void OnHeaderClick(int nColumn, bool bLeftButton);
    // The cells of the list as shown, row by row.
    QList<QStringList> ShownRows() const;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void Fill();

    SResultList m_list;
    SListSortState m_sort;
    QList<int> m_arrBaseWidths; // the columns' widths before their cells are known
};

// "Geschwindigkeit der Zeichen": per character the average delay, its count and its strokes.
class CPropPageListSpeeds : public CPropPageResultList
{
    Q_OBJECT
public:
    CPropPageListSpeeds(const CDataMainFrame& data, const CDataLessonResults* pResults, const QImage* pHeaderPicture,
                        unsigned nTitleId = 173,
                        const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#listspeed"),
                        QWidget* pParent = nullptr);
};

// "Fehlerzeichen": per character the wrong keystrokes typed in its place and their rate. A line
// under the list tells that the summary weighs every error with the strokes of its character.
class CPropPageListErrors : public CPropPageResultList
{
    Q_OBJECT
public:
    CPropPageListErrors(const CDataMainFrame& data, const CDataLessonResults* pResults, const QImage* pHeaderPicture,
                        unsigned nTitleId = 174,
                        const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#listerror"),
                        QWidget* pParent = nullptr);
};

// "Geschwindigkeit und Fehlerrate der Finger": ten rows, one per finger. With the keyboard of the
// typing, Shift and AltGr presses count to the fingers that press them, and a line under the
// list says so.
class CPropPageListFingers : public CPropPageResultList
{
    Q_OBJECT
public:
    CPropPageListFingers(const CDataMainFrame& data, const QImage* pHeaderPicture, unsigned nTitleId = 245,
                         const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#listfingers"),
                         QWidget* pParent = nullptr, const CTypingKeyboard* pKeyboard = nullptr);
};
