/*
 * Builds the tutor's menu bar and finds its actions again by command id. Each action is tagged
 * with its numeric id in the property "tvkCommandId" and given an object name.
 * CreateTastinoMenuBar fills four menus through AddCommand. It then adds the F2 accelerator as a
 * bare action on the shortcut owner, because F2 has no menu item. FindTastinoAction searches a
 * widget's child actions first and then the actions added to it, so it reaches both the menu
 * commands and F2.
 */
#include "resources/tastino/TastinoMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// The action belongs to pMenu. An empty key sequence, which is the default, leaves it without a
// shortcut. A "\tF5" in the text is only the visible label; the working shortcut comes from key.
QAction* AddCommand(QMenu* pMenu, int nId, const char* pszName, const QString& strText,
                    const QKeySequence& key = QKeySequence(), bool bCheckable = false)
{
    QAction* pAction = pMenu->addAction(strText);
    pAction->setObjectName(QString::fromLatin1(pszName));
    pAction->setProperty("tvkCommandId", nId);
    if (!key.isEmpty())
        pAction->setShortcut(key);
    pAction->setCheckable(bCheckable);
    return pAction;
}

} // namespace

QMenuBar* CreateTastinoMenuBar(QWidget* pParent, QWidget* pShortcutOwner)
{
    auto* pBar = new QMenuBar(pParent);
    pBar->setObjectName(QStringLiteral("tastinoMenu128"));

    QMenu* pFile = pBar->addMenu(QStringLiteral("&Datei"));
    AddCommand(pFile, ID_WIZARD_START, "actionWizardStart", QStringLiteral("&Neuen Benutzer anmelden..."));
    AddCommand(pFile, ID_FILE_OPEN_TEXT, "actionFileOpenText", QStringLiteral("&Textdatei öffnen..."));
    pFile->addSeparator();
    AddCommand(pFile, ID_APP_EXIT, "actionAppExit", QStringLiteral("&Ende"));

    QMenu* pTyping = pBar->addMenu(QStringLiteral("&Abschreiben"));
    AddCommand(pTyping, ID_WIZARD_LESSON, "actionWizardLesson", QStringLiteral("&Lektion auswählen..."));
    AddCommand(pTyping, ID_WIZARD_LESSON_CHANGE, "actionWizardLessonChange",
               QStringLiteral("An&dere Lektionsreihe wählen..."));
    AddCommand(pTyping, ID_PRACTICE_WEAKNESS, "actionPracticeWeakness", QStringLiteral("Sch&wächen üben"));
    pTyping->addSeparator();
    // The F5 in the text and the QKeySequence must name the same key, or the menu shows one key
    // while another one triggers the command.
    AddCommand(pTyping, ID_TYPING_PAUSE, "actionTypingPause", QStringLiteral("&Pause\tF5"), QKeySequence(Qt::Key_F5));
    AddCommand(pTyping, ID_TYPING_END, "actionTypingEnd", QStringLiteral("&Abschrift beenden\tF3"),
               QKeySequence(Qt::Key_F3));
    pTyping->addSeparator();
    AddCommand(pTyping, ID_RESULTS, "actionResults", QStringLiteral("&Auswertung...\tF10"), QKeySequence(Qt::Key_F10));
    AddCommand(pTyping, ID_SETTINGS_SETTINGS, "actionSettings", QStringLiteral("&Einstellungen...\tF8"),
               QKeySequence(Qt::Key_F8));

    QMenu* pView = pBar->addMenu(QStringLiteral("A&nsicht"));
    // Checkable actions start unchecked, and nothing here sets them; the owner checks them later.
    AddCommand(pView, ID_VIEW_STATISTICS, "actionShowStatistics", QStringLiteral("Obere Statistiken"), {}, true);
    AddCommand(pView, ID_VIEW_HELPING_HANDS, "actionShowHelpingHands", QStringLiteral("Hilfshände"), {}, true);
    AddCommand(pView, ID_VIEW_HELPING_KEYBOARD, "actionShowHelpingKeyboard", QStringLiteral("Hilfstastatur"), {},
               true);
    pView->addSeparator();
    AddCommand(pView, ID_VIEW_STATUS_BAR, "actionViewStatusBar", QStringLiteral("Statusleiste"), {}, true);

    QMenu* pHelp = pBar->addMenu(QStringLiteral("&Hilfe"));
    AddCommand(pHelp, ID_HELP_FINDER, "actionHelp", QStringLiteral("&Hilfe\tF1"), QKeySequence(Qt::Key_F1));
    pHelp->addSeparator();
    AddCommand(pHelp, ID_APP_ABOUT, "actionAppAbout", QStringLiteral("Über das Pr&ogramm Tastino..."));

    // Without a shortcut owner there is no F2 action at all. With one, the action is parented to
    // the owner and added to it, so the shortcut works while the owner's window is active.
    if (pShortcutOwner) {
        auto* pF2 = new QAction(pShortcutOwner);
        pF2->setObjectName(QStringLiteral("actionF2"));
        pF2->setProperty("tvkCommandId", int(ID_ACCEL_F2));
        pF2->setShortcut(QKeySequence(Qt::Key_F2));
        pShortcutOwner->addAction(pF2);
    }
    return pBar;
}

QAction* FindTastinoAction(QWidget* pOwner, int nCommandId)
{
    if (!pOwner)
        return nullptr;
    // findChildren searches recursively, so it reaches the menu actions through the menus and the
    // bar when pOwner is an ancestor of the bar. An action without the property reads as 0.
    const auto actions = pOwner->findChildren<QAction*>();
    for (QAction* pAction : actions)
        if (pAction->property("tvkCommandId").toInt() == nCommandId)
            return pAction;
    // This covers actions that were added to pOwner but are parented elsewhere, which findChildren
    // does not see.
    for (QAction* pAction : pOwner->actions())
        if (pAction->property("tvkCommandId").toInt() == nCommandId)
            return pAction;
    return nullptr;
}
