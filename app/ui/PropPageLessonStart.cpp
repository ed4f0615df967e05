/*
 * Builds the two read-only pages shown before a typing starts, and the text helpers behind them.
 * Each constructor formats the fields of SLessonStartInfo into strings once, falling back to a
 * default-constructed info when the pointer is null, then creates the widgets from those strings
 * and lays them out. OnInitDialog runs afterwards to set the button icons and, on the first page,
 * to show either the lesson number or the time limit. Button clicks leave the page only as
 * signals, except the typing-theory button, which opens its help topic directly. SetPracticeOffer
 * is the only way the practice button is shown.
 */
#include "app/ui/PropPageLessonStart.h"

#include "common/GermanNumber.h"
#include "data/TimeSpanFormat.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/TvkHelp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>

namespace {

QLineEdit* ReadOnlyField(QWidget* pParent, const QString& strName, const QString& strText)
{
    auto* pEdit = new QLineEdit(strText, pParent);
    pEdit->setObjectName(strName);
    pEdit->setReadOnly(true);
    // Each field is at least 140 pixels wide, whatever its text.
    pEdit->setMinimumWidth(140);
    return pEdit;
}

QPlainTextEdit* ReadOnlyText(QWidget* pParent, const QString& strName, const QString& strText)
{
    auto* pEdit = new QPlainTextEdit(strText, pParent);
    pEdit->setObjectName(strName);
    pEdit->setReadOnly(true);
    return pEdit;
}

// One row: label, field, unit.
void AddRow(QGridLayout* pGrid, int nRow, QLabel* pLabel, QWidget* pField, const QString& strUnit = QString())
{
    // Columns are fixed: 0 label, 1 field, 2 unit; without a unit, column 2 stays empty in that
    // row.
    pGrid->addWidget(pLabel, nRow, 0);
    pGrid->addWidget(pField, nRow, 1);
    // The unit label gets the field's parent, so it belongs to the page body like the other
    // widgets.
    if (!strUnit.isEmpty())
        pGrid->addWidget(new QLabel(strUnit, pField->parentWidget()), nRow, 2);
}

QLabel* Label(QWidget* pParent, const QString& strText)
{
    return new QLabel(strText, pParent);
}

constexpr int kImageSettings = 1; // of bitmap 138
constexpr int kImageHelp = 8;     // of bitmap 138
constexpr int kImageResults = 5;  // of bitmap 138

} // namespace

QString FormatLessonErrorLimit(double fPercent)
{
    // As "%.15g" would give it, with a decimal comma whatever the process locale says.
    return QString::fromStdString(GermanDecimalShortest(fPercent));
}

QString LeftOutCharsText(const SLeftOutChars& leftOut)
{
    // No left-out characters give an empty string, which the start page uses to hide its label.
    if (leftOut.IsEmpty())
        return QString();
    QStringList chars;
    // Each code point becomes its own string, so a character outside the Basic Multilingual Plane
    // comes through whole, as a surrogate pair, rather than split.
    for (char32_t ch : leftOut.m_strChars)
        chars << QString::fromUcs4(&ch, 1);
    // When m_bMore is set, an ellipsis follows the listed characters.
    if (leftOut.m_bMore)
        chars << QStringLiteral("…");
    // String 430 takes the count as its first argument and the characters joined by spaces as its
    // second; for example, m_nCount 3 with 'ä', 'ß' and m_bMore set gives the arguments 3 and "ä ß
    // …".
    return TvkString(430).arg(leftOut.m_nCount).arg(chars.join(QLatin1Char(' ')));
}

// ---------------------------------------------------------------------------------------

CPropPageLessonStart::CPropPageLessonStart(SLessonStartInfo* pInfo, const QImage* pHeaderPicture,
                                           unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Grundinformationen"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pInfo(pInfo)
{
    // A function-local static, so the reference below stays valid for a null pInfo and every field
    // shows its default value.
    static const SLessonStartInfo empty;
    const SLessonStartInfo& info = pInfo ? *pInfo : empty;
    m_strLessonNumber = QString::number(info.m_nLessonNumber);
    m_strSpeedLimit = QString::number(info.m_nSpeedLimit);
    m_strErrorLimit = FormatLessonErrorLimit(info.m_fErrorRateLimit);
    // Minutes are turned into seconds in 64 bits before formatting; a limit of 5 minutes is
    // formatted from 300 seconds.
    m_strTimeLimit = QString::fromStdString(FormatTimeSpan(int64_t(info.m_nMinuteLimit) * 60, "%H:%M:%S"));
    // The info holds its texts in code page 1250; each is converted to a QString here.
    m_strDescription = QStringFromCp1250(info.m_strLessonDescription);
    m_strLeftOut = LeftOutCharsText(info.m_leftOut);

    QWidget* pBody = Body();
    m_pLessonNumberLabel = Label(pBody, QStringLiteral("Lektionsnummer:"));
    m_pLessonNumber = ReadOnlyField(pBody, QStringLiteral("editLessonNumber"), m_strLessonNumber);
    m_pSpeedLimit = ReadOnlyField(pBody, QStringLiteral("editSpeedLimit"), m_strSpeedLimit);
    m_pErrorLimit = ReadOnlyField(pBody, QStringLiteral("editErrorLimit"), m_strErrorLimit);
    m_pTimeLimitLabel = Label(pBody, QStringLiteral("Zeitlimit:"));
    m_pTimeLimit = ReadOnlyField(pBody, QStringLiteral("editTimeLimit"), m_strTimeLimit);
    m_pDescription = ReadOnlyText(pBody, QStringLiteral("editDescription"), m_strDescription);
    m_pLeftOut = Label(pBody, m_strLeftOut);
    m_pLeftOut->setObjectName(QStringLiteral("labelLeftOut"));
    m_pLeftOut->setWordWrap(true);
    // The left-out line is shown only when LeftOutCharsText returned text.
    m_pLeftOut->setVisible(!m_strLeftOut.isEmpty());
    m_pSettings = CreateTvkButton(pBody, QStringLiteral("buttonSettings"), QStringLiteral("&Einstellungen"), 110);
    m_pTheory = CreateTvkButton(pBody, QStringLiteral("buttonTypingTheory"),
                                QStringLiteral("&Grundlagen des Tastaturschreibens"), 110);
    m_pPractised = Label(pBody, QStringFromCp1250(info.m_strPractised));
    m_pPractised->setObjectName(QStringLiteral("labelPractised"));
    // The practised line is shown only for a non-empty text, in bold and a quarter larger than the
    // default font.
    m_pPractised->setVisible(!info.m_strPractised.empty());
    QFont practisedFont = m_pPractised->font();
    practisedFont.setBold(true);
    practisedFont.setPointSizeF(practisedFont.pointSizeF() * 1.25);
    m_pPractised->setFont(practisedFont);
    m_pPractice = CreateTvkButton(pBody, QStringLiteral("buttonPractice"), QStringLiteral("&Schwächen üben"), 110);
    // The button is hidden until SetPracticeOffer is called, and so is its note.
    m_pPractice->setVisible(false);
    m_pPracticeNote = Label(pBody, QString());
    m_pPracticeNote->setObjectName(QStringLiteral("labelPracticeNote"));
    m_pPracticeNote->setWordWrap(true);
    m_pPracticeNote->setVisible(false);

    // Rows 0 and 1 hold both the lesson number and the time limit; OnInitDialog hides one of the
    // pair, so only one is seen.
    auto* pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(10);
    AddRow(pGrid, 0, m_pLessonNumberLabel, m_pLessonNumber);
    AddRow(pGrid, 1, m_pTimeLimitLabel, m_pTimeLimit);
    AddRow(pGrid, 2, Label(pBody, QStringLiteral("Geschwindigkeitslimit:")), m_pSpeedLimit,
           QStringLiteral("Anschläge/Minute"));
    AddRow(pGrid, 3, Label(pBody, QStringLiteral("Fehlerlimit:")), m_pErrorLimit, QStringLiteral("%"));
    // The empty column 3 takes the spare width, keeping fields and units packed to the left.
    pGrid->setColumnStretch(3, 1);

    auto* pTop = new QHBoxLayout();
    // The grid takes the width, and the theory button sits at the top right beside it.
    pTop->addLayout(pGrid, 1);
    pTop->addWidget(m_pTheory, 0, Qt::AlignTop);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(20, 12, 20, 4);
    pLayout->addLayout(pTop);
    pLayout->addWidget(m_pPractised);
    pLayout->addSpacing(6);
    pLayout->addWidget(Label(pBody, QStringLiteral("Beschreibung")));
    // The description takes any spare height of the page.
    pLayout->addWidget(m_pDescription, 1);
    pLayout->addWidget(m_pLeftOut);
    auto* pButtons = new QHBoxLayout();
    pButtons->addWidget(m_pSettings, 0, Qt::AlignLeft);
    pButtons->addWidget(m_pPractice, 0, Qt::AlignLeft);
    pButtons->addWidget(m_pPracticeNote, 1);
    pLayout->addLayout(pButtons);

    connect(m_pSettings, &QToolButton::clicked, this, &CPropPageLessonStart::SettingsRequested);
    connect(m_pPractice, &QToolButton::clicked, this, &CPropPageLessonStart::PracticeRequested);
    // The lambda uses this as its context, so the connection ends with the page.
    connect(m_pTheory, &QToolButton::clicked, this,
            [this] { TvkShowHelp(this, QString::fromLatin1(kHelpTypingTheory)); });
}

void CPropPageLessonStart::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    m_pSettings->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageSettings));
    m_pTheory->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageHelp));
    m_pPractice->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageResults));
    QFont bold = m_pDescription->font();
    bold.setBold(true);
    m_pDescription->setFont(bold);
    // A null info counts as a lesson. A lesson shows its number and hides the time limit; a text
    // file (m_bLesson zero) shows the time limit instead.
    const bool bLesson = m_pInfo ? m_pInfo->m_bLesson != 0 : true;
    m_pTimeLimitLabel->setVisible(!bLesson);
    m_pTimeLimit->setVisible(!bLesson);
    m_pLessonNumberLabel->setVisible(bLesson);
    m_pLessonNumber->setVisible(bLesson);
}

// Each call replaces what an earlier call set. With an empty note the button is enabled and gets a
// default tooltip. Otherwise it is disabled, and the note becomes both its tooltip and the visible
// label beside it.
void CPropPageLessonStart::SetPracticeOffer(const QString& strNote)
{
    m_pPractice->setVisible(true);
    m_pPractice->setEnabled(strNote.isEmpty());
    m_pPractice->setToolTip(strNote.isEmpty() ? QStringLiteral("Statt dieser Lektion einen Text mit Ihren schwächsten "
                                                               "Zeichen schreiben.")
                                              : strNote);
    m_pPracticeNote->setText(strNote);
    m_pPracticeNote->setVisible(!strNote.isEmpty());
}

// ---------------------------------------------------------------------------------------

CPropPageLessonStart1::CPropPageLessonStart1(SLessonStartInfo* pInfo, const QImage* pHeaderPicture,
                                             unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Ausführliche Angaben"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pInfo(pInfo)
{
    // The same fallback as on the first page: a null pInfo shows default values.
    static const SLessonStartInfo empty;
    const SLessonStartInfo& info = pInfo ? *pInfo : empty;
    m_strTotalStrokes = QString::number(info.m_nTotalStrokes);
    m_strAllowedErrors = QString::number(info.m_nAllowedErrorStrokes);
    m_strLessonsName = QStringFromCp1250(info.m_strLessonsName);
    // The time spent is already in seconds, unlike the minute limit of the first page.
    m_strTimeSpent = QString::fromStdString(FormatTimeSpan(info.m_nSecondsSpent, "%H:%M:%S"));
    m_strErrorWords = QStringFromCp1250(info.m_strErrorWords);
    // Line breaks between the error words become spaces, so the words run on in the text box.
    m_strErrorWords.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_strStudentName = QStringFromCp1250(info.m_strStudentName);

    QWidget* pBody = Body();
    m_pTotalStrokes = ReadOnlyField(pBody, QStringLiteral("editTotalStrokes"), m_strTotalStrokes);
    m_pAllowedErrors = ReadOnlyField(pBody, QStringLiteral("editAllowedErrors"), m_strAllowedErrors);
    m_pLessonsName = ReadOnlyField(pBody, QStringLiteral("editLessonsName"), m_strLessonsName);
    m_pTimeSpent = ReadOnlyField(pBody, QStringLiteral("editTimeSpent"), m_strTimeSpent);
    m_pErrorWords = ReadOnlyText(pBody, QStringLiteral("editErrorWords"), m_strErrorWords);
    m_pStudentName = ReadOnlyField(pBody, QStringLiteral("editStudentName"), m_strStudentName);
    m_pSettings = CreateTvkButton(pBody, QStringLiteral("buttonSettings"), QStringLiteral("&Einstellungen"), 110);

    auto* pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(10);
    AddRow(pGrid, 0, Label(pBody, QStringLiteral("Benutzerinformationen:")), m_pStudentName);
    AddRow(pGrid, 1, Label(pBody, QStringLiteral("Lektionsname:")), m_pLessonsName);
    AddRow(pGrid, 2, Label(pBody, QStringLiteral("Textlänge:")), m_pTotalStrokes, QStringLiteral("grobe Anschläge"));
    AddRow(pGrid, 3, Label(pBody, QStringLiteral("Fehleranzahl bis zum Limit:")), m_pAllowedErrors,
           QStringLiteral("Anschläge"));
    AddRow(pGrid, 4, Label(pBody, QStringLiteral("Gesamtzeit für diese Lektion:")), m_pTimeSpent);
    // Column 1 stretches, so the fields widen with the page.
    pGrid->setColumnStretch(1, 1);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(20, 12, 20, 4);
    pLayout->addLayout(pGrid);
    pLayout->addSpacing(6);
    pLayout->addWidget(Label(pBody, QStringLiteral("Wörter, bei denen es zu einem Fehler kam:")));
    pLayout->addWidget(m_pErrorWords, 1);
    pLayout->addWidget(m_pSettings, 0, Qt::AlignLeft);

    connect(m_pSettings, &QToolButton::clicked, this, &CPropPageLessonStart1::SettingsRequested);
}

void CPropPageLessonStart1::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    m_pSettings->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageSettings));
}
