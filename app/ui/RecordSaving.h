#pragma once

#include <string>

class CDataUserInfo;
class CRecordKeeper;
class QWidget;

// What the student sees when the record cannot be stored. Nothing the student did is dropped
// while the program runs: the record in memory keeps it, and the keeper marks it unstored
// until a later save stores it.

// Saves the record through the keeper; nChanges is what the save carries (EUnstoredChange).
// When the save fails, a message says what is not stored yet and why (the store's text for the
// student) and offers "Erneut versuchen" until it is stored, or "Später speichern" to go on
// with it kept in memory. A student taken over by another computer is told so (the record went
// beside the student's file for the teacher). True when the record is stored.
bool SaveRecordTellingWhy(QWidget* pParent, CRecordKeeper& keeper, CDataUserInfo& record,
                          const std::string& strOperation, unsigned nChanges);

enum class EWaitingChanges
{
    kStored, // nothing waits (any more)
    kLeave,  // the student leaves them unstored (closing only)
    kStay,   // the student stays: no log-out, no closing
};

// Before the student in use changes or the program ends: what waits since a failed save is
// tried again. When that fails and bAsk is set, a message names what waits and why and offers
// "Erneut versuchen" and "Abbrechen", and at closing "Ohne Speichern beenden"; without bAsk
// (the program ends on a signal) the loss is logged and kLeave returned.
EWaitingChanges StoreWaitingChanges(QWidget* pParent, CRecordKeeper& keeper, CDataUserInfo& record,
                                    const std::string& strOperation, bool bClosing, bool bAsk = true);
