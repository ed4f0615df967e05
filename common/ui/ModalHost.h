#pragma once

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>

class QDialog;
class QWidget;

// Standard buttons of a message box that carry a text of their own ("Erneut versuchen" on
// QMessageBox::Retry); the answer is still the standard button.
using MessageButtonTexts = QList<QPair<QMessageBox::StandardButton, QString>>;

// Every message box and every modal dialog or sheet of the programs goes through the
// current modal host. The default host shows them; a GUI test installs its own host
// that records what was asked and answers it (see CRecordingModalHost).
class IModalHost
{
public:
    virtual ~IModalHost() = default;

    // A message box: returns the button chosen (QMessageBox::StandardButton).
    // nMessageId is the string id of the text, 0 when the text has none.
    virtual int ShowMessage(QWidget* pParent, unsigned nMessageId, const QString& strText,
                            QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton) = 0;

    // The same with texts of its own on some of the buttons. A host that does not show the
    // box may ignore them.
    virtual int ShowMessageWithButtonTexts(QWidget* pParent, unsigned nMessageId, const QString& strText,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const MessageButtonTexts& texts)
    {
        (void)texts;
        return ShowMessage(pParent, nMessageId, strText, icon, buttons, defaultButton);
    }

    // A modal dialog: returns its result (QDialog::Accepted, QDialog::Rejected or the
    // value given to done()). strName names the dialog for tests ("CDlgInfo").
    virtual int ExecDialog(QDialog* pDialog, const QString& strName) = 0;
};

// The host in use; never null.
IModalHost& ModalHost();

// Installs a host (null restores the default). The caller keeps ownership.
void SetModalHost(IModalHost* pHost);

// The caption of message boxes: the program's name.
void SetMessageBoxCaption(const QString& strCaption);
QString MessageBoxCaption();

// Shorthands.
int TvkMessageBox(QWidget* pParent, unsigned nMessageId, const QString& strText,
                  QMessageBox::Icon icon = QMessageBox::Information,
                  QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
int TvkMessageBoxWithButtonTexts(QWidget* pParent, unsigned nMessageId, const QString& strText,
                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton, const MessageButtonTexts& texts);
int TvkExecDialog(QDialog* pDialog, const QString& strName);
