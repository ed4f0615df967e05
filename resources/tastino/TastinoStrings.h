#pragma once

#include "common/StringTable.h"

#include <QMessageBox>
#include <QString>

#include <string>

class QWidget;

// The tutor's string table (module "Tastino"). Registered on first use of any function
// below, so the log writer's "R" forms find it too once the tutor has started.
TvkModule TastinoStringModule();
void RegisterTastinoStrings();

// The text of a string id as a QString; empty when the table lacks it.
QString TvkString(unsigned nId);

// The text of a string id with its first printf field ("%s", "%d", "%ld") replaced by
// strArgument.
QString TvkStringFormat(unsigned nId, const QString& strArgument);

// Windows-1250 text of the core and the data files to and from QString. Characters that
// Windows-1250 cannot hold become chReplacement (dropped when it is 0).
QString QStringFromCp1250(const std::string& strText);
std::string Cp1250FromQString(const QString& strText, char chReplacement = '?');

// A message box with the text of a string id, through the modal host (tests answer it).
int TvkMessage(QWidget* pParent, unsigned nId, QMessageBox::Icon icon = QMessageBox::Information,
               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The same with the string's printf field filled in (message 4010 with a path, ...).
int TvkMessageFormat(QWidget* pParent, unsigned nId, const QString& strArgument,
                     QMessageBox::Icon icon = QMessageBox::Information,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A serious error: the text of nId, an empty line, message 199, an empty line and message
// 200 (the maker's web address), with an error icon. Recorded under nId.
int TvkSeriousError(QWidget* pParent, unsigned nId);
