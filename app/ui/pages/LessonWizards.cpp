/*
 * Builds the lesson and text-file wizards on one frame sheet. Each factory creates a
 * CLessonWizard, adds its pages in sheet order through AddLessonPages and AddTextFilePages, and
 * returns it to be run with DoModal. The pages are kept as raw pointers and work on the record
 * passed in. The result getters read those pages afterwards and fall back to fixed defaults for
 * pages a wizard lacks. The text-file pages get their starting file and set through callbacks that
 * call TextFileStartOf, which reads the per-student QSettings entries that RememberTextFile
 * writes.
 */
#include "app/ui/pages/LessonWizards.h"

#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PropPageSelectKeyboard.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonType.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageSelectTextFile.h"
#include "app/ui/pages/PropPageSetLessonLimits.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "resources/tastino/TastinoImages.h"
#include "wizard/tvkFrameSheet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {
// Sheet caption ids: the single-page lesson wizard uses kCaptionTastino, every other wizard uses
// kCaptionProgramName.
constexpr unsigned kCaptionProgramName = 57344;
constexpr unsigned kCaptionTastino = 128;

const QImage* Picture(const char* pszFile)
{
    return TvkHeaderPicture(QString::fromLatin1(pszFile));
}
QString Topic(const char* pszTopic)
{
    return QString::fromLatin1(pszTopic);
}
} // namespace

// The record is null only for CreateFileOpenText, so any code that dereferences m_pRecord must
// stay out of that wizard.
CLessonWizard::CLessonWizard(unsigned nCaptionId, CDataUserInfo* pRecord)
    : m_pSheet(std::make_unique<CtvkFrameSheet>(QStringLiteral("ttwizStart"), nCaptionId))
    , m_pRecord(pRecord)
{
    m_pSheet->SetWizardMode(true);
    // The edited record is also the student whose text-file start is shown. CreateFileOpenText has
    // no record and sets m_pStudent itself.
    m_pStudent = m_pRecord;
    if (m_pRecord)
        m_pRecord->m_bTextFileLesson = 0;
}

CLessonWizard::~CLessonWizard() = default;

// Every page here dereferences m_pRecord, so only factories that pass a record call this. The
// order of the AddPage calls is the order the sheet shows the pages in.
void CLessonWizard::AddLessonPages(int nMode, const std::vector<CDataConfigSet>& arrSets)
{
    m_pLessonType = new CPropPageSelectLessonType(*m_pRecord, nMode, Picture("Selection.jpg"), 186,
                                                  Topic("help_main.chm::/lessons.html#LessonType"));
    m_pLessonTypeNew = new CPropPageSelectLessonTypeNew(*m_pRecord, arrSets, Picture("Selection.jpg"), 187,
                                                        Topic("help_main.chm::/lessons.html#LessonTypeNew"));
    m_pSelectLesson = new CPropPageSelectLesson(*m_pRecord, Picture("Selection.jpg"), 188,
                                                Topic("help_main.chm::/lessons.html#SelectLesson"));
    m_pSheet->AddPage(m_pLessonType);
    m_pSheet->AddPage(m_pLessonTypeNew);
    m_pSheet->AddPage(m_pSelectLesson);
    AddTextFilePages(arrSets);
}

void CLessonWizard::AddTextFilePages(const std::vector<CDataConfigSet>& arrSets)
{
    m_pTextFile = new CPropPageSelectTextFile(Picture("File.jpg"), 183,
                                              Topic("help_main.chm::/textfile.html#SelectTextFile"));
    m_pKeyboard = new CPropPageSelectKeyboard(arrSets, Picture("IO.jpg"), 180,
                                              Topic("help_main.chm::/textfile.html#SelectKeyboard"));
    m_pLimits = new CPropPageSetLessonLimits(Picture("Graph.jpg"), 181,
                                             Topic("help_main.chm::/textfile.html#SetLessonLimits"));
    // The pages start where the student left off: asked when they are first shown, after a
    // log-in on the pages before them.
    const CDataUserInfo* const* ppStudent = &m_pStudent;
    // Both captures are addresses, read when the page first asks. A student set after construction
    // is therefore seen, but the sets and this wizard must still exist when the pages show.
    const std::vector<CDataConfigSet>* pSets = &arrSets;
    m_pTextFile->m_fnStartPath = [ppStudent, pSets] {
        // With no student, the page gets an empty path and keeps its usual start.
        return *ppStudent ? TextFileStartOf(**ppStudent, *pSets).m_strPath : QString();
    };
    m_pKeyboard->m_fnStartSet = [ppStudent, pSets] {
        return *ppStudent ? TextFileStartOf(**ppStudent, *pSets).m_strSetName : std::string();
    };
    m_pSheet->AddPage(m_pTextFile);
    m_pSheet->AddPage(m_pKeyboard);
    m_pSheet->AddPage(m_pLimits);
}

std::unique_ptr<CLessonWizard> CLessonWizard::CreateWizardStart(CDataUserInfo& record,
                                                                std::vector<CDataUserInfo>& arrHeads,
                                                                const std::vector<CDataConfigSet>& arrSets,
                                                                CDataStore* pStore)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<CLessonWizard> pWizard(new CLessonWizard(kCaptionProgramName, &record));
    pWizard->m_pUserLogin = new CPropPageUserLogin(record, arrHeads, Picture("Personal.jpg"), 184,
                                                   Topic("help_main.chm::/users.html#UserLogin"));
    pWizard->m_pUserLoginNew = new CPropPageUserLoginNew(record, arrHeads, Picture("Pupil.jpg"), 185,
                                                         Topic("help_main.chm::/users.html#UserLoginNew"));
    // SetStore is called only when a store is given; otherwise the log-in pages keep their own
    // default.
    if (pStore) {
        pWizard->m_pUserLogin->SetStore(*pStore);
        pWizard->m_pUserLoginNew->SetStore(*pStore);
    }
    pWizard->m_pSheet->AddPage(pWizard->m_pUserLogin);
    pWizard->m_pSheet->AddPage(pWizard->m_pUserLoginNew);
    // The log-in pages come before the lesson pages, so they can fill the record before those
    // pages use it.
    pWizard->AddLessonPages(kLessonTypeModeStart, arrSets);
    return pWizard;
}

std::unique_ptr<CLessonWizard> CLessonWizard::CreateWizardLessonChange(CDataUserInfo& record,
                                                                       const std::vector<CDataConfigSet>& arrSets)
{
    std::unique_ptr<CLessonWizard> pWizard(new CLessonWizard(kCaptionProgramName, &record));
    pWizard->AddLessonPages(kLessonTypeModeChange, arrSets);
    return pWizard;
}

std::unique_ptr<CLessonWizard> CLessonWizard::CreateWizardLesson(CDataUserInfo& record)
{
    // A negative or out-of-range index leaves m_dataLessons as it was. For example, index 2 with
    // two series copies nothing.
    const int32_t nSeries = record.m_nSelectedDataLessonsIndex;
    if (nSeries >= 0 && nSeries < static_cast<int32_t>(record.m_arrDataLessons.size()))
        record.m_dataLessons = record.m_arrDataLessons[static_cast<size_t>(nSeries)];
    std::unique_ptr<CLessonWizard> pWizard(new CLessonWizard(kCaptionTastino, &record));
    pWizard->m_pSelectLesson = new CPropPageSelectLesson(record, Picture("Selection.jpg"), 188,
                                                         Topic("help_main.chm::/lessons.html#SelectLesson"));
    pWizard->m_pSheet->AddPage(pWizard->m_pSelectLesson);
    return pWizard;
}

std::unique_ptr<CLessonWizard> CLessonWizard::CreateFileOpenText(const std::vector<CDataConfigSet>& arrSets,
                                                                 const CDataUserInfo* pStudent)
{
    // With no record, SelectedLesson reads 0, and the text-file pages take their start only from
    // pStudent.
    std::unique_ptr<CLessonWizard> pWizard(new CLessonWizard(kCaptionProgramName, nullptr));
    pWizard->m_pStudent = pStudent;
    pWizard->AddTextFilePages(arrSets);
    return pWizard;
}

int CLessonWizard::DoModal()
{
    return m_pSheet->DoModal();
}

// Without a lesson-type page the choice is inferred. CreateFileOpenText has text-file pages, so it
// reads as kChoiceTextFile; CreateWizardLesson reads as kChoiceExistingSeries.
int CLessonWizard::LessonTypeChoice() const
{
    if (m_pLessonType)
        return m_pLessonType->GetChoice();
    return m_pTextFile ? kChoiceTextFile : kChoiceExistingSeries;
}

bool CLessonWizard::IsTextFile() const
{
    // The sheet's active page after DoModal is the page it ended on. If the user went back from a
    // text-file page and finished on the lesson page, this returns false. A null page also gives
    // false.
    const CtvkFramePage* pLast = m_pSheet->GetActivePage();
    return pLast && (pLast == m_pLimits || pLast == m_pKeyboard || pLast == m_pTextFile);
}

bool CLessonWizard::ApplyLessonChoiceTo(CDataUserInfo& record) const
{
    // The lesson and file-open wizards have neither page and take ApplyLessonIndex. The start
    // wizard and the change wizard go through ApplyLessonChoice.
    if (!m_pLessonType && !m_pUserLogin)
        return ApplyLessonIndex(record, SelectedLesson());
    return ApplyLessonChoice(record, SelectedLesson());
}

bool CLessonWizard::DeletedStudent(const std::string& strFileName) const
{
    // A wizard without the user-data page, or an empty file name, never counts as deleted.
    if (!m_pUserLoginNew || strFileName.empty())
        return false;
    const std::vector<std::string>& arrDeleted = m_pUserLoginNew->m_arrDeletedFiles;
    return std::find(arrDeleted.begin(), arrDeleted.end(), strFileName) != arrDeleted.end();
}

int CLessonWizard::SelectedLesson() const
{
    return m_pRecord ? m_pRecord->m_dataLessons.m_nSelectedLessonIndex : 0;
}

QString CLessonWizard::TextFilePath() const
{
    return m_pTextFile ? m_pTextFile->GetTextFilePath() : QString();
}

std::string CLessonWizard::KeyboardSetName() const
{
    return m_pKeyboard ? m_pKeyboard->GetKeyboardSetName() : std::string();
}

int CLessonWizard::SpeedLimit() const
{
    // These defaults apply when the wizard has no limits page. The error limit stays text with a
    // decimal comma, as the page holds it.
    return m_pLimits ? m_pLimits->m_nSpeedLimit : 120;
}

int CLessonWizard::MinuteLimit() const
{
    return m_pLimits ? m_pLimits->m_nMinuteLimit : 5;
}

QString CLessonWizard::ErrorLimitText() const
{
    return m_pLimits ? m_pLimits->m_strErrorLimit : QStringLiteral("0,8");
}

namespace {
// The settings key of a student's last text file: the record's file, which names the student.
QString TextFileKey(const CDataUserInfo& student)
{
    // The key is "TextFiles/" plus the first 16 hex digits of the SHA-1 of the record's file name.
    // Its length is fixed whatever the file name holds, so slashes in the name cannot create extra
    // QSettings groups.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(student.m_strFileName), QCryptographicHash::Sha1);
    return QStringLiteral("TextFiles/") + QString::fromLatin1(hash.toHex().left(16));
}
} // namespace

STextFileStart TextFileStartOf(const CDataUserInfo& student, const std::vector<CDataConfigSet>& arrSets)
{
    STextFileStart start;
    std::string strRemembered;
    // A record without a file name has no key. The path stays empty and the remembered set is
    // empty, but TextFileStartSet still picks a set.
    if (!student.m_strFileName.empty()) {
        // These organization and application names must match RememberTextFile, or the entries
        // written there are not found here.
        QSettings settings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
        const QString key = TextFileKey(student);
        const QString path = settings.value(key + QStringLiteral("/path")).toString();
        // A file that is gone still names its folder: the field shows it, Next asks again.
        if (!path.isEmpty() && QFileInfo(path).dir().exists())
            start.m_strPath = path;
        // The set is read even when the path was dropped because its folder is gone.
        strRemembered = settings.value(key + QStringLiteral("/set")).toByteArray().toStdString();
    }
    start.m_strSetName = TextFileStartSet(student, strRemembered, arrSets);
    return start;
}

void RememberTextFile(const CDataUserInfo& student, const QString& strPath, const std::string& strSetName)
{
    // Without a file name nothing is stored, which matches TextFileStartOf reading nothing for
    // such a record.
    if (student.m_strFileName.empty())
        return;
    QSettings settings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
    const QString key = TextFileKey(student);
    settings.setValue(key + QStringLiteral("/path"), strPath);
    // Stored as bytes, so the 8-bit set name comes back unchanged through toByteArray in
    // TextFileStartOf.
    settings.setValue(key + QStringLiteral("/set"), QByteArray::fromStdString(strSetName));
}
