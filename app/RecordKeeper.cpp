#include "app/RecordKeeper.h"

#include "common/Log.h"
#include "data/DataUserInfo.h"
#include "store/DataStore.h"

SStoreResult CRecordKeeper::Save(CDataUserInfo& record, const std::string& strOperation, unsigned nChanges)
{
    if (m_nUnstored != 0 && record.m_strFileName != m_strFileName)
        // Only the record in use is ever saved; one of another student would leave the waiting
        // changes behind. The caller stores them before the student changes.
        WriteToAppLog(1, kLogTypingTutorial,
                      strOperation + " saves " + record.m_strFileName + " while " + m_strFileName + " waits");
    m_lastResult = record.SaveData(*m_pStore);
    if (m_lastResult.Ok()) {
        if (m_nUnstored != 0) {
            WriteToAppLog(0, kLogTypingTutorial, strOperation + " stored what waited since a failed save");
            Forget();
        }
        return m_lastResult;
    }
    WriteToAppLog(1, kLogTypingTutorial, strOperation + " SaveData failed: " + m_lastResult.LogText());
    if (record.m_bDeleted || m_lastResult.m_eFailure == EStoreFailure::kLeaseLost) {
        Forget();
        return m_lastResult;
    }
    m_nUnstored |= nChanges;
    if (m_nUnstored != 0)
        m_strFileName = record.m_strFileName;
    return m_lastResult;
}

void CRecordKeeper::Forget()
{
    m_nUnstored = 0;
    m_strFileName.clear();
}
