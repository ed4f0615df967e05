#pragma once

#include "wizard/tvkFramePage.h"

#include <functional>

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

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;

    // The path the page starts with when it is first shown (the student's last text file);
    // the file dialog opens in the folder of the path in the field.
    std::function<QString()> m_fnStartPath;
    // The folder and file the file dialog starts with: those of the path in the field, else
    // the program's "text" folder and string 153.
    QString DialogFolder() const;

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
