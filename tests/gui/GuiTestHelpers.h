#pragma once

#include "TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>

// Copies every file below strFrom to the same place below strTo, making the folders.
inline void CopyTree(const QString& strFrom, const QString& strTo)
{
    QDir().mkpath(strTo);
    QDirIterator it(strFrom, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = strTo + QLatin1Char('/') + QDir(strFrom).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// Copies the pictures of the built program folder's "image" into a test program folder.
inline void CopyProgramImages(const QString& strProgramFolder)
{
    const QDir source(QStringLiteral(TASTINO_PROGRAM_DIR "/image"));
    QDir target(strProgramFolder);
    target.mkpath(QStringLiteral("image"));
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), target.filePath(QStringLiteral("image/") + name));
}

// Saves a picture of the widget when TASTINO_SCREENSHOT_DIR names a folder (looking at
// the windows by hand); does nothing otherwise.
inline void SaveScreenshot(QWidget* pWidget, const QString& strName)
{
    const QString dir = qEnvironmentVariable("TASTINO_SCREENSHOT_DIR");
    if (dir.isEmpty() || !pWidget)
        return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents(); // pending layouts first
    pWidget->grab().save(QDir(dir).filePath(strName + QStringLiteral(".png")));
}

// The mnemonic letters that more than one visible button or buddy label below pWidget claims
// ("&Weiter" and "&Wochen" would both claim W), each with the texts that claim it.
inline QStringList SharedMnemonics(const QWidget* pWidget)
{
    QMap<QChar, QStringList> claims;
    auto claim = [&](const QString& strText) {
        for (qsizetype i = 0; i + 1 < strText.size(); ++i) {
            if (strText[i] != QLatin1Char('&'))
                continue;
            if (strText[i + 1] != QLatin1Char('&')) {
                claims[strText[i + 1].toUpper()] << strText;
                return;
            }
            ++i; // "&&" is a plain ampersand
        }
    };
    for (const QAbstractButton* p : pWidget->findChildren<QAbstractButton*>())
        if (p->isVisibleTo(pWidget))
            claim(p->text());
    for (const QLabel* p : pWidget->findChildren<QLabel*>())
        if (p->buddy() && p->isVisibleTo(pWidget))
            claim(p->text());
    QStringList shared;
    for (auto it = claims.cbegin(); it != claims.cend(); ++it)
        if (it.value().size() > 1)
            shared << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" / "));
    return shared;
}
