#pragma once

#include "common/ProgramPath.h"
#include "common/ui/ProgramIcon.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

// The setup programs' window icon: the program's icon from the folder they run from (the
// package holds the program folder's pictures, the installation too); when it is missing, a
// key cap with a "T" painted at run time.
inline QIcon SetupIcon()
{
    QIcon icon = TvkProgramIcon(QFile::decodeName(QByteArray::fromStdString(GetProgramFolder())));
    if (!icon.isNull())
        return icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal m = size / 16.0;
        painter.setPen(QPen(QColor(40, 70, 110), m));
        painter.setBrush(QColor(235, 241, 248));
        painter.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2.5 * m), 3 * m, 3 * m);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(static_cast<int>(size * 0.62));
        painter.setFont(font);
        painter.setPen(QColor(40, 70, 110));
        painter.drawText(QRectF(0, 0, size, size - m), Qt::AlignCenter, QStringLiteral("T"));
        icon.addPixmap(pixmap);
    }
    return icon;
}
