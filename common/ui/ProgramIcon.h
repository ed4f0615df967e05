#pragma once

#include "common/ProgramIcon.h"

#include <QIcon>
#include <QString>

// The program's icon from the files below a program folder (the folder as QFile::decodeName
// gives it, ending with a separator); null when none of them is there.
inline QIcon TvkProgramIcon(const QString& strProgramFolder)
{
    QIcon icon;
    for (int nSize : kProgramIconSizes) {
        QString strFile = QString::fromStdString(ProgramIconFile(nSize));
        strFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QPixmap pixmap(strProgramFolder + strFile);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}
