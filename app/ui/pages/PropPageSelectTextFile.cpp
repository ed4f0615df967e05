/*
 * The page holds the text-file path in m_strTextFilePath and copies it to and from the line edit
 * with UpdateData. OnInitDialog seeds an empty path from m_fnStartPath when that callback is set.
 * The choose button runs a Qt file dialog through TvkExecDialog under kFileDialogName, starting in
 * DialogFolder, and writes the picked file back to the field. Next trims the path and goes on only
 * when it names an existing file.
 */
#include "app/ui/pages/PropPageSelectTextFile.h"

#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "lessons/LessonSelectionRules.h"
#include "resources/tastino/TastinoImages.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kImageChooseFile = 5; // of bitmap 4009
} // namespace

// The loop reads the filter as description and pattern pairs, turning the Windows-style filter
// into Qt name filters. For example, "Texte (*.txt)|*.txt|Alle (*.*)|*.*||" becomes "Texte
// (*.txt)" and "Alle (*)". The empty parts after "||" are skipped.
QStringList CPropPageSelectTextFile::FileDialogFilters(const QString& strWindowsFilter)
{
    // "Description|pattern|Description|pattern||"
    const QStringList arrParts = strWindowsFilter.split(QLatin1Char('|'));
    QStringList arrFilters;
    // The loop steps by two and stops when a description has no pattern after it, so an odd last
    // part is dropped.
    for (int i = 0; i + 1 < arrParts.size(); i += 2) {
        const QString strDescription = arrParts[i].trimmed();
        QString strPattern = arrParts[i + 1].trimmed();
        if (strDescription.isEmpty() || strPattern.isEmpty())
            continue;
        // Qt's "*.*" only matches names containing a dot, so it becomes "*" to list every file.
        if (strPattern == QStringLiteral("*.*"))
            strPattern = QStringLiteral("*");
        QString strName = strDescription;
        // A description's own trailing "(...)" is cut so the pattern does not appear twice. nOpen
        // > 0 keeps a description that starts with "(" whole.
        const int nOpen = strName.lastIndexOf(QLatin1Char('('));
        if (nOpen > 0 && strName.endsWith(QLatin1Char(')')))
            strName = strName.left(nOpen).trimmed();
        arrFilters << QStringLiteral("%1 (%2)").arg(strName, strPattern);
    }
    return arrFilters;
}

CPropPageSelectTextFile::CPropPageSelectTextFile(const QImage* pHeaderPicture, unsigned nTitleId,
                                                 const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(24, 20, 24, 8);
    auto* pLabel = new QLabel(QStringLiteral("Wählen Sie die Datei mit dem Text, den Sie abschreiben möchten."), Body());
    pLabel->setWordWrap(true);
    pLayout->addWidget(pLabel);
    auto* pRow = new QHBoxLayout();
    m_pEditPath = new QLineEdit(Body());
    m_pEditPath->setObjectName(QStringLiteral("editTextFilePath"));
    m_pButtonChoose = CreateTvkButton(Body(), QStringLiteral("buttonChooseFile"), QStringLiteral("Datei wählen"));
    m_pButtonChoose->setIcon(TvkButtonIcon(kTvkButtonBitmap4009, kImageChooseFile));
    pRow->addWidget(m_pEditPath, 1, Qt::AlignVCenter);
    pRow->addWidget(m_pButtonChoose, 0, Qt::AlignVCenter);
    pLayout->addLayout(pRow);
    pLayout->addStretch(1);

    connect(m_pButtonChoose, &QToolButton::clicked, this, [this] { OnChooseFile(); });
}

void CPropPageSelectTextFile::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    // Seeding happens only when the field is still empty and the callback is set, so a path kept
    // from earlier is not replaced.
    if (m_strTextFilePath.isEmpty() && m_fnStartPath) {
        m_strTextFilePath = m_fnStartPath();
        UpdateData(false);
    }
}

QString CPropPageSelectTextFile::DialogFolder() const
{
    const QString strPath = m_strTextFilePath.trimmed();
    if (!strPath.isEmpty()) {
        const QFileInfo info(strPath);
        // A directory path is used as is, and a file path falls back to its folder when that
        // folder exists. Otherwise, the program's "text" folder is used.
        if (info.isDir())
            return info.absoluteFilePath();
        if (info.dir().exists())
            return info.absolutePath();
    }
    return QString::fromStdString(GetProgramFilePath("text", ""));
}

bool CPropPageSelectTextFile::UpdateData(bool bSave)
{
    if (bSave)
        m_strTextFilePath = m_pEditPath->text();
    else
        m_pEditPath->setText(m_strTextFilePath);
    return true;
}

void CPropPageSelectTextFile::OnChooseFile()
{
    // Saving first makes DialogFolder and the preselected name follow what the student has typed
    // so far.
    UpdateData(true);
    QFileDialog dialog(this, TvkString(155), DialogFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(QString::fromLatin1(kFileDialogName));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(TvkString(152));
    dialog.setNameFilters(FileDialogFilters(TvkString(154)));
    const QFileInfo current(m_strTextFilePath.trimmed());
    // The dialog preselects the name of the current path only when that path is an existing file;
    // otherwise it uses string 153.
    dialog.selectFile(current.isFile() ? current.fileName() : TvkString(153));
    if (TvkExecDialog(&dialog, QString::fromLatin1(kFileDialogName)) != QDialog::Accepted)
        return;
    const QStringList arrFiles = dialog.selectedFiles();
    // A cancelled dialog or an empty selection leaves the path and the field unchanged.
    if (arrFiles.isEmpty())
        return;
    m_strTextFilePath = arrFiles.first();
    UpdateData(false);
}

void CPropPageSelectTextFile::OnNext()
{
    UpdateData(true);
    // The trimmed path is written back, so the field shows exactly what gets checked and kept.
    m_strTextFilePath = m_strTextFilePath.trimmed();
    UpdateData(false);
    // An empty path, a directory or a missing file all fail this check.
    if (!m_strTextFilePath.isEmpty() && QFileInfo(m_strTextFilePath).isFile()) {
        CtvkFramePage::OnNext();
        return;
    }
    // On failure the student sees message 151, and the focus returns to the path field.
    TvkMessage(this, 151, QMessageBox::Information);
    m_pEditPath->setFocus();
}
