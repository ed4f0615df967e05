/*
 * Sends every message box and modal dialog through one replaceable host. ModalHost returns the
 * host given to SetModalHost or, when none is set, a default host that shows a QMessageBox with
 * the shared caption and runs dialogs with exec. The Tvk functions only forward to it, so a host
 * installed in place of the default can answer without showing any window. Passing null to
 * SetModalHost returns to the default.
 */
#include "common/ui/ModalHost.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

class CDefaultModalHost : public IModalHost
{
public:
    // The default host ignores the message id. A default button is set only when one is given, and
    // exec returns the standard button that closed the box.
    int ShowMessage(QWidget* pParent, unsigned, const QString& strText, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, MessageBoxCaption(), strText, buttons, pParent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return box.exec();
    }

    int ShowMessageWithButtonTexts(QWidget* pParent, unsigned, const QString& strText, QMessageBox::Icon icon,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   const MessageButtonTexts& texts) override
    {
        QMessageBox box(icon, MessageBoxCaption(), strText, buttons, pParent);
        // A text for a button that is not in the set is skipped, because button returns null for
        // it.
        for (const auto& text : texts)
            if (QAbstractButton* pButton = box.button(text.first))
                pButton->setText(text.second);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return box.exec();
    }

    // The name is ignored; the dialog simply runs modally.
    int ExecDialog(QDialog* pDialog, const QString&) override { return pDialog->exec(); }
};

CDefaultModalHost g_defaultHost;
IModalHost* g_pHost = nullptr;
// Used as the caption until SetMessageBoxCaption replaces it.
QString g_strCaption = QStringLiteral("Tastino");

} // namespace

IModalHost& ModalHost()
{
    // A null host pointer falls back to the default.
    return g_pHost ? *g_pHost : g_defaultHost;
}

void SetModalHost(IModalHost* pHost)
{
    g_pHost = pHost;
}

void SetMessageBoxCaption(const QString& strCaption)
{
    g_strCaption = strCaption;
}

QString MessageBoxCaption()
{
    return g_strCaption;
}

int TvkMessageBox(QWidget* pParent, unsigned nMessageId, const QString& strText,
                  QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton)
{
    return ModalHost().ShowMessage(pParent, nMessageId, strText, icon, buttons, defaultButton);
}

int TvkMessageBoxWithButtonTexts(QWidget* pParent, unsigned nMessageId, const QString& strText,
                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton, const MessageButtonTexts& texts)
{
    return ModalHost().ShowMessageWithButtonTexts(pParent, nMessageId, strText, icon, buttons, defaultButton,
                                                  texts);
}

int TvkExecDialog(QDialog* pDialog, const QString& strName)
{
    return ModalHost().ExecDialog(pDialog, strName);
}
