#pragma once

#include "classroom/ClassTable.h"

#include <QAbstractTableModel>
#include <QMainWindow>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QTimer;

// The rows of the class table: all rows read, the ones the search shows, in the chosen order.
class CClassTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<SClassRow> rows);
    void SetSearch(const QString& strSearch);
    const SClassRow& Row(int nRow) const { return m_arrAll[m_arrVisible[static_cast<size_t>(nRow)]]; }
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

    // Chooses the export file; empty when cancelled (tests replace it).
    std::function<QString(QWidget*, const QString&)> m_fnChoosePath;

    CClassTableModel* m_pModel = nullptr;
    QTableView* m_pTable = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;

private:
    void PollLoading();
    void Finish(std::vector<SClassRow> rows);

    CDataStore& m_store;
    std::string m_strFolder;
    std::future<std::vector<SClassRow>> m_loading;
    std::atomic<int> m_nDone{0};
    std::atomic<int> m_nTotal{0};
    QTimer* m_pPoll = nullptr;
};

// Starts the overview program: strings, look, teacher password, window.
int RunKlasse(int argc, char** argv);
