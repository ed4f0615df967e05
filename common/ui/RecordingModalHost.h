#pragma once

#include "common/ui/ModalHost.h"

#include <QDialog>
#include <QList>
#include <functional>

// A modal host for tests: records every message and dialog and answers them.
// Messages get the answer queued for their id (else the first of the default answers
// that the box offers); dialogs run the handler registered for their name, which may
// fill in the dialog and returns its result (default: Rejected, without showing it).
class CRecordingModalHost : public IModalHost
{
public:
    struct SMessage
    {
        unsigned m_nId = 0;
        QString m_strText;
        QMessageBox::Icon m_icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons m_buttons;
        MessageButtonTexts m_buttonTexts; // the buttons' own texts, when the box gave them
    };

    QList<SMessage> m_arrMessages;
    QStringList m_arrDialogs;

    // Answer for the next message with this id (a queue per id).
    void AnswerMessage(unsigned nId, QMessageBox::StandardButton answer)
    {
        m_answers.append({nId, answer});
    }
    // Handler for every dialog of this name.
    void OnDialog(const QString& strName, std::function<int(QDialog*)> handler)
    {
        m_handlers.append({strName, std::move(handler)});
    }
    bool HasMessage(unsigned nId) const
    {
        for (const SMessage& m : m_arrMessages)
            if (m.m_nId == nId)
                return true;
        return false;
    }

    int ShowMessage(QWidget*, unsigned nMessageId, const QString& strText, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton) override
    {
        m_arrMessages.append({nMessageId, strText, icon, buttons, {}});
        for (int i = 0; i < m_answers.size(); ++i)
            if (m_answers[i].first == nMessageId) {
                QMessageBox::StandardButton answer = m_answers[i].second;
                m_answers.removeAt(i);
                return answer;
            }
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                             QMessageBox::Cancel})
            if (buttons.testFlag(b))
                return b;
        return QMessageBox::NoButton;
    }

    int ShowMessageWithButtonTexts(QWidget* pParent, unsigned nMessageId, const QString& strText,
                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   const MessageButtonTexts& texts) override
    {
        const int nAnswer = ShowMessage(pParent, nMessageId, strText, icon, buttons, defaultButton);
        m_arrMessages.last().m_buttonTexts = texts;
        return nAnswer;
    }

    int ExecDialog(QDialog* pDialog, const QString& strName) override
    {
        m_arrDialogs.append(strName);
        for (auto& h : m_handlers)
            if (h.first == strName)
                return h.second(pDialog);
        return QDialog::Rejected;
    }

private:
    QList<QPair<unsigned, QMessageBox::StandardButton>> m_answers;
    QList<QPair<QString, std::function<int(QDialog*)>>> m_handlers;
};
