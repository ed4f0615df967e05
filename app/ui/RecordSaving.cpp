/*
 * Handles a record save that fails by telling the student why and offering to try again. Every
 * save goes through SaveWaiting, which shows a wait cursor around CRecordKeeper::Save. The
 * keeper's unstored flags decide which message is shown, checked in the order try, password,
 * settings, lesson choice, and the keeper's last result supplies the reason text.
 * SaveRecordTellingWhy serves an ordinary save; StoreWaitingChanges retries what is already
 * waiting before a log-out or closing.
 */
#include "app/ui/RecordSaving.h"

#include "app/RecordKeeper.h"
#include "common/Log.h"
#include "common/ui/ModalHost.h"
#include "data/DataUserInfo.h"
#include "resources/tastino/TastinoStrings.h"

#include <QApplication>
#include <QStringList>

#include <utility>

namespace {

// Messages of a failed save: what is not stored yet, by what waits (the try first).
constexpr unsigned kMessageTryUnstored = 4230;
constexpr unsigned kMessageSettingsUnstored = 4231;
constexpr unsigned kMessageLessonChoiceUnstored = 4232;
constexpr unsigned kMessagePasswordUnstored = 4233;
constexpr unsigned kMessageUnstoredAtLogOut = 4234;
constexpr unsigned kMessageUnstoredAtClosing = 4235;
constexpr unsigned kButtonRetry = 4236;
constexpr unsigned kButtonLater = 4237;
constexpr unsigned kButtonCloseUnstored = 4238;
constexpr unsigned kMessageTakenOver = 4239;
// Names of what waits, for the log-out and closing messages.
constexpr unsigned kNameTry = 4240;
constexpr unsigned kNameSettings = 4241;
constexpr unsigned kNameLessonChoice = 4242;
constexpr unsigned kNamePassword = 4243;

// The student-facing text of the keeper's most recent result, used as the reason argument of each
// message.
QString Reason(const CRecordKeeper& keeper)
{
    return QString::fromStdString(keeper.LastResult().StudentText());
}

// The first set flag in the order try, password, settings picks the message; for example, try and
// settings together give the try message. Any other set of flags falls through to the
// lesson-choice message.
unsigned FailureMessage(unsigned nUnstored)
{
    if (nUnstored & kUnstoredTry)
        return kMessageTryUnstored;
    if (nUnstored & kUnstoredPassword)
        return kMessagePasswordUnstored;
    if (nUnstored & kUnstoredSettings)
        return kMessageSettingsUnstored;
    return kMessageLessonChoiceUnstored;
}

QString WaitingNames(unsigned nUnstored)
{
    // This is the same order as in FailureMessage; try and settings together give their two names,
    // joined by a comma and a space.
    const std::pair<unsigned, unsigned> names[] = {{kUnstoredTry, kNameTry},
                                                   {kUnstoredPassword, kNamePassword},
                                                   {kUnstoredSettings, kNameSettings},
                                                   {kUnstoredLessonChoice, kNameLessonChoice}};
    QStringList list;
    for (const auto& name : names)
        if (nUnstored & name.first)
            list << TvkString(name.second);
    return list.join(QStringLiteral(", "));
}

SStoreResult SaveWaiting(CRecordKeeper& keeper, CDataUserInfo& record, const std::string& strOperation,
                         unsigned nChanges)
{
    // The wait cursor is set before the save and restored after it, so the student sees it while
    // the save runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SStoreResult result = keeper.Save(record, strOperation, nChanges);
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

bool SaveRecordTellingWhy(QWidget* pParent, CRecordKeeper& keeper, CDataUserInfo& record,
                          const std::string& strOperation, unsigned nChanges)
{
    SStoreResult result = SaveWaiting(keeper, record, strOperation, nChanges);
    while (!result.Ok()) {
        if (!keeper.HasUnstored()) {
            // Nothing waits: the student deleted itself, or another computer took it over and
            // the record went beside its file for the teacher.
            if (result.m_eFailure == EStoreFailure::kLeaseLost)
                TvkMessageBox(pParent, kMessageTakenOver, TvkString(kMessageTakenOver).arg(Reason(keeper)),
                              QMessageBox::Warning);
            return false;
        }
        const unsigned nMessage = FailureMessage(keeper.Unstored());
        // Ignore is the default button and carries the "later" text; any answer but Retry leaves
        // the changes in memory and returns false.
        const int nAnswer = TvkMessageBoxWithButtonTexts(
            pParent, nMessage, TvkString(nMessage).arg(Reason(keeper)), QMessageBox::Warning,
            QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore,
            {{QMessageBox::Retry, TvkString(kButtonRetry)}, {QMessageBox::Ignore, TvkString(kButtonLater)}});
        if (nAnswer != QMessageBox::Retry)
            return false;
        // The retry passes no new changes, because the changes of the first attempt are already
        // marked unstored in the keeper.
        result = SaveWaiting(keeper, record, strOperation, 0);
    }
    return true;
}

EWaitingChanges StoreWaitingChanges(QWidget* pParent, CRecordKeeper& keeper, CDataUserInfo& record,
                                    const std::string& strOperation, bool bClosing, bool bAsk)
{
    while (keeper.HasUnstored()) {
        // A success, or a failure that nonetheless leaves nothing unstored, both count as stored.
        if (SaveWaiting(keeper, record, strOperation, 0).Ok() || !keeper.HasUnstored())
            return EWaitingChanges::kStored;
        // Built before any question, so the same log line is written whether the loss happens
        // without asking or through Discard.
        const std::string strLost =
            strOperation + " leaves the record unstored: " + keeper.LastResult().LogText();
        if (!bAsk) {
            WriteToAppLog(1, kLogTypingTutorial, strLost);
            return EWaitingChanges::kLeave;
        }
        // Discard, labelled to close without storing, is offered only at closing; at log-out the
        // choice is Retry or Cancel.
        const unsigned nMessage = bClosing ? kMessageUnstoredAtClosing : kMessageUnstoredAtLogOut;
        QMessageBox::StandardButtons buttons = QMessageBox::Retry | QMessageBox::Cancel;
        MessageButtonTexts texts = {{QMessageBox::Retry, TvkString(kButtonRetry)}};
        if (bClosing) {
            buttons |= QMessageBox::Discard;
            texts.append({QMessageBox::Discard, TvkString(kButtonCloseUnstored)});
        }
        // The message gets the names of what waits as its first argument and the reason as its
        // second; Cancel is the default button.
        const int nAnswer = TvkMessageBoxWithButtonTexts(
            pParent, nMessage, TvkString(nMessage).arg(WaitingNames(keeper.Unstored()), Reason(keeper)),
            QMessageBox::Warning, buttons, QMessageBox::Cancel, texts);
        if (nAnswer == QMessageBox::Discard) {
            WriteToAppLog(1, kLogTypingTutorial, strLost);
            return EWaitingChanges::kLeave;
        }
        // Cancel, or any answer that is neither Retry nor Discard, keeps the student where they
        // are.
        if (nAnswer != QMessageBox::Retry)
            return EWaitingChanges::kStay;
    }
    // Reached when nothing waits at the top of a pass, for example when nothing was unstored at
    // the call.
    return EWaitingChanges::kStored;
}
