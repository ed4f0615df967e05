/*
 * Lets the user pick the configuration set a text file is typed with. OnInitDialog fills the combo
 * box from the sets and preselects the set named by m_fnStartSet. Every selection change shows
 * that set's description in the read-only editor. The combo's item data are indexes into the set
 * list, which SelectedConfigSet resolves. The getters read the live selection, while UpdateData
 * keeps only the shown text as a fallback.
 */
#include "app/ui/pages/PropPageSelectKeyboard.h"

#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

CPropPageSelectKeyboard::CPropPageSelectKeyboard(const std::vector<CDataConfigSet>& arrSets,
                                                 const QImage* pHeaderPicture, unsigned nTitleId,
                                                 const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_arrSets(arrSets)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(24, 16, 24, 8);
    pLayout->addWidget(new QLabel(QStringLiteral("Wählen Sie den Tastaturtyp:"), Body()));
    m_ctrlKeyboardType = new QComboBox(Body());
    m_ctrlKeyboardType->setObjectName(QStringLiteral("comboKeyboardType"));
    pLayout->addWidget(m_ctrlKeyboardType);
    m_pEditDescription = new QPlainTextEdit(Body());
    m_pEditDescription->setObjectName(QStringLiteral("editSetDescription"));
    m_pEditDescription->setReadOnly(true);
    pLayout->addWidget(m_pEditDescription, 1);

    connect(m_ctrlKeyboardType, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeKeyboardType(); });
}

void CPropPageSelectKeyboard::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    FillConfigSetList(m_ctrlKeyboardType, m_arrSets,
                      "CPropPageSelectKeyboard::OnInitDialog m_ctrlKeyboardType.AddString() failed");
    // Items whose data is out of range are skipped, never indexed. The first item whose set name
    // matches becomes current; for example, a match at item 3 selects index 3. An empty name skips
    // the loop and keeps FillConfigSetList's preselection.
    if (m_fnStartSet) {
        const std::string strSet = m_fnStartSet();
        for (int i = 0; i < m_ctrlKeyboardType->count() && !strSet.empty(); ++i) {
            const int nSet = m_ctrlKeyboardType->itemData(i).toInt();
            if (nSet >= 0 && nSet < static_cast<int>(m_arrSets.size()) &&
                m_arrSets[static_cast<size_t>(nSet)].m_strName == strSet) {
                // The signal is blocked because the description is refreshed once below anyway.
                const QSignalBlocker blocker(m_ctrlKeyboardType);
                m_ctrlKeyboardType->setCurrentIndex(i);
                break;
            }
        }
    }
    // Called directly so the description also shows when the preselection did not change and no
    // signal fired.
    OnSelchangeKeyboardType();
}

void CPropPageSelectKeyboard::OnSelchangeKeyboardType()
{
    const int nSet = SelectedConfigSet(m_ctrlKeyboardType, m_arrSets);
    // With no set chosen, the previous description stays.
    if (nSet < 0)
        return;
    // Set descriptions are held as Cp1250 bytes and converted for display.
    m_strDescription = QStringFromCp1250(m_arrSets[static_cast<size_t>(nSet)].m_strDescription);
    m_pEditDescription->setPlainText(m_strDescription);
}

bool CPropPageSelectKeyboard::UpdateData(bool bSave)
{
    if (bSave)
        m_strKeyboardType = m_ctrlKeyboardType->currentText();
    return true;
}

std::string CPropPageSelectKeyboard::GetKeyboardSetName() const
{
    const int nSet = SelectedConfigSet(m_ctrlKeyboardType, m_arrSets);
    // With no selection, the text saved by UpdateData is converted back to Cp1250 instead.
    return nSet >= 0 ? m_arrSets[static_cast<size_t>(nSet)].m_strName : Cp1250FromQString(m_strKeyboardType);
}

int CPropPageSelectKeyboard::GetSelectedSetIndex() const
{
    return SelectedConfigSet(m_ctrlKeyboardType, m_arrSets);
}
