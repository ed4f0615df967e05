#pragma once

#include "store/StoreResult.h"

#include <string>

class CDataStore;
class CDataUserInfo;

// What a save of the student's record carries that the student would miss if it were lost;
// the text of a failed save names it.
enum EUnstoredChange : unsigned
{
    kUnstoredTry = 1u,          // a try of a lesson or a practice lesson
    kUnstoredSettings = 2u,     // the settings sheet's changes
    kUnstoredLessonChoice = 4u, // a new series or the lesson chosen in a wizard
    kUnstoredPassword = 8u,     // a new password (with the personal data beside it)
};

// Stores the record of the student in use through the data folder's store and remembers a
// save that failed. The record in memory keeps whatever the save was to store; it is marked
// unstored until a later save stores it, whatever that save is for (every save writes the
// whole record). A deleted student's record is never written and never waits; a save that
// found the student taken over by another computer has put the record beside the student's
// file for the teacher, so it does not wait either.
class CRecordKeeper
{
public:
    explicit CRecordKeeper(CDataStore& store)
        : m_pStore(&store)
    {
    }

    CDataStore& Store() const { return *m_pStore; }

    // Saves the record. nChanges says what this save carries (EUnstoredChange, 0 for a save
    // that only tries the waiting changes again). A failure is logged in the category
    // "TypingTutorial" with the operation and the step that failed:
    // "<strOperation> SaveData failed: <step>: <kind> (<system error>)".
    SStoreResult Save(CDataUserInfo& record, const std::string& strOperation, unsigned nChanges);

    // Whether changes of the record (of this file) wait to be stored, and which.
    bool HasUnstored() const { return m_nUnstored != 0; }
    unsigned Unstored() const { return m_nUnstored; }
    const std::string& UnstoredFileName() const { return m_strFileName; }
    // Why the last save failed (Success when none failed yet or the last one worked).
    const SStoreResult& LastResult() const { return m_lastResult; }

    // The record is gone (the student deleted itself): nothing waits any more.
    void Forget();

private:
    CDataStore* m_pStore;
    unsigned m_nUnstored = 0;
    std::string m_strFileName;
    SStoreResult m_lastResult;
};
