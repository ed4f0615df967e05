#pragma once

#include "common/ProgramIcon.h"

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QString>

// The program's icon read from its files whenever a picture of it is asked for, not kept: a
// window takes its icon once, when it is shown, and the pictures of all sizes (the largest alone
// 256 kB) would otherwise stay in memory for the whole run.
class CProgramIconEngine : public QIconEngine
{
public:
    explicit CProgramIconEngine(const QString& strProgramFolder)
    {
        for (int nSize : kProgramIconSizes) {
            QString strFile = QString::fromStdString(ProgramIconFile(nSize));
            strFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
            strFile.prepend(strProgramFolder);
            // Only the header is read here.
            QImageReader reader(strFile);
            const QSize size = reader.size();
            if (reader.canRead() && size.isValid() && !size.isEmpty()) {
                m_arrFiles.append(strFile);
                m_arrSizes.append(size);
            }
        }
    }

    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override
    {
        return m_arrSizes;
    }
    bool isNull() override { return m_arrSizes.isEmpty(); }
    QString key() const override { return QStringLiteral("TastinoProgramIcon"); }
    QIconEngine* clone() const override { return new CProgramIconEngine(*this); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int n = Best(size);
        return n < 0 ? QSize() : m_arrSizes[n].scaled(m_arrSizes[n].boundedTo(size), Qt::KeepAspectRatio);
    }
    // The picture of the requested size, else the smallest larger one (or the largest there is),
    // made smaller to fit.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int n = Best(size);
        if (n < 0)
            return QPixmap();
        // Through QImage: a QPixmap read from a file would stay in the pixmap cache.
        QPixmap pixmap = QPixmap::fromImage(QImage(m_arrFiles[n]));
        if (!pixmap.isNull() && (pixmap.width() > size.width() || pixmap.height() > size.height()))
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        if (!picture.isNull())
            pPainter->drawPixmap(rect, picture);
    }

private:
    int Best(const QSize& size) const
    {
        int nBest = -1;
        for (int i = 0; i < m_arrSizes.size(); ++i) {
            const QSize& s = m_arrSizes[i];
            const bool bFits = s.width() >= size.width() && s.height() >= size.height();
            if (nBest < 0) {
                nBest = i;
                continue;
            }
            const QSize& best = m_arrSizes[nBest];
            const bool bBestFits = best.width() >= size.width() && best.height() >= size.height();
            // The smallest that covers the request; while none does, the largest.
            if (bFits ? (!bBestFits || s.width() * s.height() < best.width() * best.height())
                      : (!bBestFits && s.width() * s.height() > best.width() * best.height()))
                nBest = i;
        }
        return nBest;
    }

    QList<QString> m_arrFiles;
    QList<QSize> m_arrSizes;
};

// The program's icon from the files below a program folder (the folder as QFile::decodeName
// gives it, ending with a separator); null when none of them is there.
inline QIcon TvkProgramIcon(const QString& strProgramFolder)
{
    return QIcon(new CProgramIconEngine(strProgramFolder));
}
