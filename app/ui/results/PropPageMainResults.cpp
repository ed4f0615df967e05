/*
 * Shows the read-only "Übersicht" results page. MainResultsFields computes every displayed text
 * from the frame data, parameters, results and user. The constructor places those texts in a
 * four-column grid of label, field, unit and a stretching column, split by separator lines.
 * OnInitDialog runs after construction and bolds the four speed and error fields. If the fields
 * are not valid, the failure is logged but the page is still built from whatever they hold.
 */
#include "app/ui/results/PropPageMainResults.h"

#include "common/Log.h"
#include "resources/tastino/TastinoStrings.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* Field(QWidget* pParent, const char* pszName, const std::string& strText, bool bNumber)
{
    // The text is converted from Cp1250. The cursor is set to 0 so a long value shows its
    // beginning.
    auto* pEdit = new QLineEdit(QStringFromCp1250(strText), pParent);
    pEdit->setObjectName(QString::fromLatin1(pszName));
    pEdit->setReadOnly(true);
    pEdit->setMinimumWidth(150);
    if (bNumber)
        pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pEdit->setCursorPosition(0);
    return pEdit;
}

} // namespace

CPropPageMainResults::CPropPageMainResults(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                                           const CDataLessonResults* pResults, const CDataUserInfo* pUser,
                                           bool bTextFile, bool bTimeLimit, const QImage* pHeaderPicture,
                                           unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Übersicht"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
{
    m_fields = MainResultsFields(data, pParams, pResults, pUser, bTextFile, bTimeLimit);
    // The page is still built after a logged failure.
    if (!m_fields.m_bValid)
        WriteToAppLog(1, kLogTypingTutorial,
                      "CPropPageMainResults::CPropPageMainResults (m_pcDataLastResults && m_pcLessonParameters) "
                      "failed");
    const SMainResultsFields& f = m_fields;

    QWidget* pBody = Body();
    // Only a numbered lesson is right-aligned; a practice or text-file name is left-aligned and
    // spans the wide columns.
    const bool bLessonAsNumber = !f.m_bTextFile && !f.m_bPractice;
    m_pLessonNumber = Field(pBody, "editLessonNumber", f.m_strLessonNumber, bLessonAsNumber);
    m_pSpeed = Field(pBody, "editSpeed", f.m_strSpeed, true);
    m_pSpeedLimit = Field(pBody, "editSpeedLimit", f.m_strSpeedLimit, true);
    m_pErrorRate = Field(pBody, "editErrorRate", f.m_strErrorRate, true);
    m_pErrorLimit = Field(pBody, "editErrorLimit", f.m_strErrorLimit, true);
    m_pDuration = Field(pBody, "editDuration", f.m_strDuration, true);
    m_pTimeLimit = Field(pBody, "editTimeLimit", f.m_strTimeLimit, true);
    m_pTypedStrokes = Field(pBody, "editTypedStrokes", f.m_strTypedStrokes, true);
    m_pTypedPercent = Field(pBody, "editTypedPercent", f.m_strTypedPercent, true);
    m_pErrorCount = Field(pBody, "editErrorCount", f.m_strErrorCount, true);
    m_pCompleted = Field(pBody, "editCompleted", f.m_strCompleted, true);
    m_pUserInfo = Field(pBody, "editUserInfo", f.m_strUserInfo, false);
    // A text file gets an empty label, because its name needs no caption.
    m_pLessonNumberLabel = new QLabel(f.m_bTextFile ? QString()
                                      : f.m_bPractice ? QStringLiteral("Übung:")
                                                      : QStringLiteral("Lektionsnummer:"),
                                      pBody);
    m_pTimeLimitLabel = new QLabel(QStringLiteral("Zeitlimit:"), pBody);

    auto* pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(10);
    pGrid->setVerticalSpacing(5);
    int nRow = 0;
    // nRow is captured by reference, so each row and separator takes the next grid row. A wide
    // field spans columns 1 to 3; otherwise column 2 holds the unit.
    auto addRow = [&](QLabel* pLabel, QLineEdit* pField, const QString& strUnit, bool bWide = false) {
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(pField, nRow, 1, 1, bWide ? 3 : 1);
        if (!strUnit.isEmpty())
            pGrid->addWidget(new QLabel(strUnit, pBody), nRow, 2);
        ++nRow;
    };
    auto label = [pBody](const char* pszText) { return new QLabel(QString::fromUtf8(pszText), pBody); };
    auto separator = [&] {
        auto* pLine = new QFrame(pBody);
        pLine->setFrameShape(QFrame::HLine);
        pLine->setFrameShadow(QFrame::Sunken);
        // Separators span all four columns.
        pGrid->addWidget(pLine, nRow++, 0, 1, 4);
    };

    addRow(m_pLessonNumberLabel, m_pLessonNumber, QString(), !bLessonAsNumber);
    separator();
    addRow(label("Geschwindigkeit:"), m_pSpeed, QStringLiteral("Anschläge/Minute"));
    addRow(label("Geschwindigkeitslimit:"), m_pSpeedLimit, QStringLiteral("Anschläge/Minute"));
    addRow(label("Fehlerrate:"), m_pErrorRate, QStringLiteral("%"));
    addRow(label("Fehlerlimit:"), m_pErrorLimit, QStringLiteral("%"));
    separator();
    addRow(label("Gesamtzeit:"), m_pDuration, QString());
    addRow(m_pTimeLimitLabel, m_pTimeLimit, QString());
    addRow(label("Länge der Abschrift:"), m_pTypedStrokes, QStringLiteral("grobe Anschläge"));
    addRow(label("Gesamt abgeschrieben:"), m_pTypedPercent, QStringLiteral("%"));
    addRow(label("Fehleranzahl:"), m_pErrorCount, QStringLiteral("Anschläge"));
    separator();
    addRow(label("Datum/Uhrzeit der Abschrift:"), m_pCompleted, QString());
    addRow(label("Benutzerinformationen:"), m_pUserInfo, QString(), true); // stretches with the page
    // Column 3 takes the spare width, which only the wide fields reach into.
    pGrid->setColumnStretch(3, 1);

    // The time-limit row is hidden rather than left out, so the grid's rows stay the same.
    m_pTimeLimitLabel->setVisible(f.m_bShowTimeLimit);
    m_pTimeLimit->setVisible(f.m_bShowTimeLimit);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(20, 12, 20, 4);
    pLayout->addLayout(pGrid);
    pLayout->addStretch(1);
}

void CPropPageMainResults::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    // The four values the limits are judged by, in the bold font of the menus.
    for (QLineEdit* pEdit : {m_pSpeed, m_pSpeedLimit, m_pErrorRate, m_pErrorLimit}) {
        // Each field's own font is copied, so only the weight changes.
        QFont bold = pEdit->font();
        bold.setBold(true);
        pEdit->setFont(bold);
    }
}
