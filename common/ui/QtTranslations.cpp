#include "common/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtGermanTranslations(QCoreApplication& app)
{
    auto* pTranslator = new QTranslator(&app);
    // "qtbase_de" holds the texts of Qt's widgets, dialogs and standard buttons.
    if (!pTranslator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(pTranslator)) {
        delete pTranslator;
        return false;
    }
    return true;
}
