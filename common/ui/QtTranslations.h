#pragma once

class QCoreApplication;

// Qt's own German texts for its standard buttons and dialogs ("Ja", "Nein", "Abbrechen", the
// file dialog), from Qt's translations folder ("qtbase_de"). The translator is a child of the
// application. True when they were found and installed; without them Qt speaks English.
bool InstallQtGermanTranslations(QCoreApplication& app);
