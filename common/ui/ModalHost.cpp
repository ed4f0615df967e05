#include "common/ui/ModalHost.h"

#include <QDialog>

namespace {

class CDefaultModalHost : public IModalHost
{
public:
    int ShowMessage(QWidget* pParent, unsigned, const QString& strText, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, MessageBoxCaption(), strText, buttons, pParent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return box.exec();
    }

    int ExecDialog(QDialog* pDialog, const QString&) override { return pDialog->exec(); }
};

CDefaultModalHost g_defaultHost;
IModalHost* g_pHost = nullptr;
QString g_strCaption = QStringLiteral("Tastino");

} // namespace

IModalHost& ModalHost()
{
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

int TvkExecDialog(QDialog* pDialog, const QString& strName)
{
    return ModalHost().ExecDialog(pDialog, strName);
}
