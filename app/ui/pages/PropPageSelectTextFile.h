#pragma once

#include "wizard/tvkFramePage.h"

class QFileDialog;
class QLineEdit;
class QToolButton;

// The text file the student wants to type. Next goes on only when the file exists.
class CPropPageSelectTextFile : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSelectTextFile(const QImage* pHeaderPicture, unsigned nTitleId, const QString& strHelpTopic,
                            QWidget* pParent = nullptr);

    bool UpdateData(bool bSave = true) override;
    void OnNext() override;

    // The chosen file (file system path), trimmed by Next.
    QString GetTextFilePath() const { return m_strTextFilePath; }
    QString m_strTextFilePath;

    QLineEdit* m_pEditPath = nullptr;      // 1033
    QToolButton* m_pButtonChoose = nullptr; // 1036

    // The name of the file-open dialog in the modal host (tests answer it by setting the
    // dialog's selected file and accepting).
    static constexpr const char* kFileDialogName = "CPropPageSelectTextFile::FileOpen";
    // The filters of string 154 in the form the Qt file dialog takes.
    static QStringList FileDialogFilters(const QString& strWindowsFilter);

private:
    void OnChooseFile();
};
