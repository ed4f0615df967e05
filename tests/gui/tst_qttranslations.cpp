// Qt's own standard buttons and dialogs speak German in the tutor's programs.

#include "common/ui/QtTranslations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void standardButtonsAndDialogsAreGerman()
    {
        // Installed with the program's packages (qt6-translations-l10n on Debian).
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")),
                 "Qt's German translations are missing");
        QVERIFY(InstallQtGermanTranslations(*qApp));

        // "Wollen Sie die Abschrift wirklich beenden?" is answered with Ja or Nein.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tastino"), QStringLiteral("Frage"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Abbrechen"));

        // The file dialog of "Datei wählen".
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
            labels << pLabel->text();
        QVERIFY2(labels.contains(QStringLiteral("Suchen in:")), qPrintable(labels.join(QLatin1Char('|'))));
        QVERIFY2(!labels.contains(QStringLiteral("Look in:")), qPrintable(labels.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
