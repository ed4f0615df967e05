/*
 * Builds the main-window settings page, with a list of picture sets and five check boxes for the
 * panes. The chosen picture set reaches the settings through StoreStep as soon as the selection
 * changes, and again on every way of leaving the page. Each call passes m_nRememberedSet to
 * StorePictureSetChoice. The check boxes are bound to their settings flags through a single table
 * in UpdateData.
 */
#include "views/ui/PropPageEditorWindows.h"

#include "data/DataSettings.h"
#include "views/ui/SettingsPageHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CPropPageEditorWindows::CPropPageEditorWindows(CDataSettings* pSettings, const QImage* pHeaderPicture,
                                               unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Hauptfenster"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pSettings(pSettings)
{
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(20, 16, 20, 8);
    auto* pRow = new QHBoxLayout();
    auto* pLabel = new QLabel(QStringLiteral("Wählen Sie die Grafik:"), Body());
    m_pComboGraphic = new QComboBox(Body());
    m_pComboGraphic->setObjectName(QStringLiteral("comboGraphic"));
    m_pComboGraphic->setMinimumWidth(200);
    pLabel->setBuddy(m_pComboGraphic);
    pRow->addWidget(pLabel);
    pRow->addWidget(m_pComboGraphic);
    pRow->addStretch(1);
    pLayout->addLayout(pRow);
    pLayout->addSpacing(12);
    // Creates a check box with its object name and appends it to the layout, so the boxes appear
    // in call order.
    auto check = [&](const char* pszName, const QString& text) {
        auto* pCheck = new QCheckBox(text, Body());
        pCheck->setObjectName(QString::fromLatin1(pszName));
        pLayout->addWidget(pCheck);
        return pCheck;
    };
    m_pCheckStatistics = check("checkStatistics", QStringLiteral("Statistik und Zeitmessung einblenden (oberer Streifen)"));
    m_pCheckSpeedGraph = check("checkSpeedGraph",
                               QStringLiteral("Diagramm mit der aktuellen Geschwindigkeit einblenden (rechts vom Text)"));
    m_pCheckKeyboard = check("checkKeyboard", QStringLiteral("Hilfstastatur einblenden"));
    m_pCheckHands = check("checkHands", QStringLiteral("Hilfshände einblenden"));
    m_pCheckColorKeyboard =
        check("checkColorKeyboard", QStringLiteral("Farbeinteilung der Tasten nach den benutzten Fingern"));
    pLayout->addStretch(1);
}

void CPropPageEditorWindows::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    OfferSets(ESetKind::Pictures, m_pSettings->m_strGraphicType, "CPropPageEditorWindows::OnInitDialog", m_offer);
    // Records the set that is current when the page opens; StorePictureSetChoice gets it together
    // with each new selection.
    m_nRememberedSet = m_offer.m_nCurrentSet;
    FillSetList(this, m_pComboGraphic, m_offer, 252);
    // Connected after filling. FillSetList blocks the list's signals anyway, so only selection
    // changes made after it store the set.
    connect(m_pComboGraphic, &QComboBox::currentIndexChanged, this, [this] { StoreStep(); });
    UpdateData(false);
}

bool CPropPageEditorWindows::UpdateData(bool bSave)
{
    // One row per check box and settings flag drives both directions, so a new pane option needs
    // only a new row. Flags are stored as 0 or 1.
    struct SBinding
    {
        QCheckBox* pCheck;
        int32_t* pValue;
    } bindings[] = {
        {m_pCheckStatistics, &m_pSettings->m_bShowStatistics},
        {m_pCheckSpeedGraph, &m_pSettings->m_bShowSpeedGraph},
        {m_pCheckKeyboard, &m_pSettings->m_bShowHelpingKeyboard},
        {m_pCheckHands, &m_pSettings->m_bShowHelpingHands},
        {m_pCheckColorKeyboard, &m_pSettings->m_bShowColorKeyboard},
    };
    for (const SBinding& b : bindings) {
        if (bSave)
            *b.pValue = b.pCheck->isChecked() ? 1 : 0;
        else
            b.pCheck->setChecked(*b.pValue != 0);
    }
    return true;
}

void CPropPageEditorWindows::StoreStep()
{
    StorePictureSetChoice(m_offer, SelectedSet(m_pComboGraphic), m_nRememberedSet, *m_pSettings);
}

bool CPropPageEditorWindows::OnKillActive()
{
    // Losing the active state also stores the set, so switching pages without Next or Back keeps
    // the choice.
    StoreStep();
    return CtvkFramePage::OnKillActive();
}

void CPropPageEditorWindows::OnNext()
{
    StoreStep();
    CtvkFramePage::OnNext();
}

void CPropPageEditorWindows::OnBack()
{
    StoreStep();
    CtvkFramePage::OnBack();
}

void CPropPageEditorWindows::OnOK()
{
    StoreStep();
    CtvkFramePage::OnOK();
}
