#pragma once

#include "classroom/ClassTable.h"

#include <QAbstractTableModel>
#include <QMainWindow>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QProgressBar;
class QTableView;
class QTimer;

// Message ids of the overview's merge of conflict files and its resolution of log-in names
// that more than one record carries.
inline constexpr unsigned kMsgMergeLeaseHeld = 4260;
inline constexpr unsigned kMsgMergeTakeOver = 4261;
inline constexpr unsigned kMsgMergeDone = 4262;
inline constexpr unsigned kMsgMergeFailed = 4263;

// The rows of the class table: all rows read, the ones the search shows, in the chosen order.
class CClassTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<SClassRow> rows);
    void SetSearch(const QString& strSearch);
    const SClassRow& Row(int nRow) const { return m_arrAll[m_arrVisible[static_cast<size_t>(nRow)]]; }
    const std::vector<SClassRow>& AllRows() const { return m_arrAll; }
    std::vector<SClassRow> VisibleRows() const;
    int AllCount() const { return static_cast<int>(m_arrAll.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;
    void sort(int nColumn, Qt::SortOrder order) override;

private:
    void Refilter();

    std::vector<SClassRow> m_arrAll;
    std::vector<size_t> m_arrVisible;
    std::string m_strSearch;
    int m_nSortColumn = kColName;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// The teacher's overview: the class table with search, refresh (F5), export, password change,
class CDataStore;

// help; a student opened by a double click or Enter.
class CClassOverviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    // strStudentsFolder: the folder "students" of the data folder (file system path); the class
    // is read, the export and the teacher's password written through the store.
    CClassOverviewWindow(CDataStore& store, const std::string& strStudentsFolder, QWidget* pParent = nullptr);
    ~CClassOverviewWindow() override;

    // Reads the class again (in the background; the progress bar shows how far).
    void Refresh();
    // Waits until a refresh has finished (tests, and before closing).
    void WaitForRefresh();
    bool IsLoading() const { return m_loading.valid(); }

    void OnExport();
    bool ExportTo(const QString& strPath);
    void OnChangePassword();
    void OpenStudent(int nRow);
    // Merges the conflict file of row nConflict of the conflict list into its record, under the
    // student's lease; true when it was merged.
    bool MergeConflict(int nConflict);
    // Shows the records that carry the log-in name of row nRow (the teacher can move one aside).
    void OpenSameName(int nRow);
    const std::vector<SConflictRow>& Conflicts() const { return m_arrConflicts; }

    // Chooses the export file; empty when cancelled (tests replace it).
    std::function<QString(QWidget*, const QString&)> m_fnChoosePath;

    CClassTableModel* m_pModel = nullptr;
    QTableView* m_pTable = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QGroupBox* m_pConflictBox = nullptr;   // shown while there are conflict files
    QTableWidget* m_pConflicts = nullptr;
    QPushButton* m_pMerge = nullptr;

private:
    struct SRead
    {
        std::vector<SClassRow> m_rows;
        std::vector<SConflictRow> m_conflicts;
    };
    void PollLoading();
    void Finish(SRead read);
    void ShowConflicts();
    void UpdateStatus();

    CDataStore& m_store;
    std::string m_strFolder;
    std::future<SRead> m_loading;
    std::vector<SConflictRow> m_arrConflicts;
    int m_nUnreadable = 0;
    std::atomic<int> m_nDone{0};
    std::atomic<int> m_nTotal{0};
    QTimer* m_pPoll = nullptr;
};

// Starts the overview program: strings, look, teacher password, window.
int RunKlasse(int argc, char** argv);
