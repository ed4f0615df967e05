/*
 * Shared helpers that fill a set list from an SSetOffer and read back the set number of the
 * current selection.
 */
#include "views/ui/SettingsPageHelpers.h"

#include "common/ui/ModalHost.h"
#include "resources/tastino/TastinoStrings.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillSetList(QWidget* pPage, QComboBox* pCombo, const SSetOffer& offer, unsigned nMessageId)
{
    // Keeps clear and insertItem from emitting currentIndexChanged, which a page may have
    // connected to storing its choice.
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    int nSelectedSet = -1;
    for (const SSetEntry& entry : offer.m_arrEntries) {
        const QString shown = QStringFromCp1250(entry.m_strShownName);
        int nRow = 0;
        // Sorted insertion by locale order, with equal names placed after existing ones. Rows
        // therefore differ from set numbers; the set number is kept in the item data and found
        // with findData.
        while (nRow < pCombo->count() && QString::localeAwareCompare(pCombo->itemText(nRow), shown) <= 0)
            ++nRow;
        pCombo->insertItem(nRow, shown, entry.m_nSet);
        if (entry.m_nSet == offer.m_nCurrentSet)
            nSelectedSet = entry.m_nSet;
    }
    pCombo->setCurrentIndex(nSelectedSet >= 0 ? pCombo->findData(nSelectedSet) : -1);
    if (!offer.m_bRead)
        TvkMessageBox(pPage, nMessageId, TvkString(nMessageId), QMessageBox::Warning);
}

int32_t SelectedSet(const QComboBox* pCombo)
{
    // No selection, or item data that is not a number, gives -1.
    if (pCombo->currentIndex() < 0)
        return -1;
    bool bOk = false;
    const int nSet = pCombo->currentData().toInt(&bOk);
    return bOk ? nSet : -1;
}
