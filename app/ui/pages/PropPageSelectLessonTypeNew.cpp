/*
 * The page builds a new lesson series from three choices: a configuration set from the
 * keyboard-type combo, a level from the level combo, and the order of new keys from two radios.
 * The free helpers FillConfigSetList and SelectedConfigSet fill a combo with the sets and map its
 * selection back to a set index. OnInitDialog fills both combos and calls the two change handlers
 * directly, because the fills run with signals blocked. From then on, the handlers keep the
 * description boxes and m_nLessonLevel in step with the selection. OnNext saves the controls and
 * passes set, level and order to CreateLessonSeries along with the record's series list and
 * m_dataLessons; it moves on only on a zero result.
 */
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"

#include "common/Log.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonSelectionRules.h"
#include "resources/tastino/TastinoImages.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/TvkHelp.h"
#include "wizard/tvkFrameSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// This help topic is opened by the help button's clicked handler in the constructor.
constexpr const char* kHelpKeyboardTypes = "help_main.chm::/keyboardtypes.html";
constexpr int kImageKeyboardHelp = 8; // of bitmap 138
} // namespace

void FillConfigSetList(QComboBox* pCombo, const std::vector<CDataConfigSet>& arrSets, const char* pszLogLine)
{
    // The blocker suppresses currentIndexChanged for the clear, the adds and the final
    // setCurrentIndex. Callers that show a description must therefore update it themselves, as
    // OnInitDialog does.
    QSignalBlocker blocker(pCombo);
    pCombo->clear();
    std::vector<int> arrOrder;
    for (size_t i = 0; i < arrSets.size(); ++i)
        arrOrder.push_back(static_cast<int>(i));
    // The sort compares names converted from Cp1250, ignoring case; being stable, it keeps the
    // sets' own order for equal names.
    std::stable_sort(arrOrder.begin(), arrOrder.end(), [&](int a, int b) {
        return QStringFromCp1250(arrSets[a].m_strName).compare(QStringFromCp1250(arrSets[b].m_strName),
                                                               Qt::CaseInsensitive) < 0;
    });
    for (int nSet : arrOrder) {
        const int nCount = pCombo->count();
        pCombo->addItem(QStringFromCp1250(arrSets[nSet].m_strName), nSet);
        // The caller supplies the log text, so each list can name its own owner in the log.
        if (pCombo->count() != nCount + 1)
            WriteToAppLog(1, kLogTypingTutorial, pszLogLine);
    }
    // The first item, then the first item whose set has the German lesson texts.
    int nItem = pCombo->count() > 0 ? 0 : -1;
    // The scan runs in displayed order, so the first matching set in sorted order wins. When no
    // set matches, the first item stays selected, and an empty list keeps -1.
    for (int i = 0; i < pCombo->count(); ++i)
        if (arrSets[static_cast<size_t>(pCombo->itemData(i).toInt())].m_strSourceTextFileName == kPreselectedSourceText) {
            nItem = i;
            break;
        }
    pCombo->setCurrentIndex(nItem);
}

int SelectedConfigSet(const QComboBox* pCombo, const std::vector<CDataConfigSet>& arrSets)
{
    const int nItem = pCombo->currentIndex();
    if (nItem < 0)
        return -1;
    const int nSet = pCombo->itemData(nItem).toInt();
    // Any item data outside arrSets yields -1, the same as having no selection.
    return nSet >= 0 && nSet < static_cast<int>(arrSets.size()) ? nSet : -1;
}

CPropPageSelectLessonTypeNew::CPropPageSelectLessonTypeNew(CDataUserInfo& record,
                                                           const std::vector<CDataConfigSet>& arrSets,
                                                           const QImage* pHeaderPicture, unsigned nTitleId,
                                                           const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_record(record)
    , m_arrSets(arrSets)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QGridLayout(Body());
    pLayout->setContentsMargins(16, 12, 16, 8);
    pLayout->setHorizontalSpacing(16);

    m_ctrlKeyboardType = new QComboBox(Body());
    m_ctrlKeyboardType->setObjectName(QStringLiteral("comboKeyboardType"));
    m_pEditSetDescription = new QPlainTextEdit(Body());
    m_pEditSetDescription->setObjectName(QStringLiteral("editSetDescription"));
    m_pEditSetDescription->setReadOnly(true);
    m_pButtonHelp = CreateTvkButton(Body(), QStringLiteral("buttonKeyboardHelp"), QStringLiteral("Richtige Auswahl?"), 130);
    m_pButtonHelp->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageKeyboardHelp));

    m_pComboLevel = new QComboBox(Body());
    m_pComboLevel->setObjectName(QStringLiteral("comboLessonLevel"));
    m_pEditLevelDescription = new QPlainTextEdit(Body());
    m_pEditLevelDescription->setObjectName(QStringLiteral("editLevelDescription"));
    m_pEditLevelDescription->setReadOnly(true);

    auto* pOrder = new QGroupBox(QStringLiteral("Art der Reihenfolge neuer Tasten in der Lektion"), Body());
    auto* pOrderLayout = new QVBoxLayout(pOrder);
    m_pRadioFrequency = new QRadioButton(QStringLiteral("Unterricht mit den häufigsten Zeichen beginnen"), pOrder);
    m_pRadioFrequency->setObjectName(QStringLiteral("radioByFrequency"));
    m_pRadioMiddle = new QRadioButton(QStringLiteral("Symmetrisches Lernen neuer Zeichen von der Mitte der Tastatur aus"), pOrder);
    m_pRadioMiddle->setObjectName(QStringLiteral("radioFromMiddle"));
    // The group makes the two order radios exclusive; ids 0 and 1 match the m_nOrderOption values
    // UpdateData uses.
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pRadioFrequency, 0);
    pGroup->addButton(m_pRadioMiddle, 1);
    pOrderLayout->addWidget(m_pRadioFrequency);
    pOrderLayout->addWidget(m_pRadioMiddle);

    auto* pLeft = new QVBoxLayout();
    pLeft->addWidget(new QLabel(QStringLiteral("Wählen Sie den Tastaturtyp:"), Body()));
    pLeft->addWidget(m_ctrlKeyboardType);
    pLeft->addWidget(m_pEditSetDescription, 1);
    pLeft->addWidget(m_pButtonHelp, 0, Qt::AlignLeft);
    auto* pRight = new QVBoxLayout();
    pRight->addWidget(new QLabel(QStringLiteral("Wählen Sie den Lektionstyp:"), Body()));
    pRight->addWidget(m_pComboLevel);
    pRight->addWidget(m_pEditLevelDescription, 1);
    pLayout->addLayout(pLeft, 0, 0);
    pLayout->addLayout(pRight, 0, 1);
    pLayout->addWidget(pOrder, 1, 0, 1, 2);
    pLayout->setColumnStretch(0, 1);
    pLayout->setColumnStretch(1, 1);

    // Index changes on either combo refresh that combo's description box; the help button opens
    // the keyboard-types help topic.
    connect(m_ctrlKeyboardType, &QComboBox::currentIndexChanged, this, [this] { OnCbnSelchangeComboKeyboardType(); });
    connect(m_pComboLevel, &QComboBox::currentIndexChanged, this, [this] { OnCbnSelchangeComboLessonLevel(); });
    connect(m_pButtonHelp, &QToolButton::clicked, this, [this] { TvkShowHelp(this, QString::fromLatin1(kHelpKeyboardTypes)); });
}

void CPropPageSelectLessonTypeNew::OnInitDialog()
{
    // The base initialisation runs before the lists are filled.
    CtvkFramePage::OnInitDialog();
    FillConfigSetList(m_ctrlKeyboardType, m_arrSets,
                      "CPropPageSelectLessonTypeNew::OnInitDialog m_ctrlKeyboardType.AddString() failed");
    // This direct call is needed because FillConfigSetList sets the preselected item with signals
    // blocked.
    OnCbnSelchangeComboKeyboardType();
    {
        // The level list is refilled with signals blocked, and its description is then set by the
        // explicit call after the block.
        QSignalBlocker blocker(m_pComboLevel);
        m_pComboLevel->clear();
        m_pComboLevel->addItems({TvkString(300), TvkString(301), TvkString(302)});
        // Because m_nLessonLevel starts at 1, the second of strings 300 to 302 is selected the
        // first time.
        m_pComboLevel->setCurrentIndex(m_nLessonLevel);
    }
    OnCbnSelchangeComboLessonLevel();
    // This loads m_nOrderOption into the radios; its initial value of 0 checks the frequency
    // radio.
    UpdateData(false);
}

void CPropPageSelectLessonTypeNew::OnCbnSelchangeComboKeyboardType()
{
    const int nSet = SelectedConfigSet(m_ctrlKeyboardType, m_arrSets);
    if (nSet < 0)
        return;
    m_strSetDescription = QStringFromCp1250(m_arrSets[static_cast<size_t>(nSet)].m_strDescription);
    m_pEditSetDescription->setPlainText(m_strSetDescription);
}

void CPropPageSelectLessonTypeNew::OnCbnSelchangeComboLessonLevel()
{
    const int nItem = m_pComboLevel->currentIndex();
    if (nItem < 0)
        return;
    // The level is stored on every selection change, not only when UpdateData saves.
    m_nLessonLevel = nItem;
    switch (nItem) {
    case 0:
    case 1:
    case 2:
        // Items 0 to 2 map to strings 303 to 305. For example, item 2 gives 303 + 2 = 305.
        m_strLevelDescription = TvkString(303 + static_cast<unsigned>(nItem));
        break;
    // With exactly three items filled in OnInitDialog, this branch only clears the box and logs.
    default:
        m_strLevelDescription.clear();
        WriteToAppLog(1, kLogTypingTutorial,
                      "CPropPageSelectLessonTypeNew::OnCbnSelchangeComboLessonLevel impossible switch");
        break;
    }
    m_pEditLevelDescription->setPlainText(m_strLevelDescription);
}

bool CPropPageSelectLessonTypeNew::UpdateData(bool bSave)
{
    if (bSave) {
        m_strKeyboardType = m_ctrlKeyboardType->currentText();
        m_nLessonLevel = m_pComboLevel->currentIndex();
        // Only a checked "middle" radio gives 1; every other state gives 0.
        m_nOrderOption = m_pRadioMiddle->isChecked() ? 1 : 0;
    } else {
        m_pRadioFrequency->setChecked(m_nOrderOption == 0);
        m_pRadioMiddle->setChecked(m_nOrderOption == 1);
    }
    return true;
}

void CPropPageSelectLessonTypeNew::OnNext()
{
    UpdateData(true);
    // Without a valid set, message 143 is shown and the page stays.
    const int nSet = SelectedConfigSet(m_ctrlKeyboardType, m_arrSets);
    if (nSet < 0) {
        WriteToAppLog(1, kLogTypingTutorial, "CPropPageSelectLessonTypeNew::OnBnClickedNextStep no keyboard selection");
        TvkMessage(this, 143, QMessageBox::Critical);
        return;
    }
    // CreateLessonSeries works on the record's own series list and m_dataLessons, so its result is
    // what the next page sees.
    const int32_t nResult = CreateLessonSeries(m_record.m_arrDataLessons, m_arrSets[static_cast<size_t>(nSet)],
                                               m_nLessonLevel, m_nOrderOption, m_record.m_dataLessons);
    // The kMsgSeriesExists result gets its own warning. Any other non-zero result keeps the page
    // without a message from here.
    if (nResult == static_cast<int32_t>(kMsgSeriesExists)) {
        TvkMessage(this, kMsgSeriesExists, QMessageBox::Warning);
        return;
    }
    if (nResult != 0)
        return;
    // Only a zero result reaches the base OnNext, which moves the wizard to the following page.
    CtvkFramePage::OnNext();
}
