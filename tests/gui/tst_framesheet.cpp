/*
 * Drives the wizard frame sheet and its pages through Qt Test. Most tests build a sheet from
 * CTestPage pages, set wizard or tabbed mode, call Prepare and show, then click buttons, press
 * keys or change tabs. They check the active index, button visibility and texts, the dialog
 * result, stored geometry and the help window. initTestCase redirects QSettings and the program
 * folder into one temporary directory, so positions saved and help pages written there carry from
 * one test to the next in run order. Tests that expect messages or modal runs install a
 * CRecordingModalHost with SetModalHost and reset it to null before returning.
 */
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "common/ui/ScreenFit.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/StaticColor.h"
#include "wizard/TvkHelp.h"
#include "wizard/tvkAboutDlg.h"
#include "wizard/tvkFramePage.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"
#include "resources/tastino/TastinoImages.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A page with one line edit; it may jump to another page on Next.
class CTestPage : public CtvkFramePage
{
public:
    // Every test page passes the same header picture, number and help topic to the base, so title,
    // picture and help lookups match on every page. An nJumpTo of -1 means a plain Next.
    CTestPage(const QString& strName, int nJumpTo = -1, bool bFinalStep = false)
        : CtvkFramePage(strName, TvkHeaderPicture(QStringLiteral("Personal.jpg")), 184, QStringLiteral("help_main.chm::/users.html#UserLogin"))
        , m_nJumpTo(nJumpTo)
    {
        // Set on the base before any Prepare; finalStepFlag shows that a page so marked gets the
        // last-step Next text even when it is not the last page.
        m_bFinalStep = bFinalStep;
        // Edit and layout are parented to Body(), and the edit is the widget the keyboard tests
        // type into and send keys to.
        m_pEdit = new QLineEdit(Body());
        auto* pLayout = new QVBoxLayout(Body());
        pLayout->addWidget(m_pEdit);
    }
    // Counts calls, then in wizard mode with a target jumps straight there with SetActivePage
    // instead of the base step. backRetracesTheVisitedPages uses this to go from B (index 1) to D
    // (index 3), which leaves the visit history at 0, 1, 3.
    void OnNext() override
    {
        ++m_nNextCalls;
        if (m_nJumpTo >= 0 && GetSheet()->IsWizardMode())
            GetSheet()->SetActivePage(m_nJumpTo);
        else
            CtvkFramePage::OnNext();
    }
    // The edit holds a number that must lie in 20..240 (an empty edit is not checked).
    bool UpdateData(bool bSave) override
    {
        // Counted on every call, whether loading or saving.
        ++m_nTransfers;
        // A load has nothing to check, and an empty edit passes, so pages the test never typed
        // into never block a page change.
        if (!bSave || m_pEdit->text().isEmpty())
            return true;
        // toInt yields 0 for text that is not a number, which lies below 20 and fails. With 19 or
        // 241 the data-driven test sees the sheet keep the page and raise a message.
        return DDV_MinMaxInt(m_pEdit->text().toInt(), 20, 240, m_pEdit);
    }
    // Counts each time the sheet asks whether the page may be left, then returns the base's
    // answer, which decides whether a tab change goes through; one tab change must give exactly
    // one call.
    bool OnKillActive() override
    {
        ++m_nKillActiveCalls;
        return CtvkFramePage::OnKillActive();
    }
    // Public so tests can type into the edit and read the counters without casts.
    QLineEdit* m_pEdit = nullptr;
    int m_nJumpTo = -1;
    int m_nNextCalls = 0;
    int m_nTransfers = 0;
    int m_nKillActiveCalls = 0;
};

// Builds a four-page sheet A, B, C, D; only B (index 1) can get a jump target. The sheet is
// destroyed at the end of the SWizard's scope, which lets tests close one and open another with
// the same name.
struct SWizard
{
    // Every SWizard uses the same name, so the position one saves is the one the next restores
    // (windowPositionIsKept, restoredPositionStaysOnTheScreen).
    CtvkFrameSheet sheet{QStringLiteral("ttwizTest"), 128};
    // Typed pointers beside the sheet, so tests reach CTestPage counters and edits without casting
    // GetActivePage.
    QList<CTestPage*> pages;
    explicit SWizard(bool bWizard, int nJumpFromB = -1)
    {
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            pages.append(new CTestPage(QString::fromLatin1(names[i]), i == 1 ? nJumpFromB : -1));
            sheet.AddPage(pages.last());
        }
        // The mode is set before Prepare, and show comes last, the same order every test here
        // keeps.
        sheet.SetWizardMode(bWizard);
        sheet.Prepare();
        sheet.show();
    }
    // Base-class view of the active page, enough for button checks.
    CtvkFramePage* active() const { return sheet.GetActivePage(); }
};

} // namespace

class TestFrameSheet : public QObject
{
    Q_OBJECT
private:
    // Root for settings, program folder and help pages. It lives for the whole run, so every test
    // sees the same stored positions and files.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // User-scope native settings go into the temporary directory, so positions saved by the
        // sheets never touch real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        // The help folder must exist before tests write users.html and other pages into it.
        QDir(m_dir.path()).mkpath(QStringLiteral("program/help"));
        // Program file paths now resolve under the temporary folder; the copied images let the
        // header picture load, which wizardButtons checks through a non-null pixmap.
        SetProgramFolder(m_dir.filePath(QStringLiteral("program")).toStdString());
        CopyProgramImages(m_dir.filePath(QStringLiteral("program")));
    }
    // Clears the program folder so nothing points into the temporary directory once it is deleted.
    void cleanupTestCase() { SetProgramFolder(std::string()); }

    // The first page shows only Next, Cancel and Help. Next leads to B, which shows Back. Back
    // returns to A, whose Back stays hidden. On the last page Next carries the last-step text, and
    // clicking it accepts and hides the sheet.
    void wizardButtons()
    {
        SWizard w(true);
        CtvkFramePage* a = w.pages[0];
        QCOMPARE(w.sheet.GetActiveIndex(), 0);
        QVERIFY(a->BackButton()->isHidden());
        QVERIFY(a->OkButton()->isHidden());
        QVERIFY(!a->NextButton()->isHidden());
        QCOMPARE(a->NextButton()->text(), QStringLiteral("&Weiter"));
        QCOMPARE(a->CancelButton()->text(), QStringLiteral("&Assistent beenden"));
        QCOMPARE(a->HelpButton()->text(), QStringLiteral("&Hilfe"));
        QCOMPARE(a->TitleLabel()->text(), QStringLiteral("\n   Anmeldeangaben"));
        QCOMPARE(w.sheet.windowTitle(), QStringLiteral("Tastino"));
        QVERIFY(!a->PictureLabel()->pixmap().isNull());
        SaveScreenshot(&w.sheet, QStringLiteral("wizard_first_page"));

        QTest::mouseClick(a->NextButton(), Qt::LeftButton);
        CtvkFramePage* b = w.active();
        QCOMPARE(w.sheet.GetActiveIndex(), 1);
        QVERIFY(!b->BackButton()->isHidden());
        QCOMPARE(b->BackButton()->text(), QStringLiteral("&Zurück"));

        // Back to A: A still has no Back button, its visibility was settled once.
        QTest::mouseClick(b->BackButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.GetActiveIndex(), 0);
        QVERIFY(a->BackButton()->isHidden());

        // Jumps straight to index 3, skipping B and C.
        w.sheet.SetActivePage(3);
        CtvkFramePage* d = w.active();
        QCOMPARE(d->NextButton()->text(), QStringLiteral("&Nächste Ebene"));
        SaveScreenshot(&w.sheet, QStringLiteral("wizard_last_page"));
        // The result stays Rejected until the last page's Next is clicked.
        QCOMPARE(w.sheet.result(), int(QDialog::Rejected));
        QTest::mouseClick(d->NextButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.result(), int(QDialog::Accepted));
        QVERIFY(!w.sheet.isVisible());
    }

    // Growing from 600x450 to 900x700 must keep Cancel's gaps to the right and bottom edges, keep
    // Help at the same left x and bottom gap, and keep the picture and title flush at the top
    // right.
    void enlargingKeepsTheButtonsAtTheBottom()
    {
        SWizard w(true);
        CtvkFramePage* a = w.pages[0];
        w.sheet.resize(600, 450);
        // Lets the layout apply the resize before geometries are read; without it the old
        // positions would be measured.
        QCoreApplication::processEvents();
        const int nRightGap = a->width() - a->CancelButton()->geometry().right();
        const int nBottomGap = a->height() - a->CancelButton()->geometry().bottom();
        const int nHelpLeft = a->HelpButton()->geometry().left();
        w.sheet.resize(900, 700);
        QCoreApplication::processEvents();
        QCOMPARE(a->width() - a->CancelButton()->geometry().right(), nRightGap);
        QCOMPARE(a->height() - a->CancelButton()->geometry().bottom(), nBottomGap);
        QCOMPARE(a->height() - a->HelpButton()->geometry().bottom(), nBottomGap);
        QCOMPARE(a->HelpButton()->geometry().left(), nHelpLeft);
        // For a rect starting at x 0, right() is width minus one, so this equality means the
        // picture touches the page's right edge.
        QCOMPARE(a->PictureLabel()->geometry().right(), a->width() - 1);
        // The title ends one pixel before the picture starts: adjacent, with no gap or overlap.
        QCOMPARE(a->TitleLabel()->geometry().right() + 1, a->PictureLabel()->geometry().left());
    }

    // A is first of two but marked final, so its Next already shows the last-step text after
    // Prepare, without show.
    void finalStepFlag()
    {
        CtvkFrameSheet sheet(QStringLiteral("ttwizTest"), 128);
        auto* a = new CTestPage(QStringLiteral("A"), -1, true);
        sheet.AddPage(a);
        sheet.AddPage(new CTestPage(QStringLiteral("B")));
        sheet.SetWizardMode(true);
        sheet.Prepare();
        QCOMPARE(a->NextButton()->text(), QStringLiteral("&Nächste Ebene"));
    }

    // B jumps from 1 to 3, so history is 0, 1, 3. Back from D pops to B, not C, then to A, leaving
    // the history at {0}.
    void backRetracesTheVisitedPages()
    {
        SWizard w(true, 3); // B jumps straight to D
        QTest::mouseClick(w.pages[0]->NextButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.GetActiveIndex(), 1);
        QTest::mouseClick(w.pages[1]->NextButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.GetActiveIndex(), 3);
        QCOMPARE(w.sheet.VisitHistory(), (QList<int>{0, 1, 3}));
        QTest::mouseClick(w.pages[3]->BackButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.GetActiveIndex(), 1);
        QTest::mouseClick(w.pages[1]->BackButton(), Qt::LeftButton);
        QCOMPARE(w.sheet.GetActiveIndex(), 0);
        QCOMPARE(w.sheet.VisitHistory(), (QList<int>{0}));
    }

    // An empty history pops to -1. Pushing 2 right after 2 stores it once. Pop removes the top and
    // returns the entry below it, as the Back steps above show, so a one-entry history yields -1
    // and ends empty.
    void popVisitedOnShortHistories()
    {
        CtvkFrameSheet sheet(QStringLiteral("x"), 128);
        QCOMPARE(sheet.popVisited(), -1);
        sheet.pushVisited(2);
        sheet.pushVisited(2);
        QCOMPARE(sheet.VisitHistory().size(), 1);
        QCOMPARE(sheet.popVisited(), -1);
        QVERIFY(sheet.VisitHistory().isEmpty());
    }

    // Return and Enter on a focused edit act as Next: A's counter reaches 1, and the index moves
    // 0, 1, 2. Escape cancels, hiding the sheet with Rejected.
    void enterIsNextAndEscapeIsCancel()
    {
        SWizard w(true);
        w.pages[0]->m_pEdit->setFocus();
        QTest::keyClick(w.pages[0]->m_pEdit, Qt::Key_Return);
        QCOMPARE(w.pages[0]->m_nNextCalls, 1);
        QCOMPARE(w.sheet.GetActiveIndex(), 1);
        QTest::keyClick(w.pages[1]->m_pEdit, Qt::Key_Enter);
        QCOMPARE(w.sheet.GetActiveIndex(), 2);
        QVERIFY(w.sheet.isVisible());
        QTest::keyClick(w.pages[2]->m_pEdit, Qt::Key_Escape);
        QVERIFY(!w.sheet.isVisible());
        QCOMPARE(w.sheet.result(), int(QDialog::Rejected));
    }

    // Without wizard mode the pages sit in a QTabWidget. Next and Back are hidden, OK is shown,
    // and Cancel reads as back. Tab 2 makes C active and initialized while the skipped B stays
    // uninitialized. Return then acts as OK and accepts.
    void tabbedSheet()
    {
        SWizard w(false);
        CtvkFramePage* a = w.pages[0];
        QVERIFY(a->NextButton()->isHidden());
        QVERIFY(a->BackButton()->isHidden());
        QVERIFY(!a->OkButton()->isHidden());
        QCOMPARE(a->OkButton()->text(), QStringLiteral("&OK"));
        QCOMPARE(a->CancelButton()->text(), QStringLiteral("&Zurück"));
        SaveScreenshot(&w.sheet, QStringLiteral("tabbed_sheet"));
        QTabWidget* pTabs = w.sheet.findChild<QTabWidget*>();
        QVERIFY(pTabs);
        QCOMPARE(pTabs->tabText(2), QStringLiteral("C"));
        pTabs->setCurrentIndex(2);
        QCOMPARE(w.sheet.GetActiveIndex(), 2);
        QVERIFY(w.pages[2]->IsInitialized());
        QVERIFY(!w.pages[1]->IsInitialized());
        QTest::keyClick(w.pages[2]->m_pEdit, Qt::Key_Return);
        QVERIFY(!w.sheet.isVisible());
        QCOMPARE(w.sheet.result(), int(QDialog::Accepted));
    }

    // A page told it is left for another tab; a value out of range keeps the student on it.
    void tabbedSheetRefusesAFailedTransfer_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("in range") << QStringLiteral("120") << true;
        QTest::newRow("lowest") << QStringLiteral("20") << true;
        QTest::newRow("below") << QStringLiteral("19") << false;
        QTest::newRow("above") << QStringLiteral("241") << false;
    }
    void tabbedSheetRefusesAFailedTransfer()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        // The host records the messages raised, so the test can check their id and text.
        CRecordingModalHost host;
        SetModalHost(&host);
        SWizard w(false);
        QTabWidget* pTabs = w.sheet.findChild<QTabWidget*>();
        CTestPage* a = w.pages[0];
        a->m_pEdit->setText(value);
        // One tab change asks A once. With 19 or 241 the transfer fails, and both the sheet and
        // the tab widget stay on index 0; 20 and 120 move both to 1.
        pTabs->setCurrentIndex(1);
        QCOMPARE(a->m_nKillActiveCalls, 1);
        QCOMPARE(w.sheet.GetActiveIndex(), accepted ? 1 : 0);
        QCOMPARE(pTabs->currentIndex(), accepted ? 1 : 0);
        // A message is expected exactly when the value was refused.
        QCOMPARE(host.HasMessage(61715), !accepted);
        if (!accepted) {
            QCOMPARE(host.m_arrMessages[0].m_strText,
                     QStringLiteral("Geben Sie eine ganze Zahl zwischen 20 und 240 ein."));
            // B is still uninitialized because the change to it was refused.
            QVERIFY(!w.pages[1]->IsInitialized());
            // OK is refused too; a value in range lets the student go.
            a->OkButton()->click();
            QVERIFY(w.sheet.isVisible());
            a->m_pEdit->setText(QStringLiteral("240"));
            pTabs->setCurrentIndex(1);
            QCOMPARE(w.sheet.GetActiveIndex(), 1);
        }
        // Leaving the second page asks it too; OK on it ends the sheet.
        pTabs->setCurrentIndex(0);
        // Exactly one kill-active call on B for the one change away from it.
        QCOMPARE(w.pages[1]->m_nKillActiveCalls, 1);
        a->OkButton()->click();
        QVERIFY(!w.sheet.isVisible());
        QCOMPARE(w.sheet.result(), int(QDialog::Accepted));
        // Resets the global host before the local one is destroyed on return.
        SetModalHost(nullptr);
    }

    // Closing with Cancel must store the geometry under Settings/ttwizTest; a new SWizard of the
    // same name restores its size.
    void windowPositionIsKept()
    {
        QRect geometry;
        {
            SWizard w(true);
            w.sheet.setGeometry(40, 50, 700, 520);
            geometry = w.sheet.geometry();
            QTest::mouseClick(w.pages[0]->CancelButton(), Qt::LeftButton);
        }
        // Read with the organization and application names the sheet stores under, inside the
        // redirected settings folder.
        QSettings settings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
        QVERIFY(!settings.value(QStringLiteral("Settings/ttwizTest")).toByteArray().isEmpty());
        SWizard again(true);
        // Only the size is compared, because the position is centred again on opening, as the next
        // test shows.
        QCOMPARE(again.sheet.size(), geometry.size());
    }

    // Sheets open centred on the program's main window: a sheet without a parent (the menu's
    // wizards, the settings), one with the frame as parent (the result sheet), also when its
    // last position was stored at the screen's corner; the stored size stays.
    void sheetsOpenCentredOnTheMainWindow()
    {
        QMainWindow main;
        main.setGeometry(60, 50, 640, 480); // inside the 800 x 600 screen of the tests
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Largest axis distance between the two frame centres; up to 20 pixels is accepted. For
        // main at 60,50 with 640x480 the target centre is about 380,290.
        auto centreGap = [&](const QWidget& sheet) {
            const QPoint gap = sheet.frameGeometry().center() - main.frameGeometry().center();
            return std::max(std::abs(gap.x()), std::abs(gap.y()));
        };
        QSize stored;
        {
            SWizard w(true);
            QVERIFY2(centreGap(w.sheet) <= 20, qPrintable(QStringLiteral("%1,%2 %3x%4 main %5,%6").arg(w.sheet.frameGeometry().x()).arg(w.sheet.frameGeometry().y()).arg(w.sheet.frameGeometry().width()).arg(w.sheet.frameGeometry().height()).arg(main.frameGeometry().x()).arg(main.frameGeometry().y())));
            // A corner position is stored at once by SaveWindowPosition, before the scope ends.
            w.sheet.setGeometry(0, 0, 600, 470);
            stored = w.sheet.size();
            w.sheet.SaveWindowPosition();
            w.sheet.hide();
        }
        {
            // The stored 600x470 size comes back, but the corner position does not; the sheet is
            // centred again.
            SWizard again(true);
            QCOMPARE(again.sheet.size(), stored);
            QVERIFY2(centreGap(again.sheet) <= 20, qPrintable(QStringLiteral("%1,%2").arg(again.sheet.x()).arg(again.sheet.y())));
        }
        // After main moves, a sheet parented to it is centred on the new place, and MainWindowFor
        // resolves to main.
        main.move(100, 80);
        CtvkFrameSheet child(QStringLiteral("ttwizChildTest"), 128, &main);
        child.AddPage(new CTestPage(QStringLiteral("A")));
        child.Prepare();
        child.show();
        QVERIFY(centreGap(child) <= 20);
        QCOMPARE(MainWindowFor(&child), static_cast<QWidget*>(&main));
    }

    // A position stored on a larger screen (or at another scale) comes back inside this
    // screen's available area, and the buttons with it.
    void restoredPositionStaysOnTheScreen_data()
    {
        // Each row stores a rectangle that cannot fit or lies off the screen.
        QTest::addColumn<QRect>("stored");
        QTest::newRow("larger than the screen") << QRect(200, 150, 1800, 1360);
        QTest::newRow("below and right of the screen") << QRect(5000, 4000, 500, 400);
        QTest::newRow("above and left of the screen") << QRect(-900, -700, 500, 400);
    }
    void restoredPositionStaysOnTheScreen()
    {
        QFETCH(QRect, stored);
        {
            SWizard w(true);
            // The minimum size is cleared so the stored rectangle is saved exactly as given.
            w.sheet.setMinimumSize(0, 0);
            w.sheet.setGeometry(stored);
            w.sheet.SaveWindowPosition();
            w.sheet.hide();
        }
        SWizard again(true);
        // The restored frame, title bar included, must lie inside the available area.
        const QRect area = again.sheet.screen()->availableGeometry();
        QVERIFY2(area.contains(again.sheet.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(again.sheet.frameGeometry().x())
                                .arg(again.sheet.frameGeometry().y())
                                .arg(again.sheet.frameGeometry().width())
                                .arg(again.sheet.frameGeometry().height())));
        // Both ends of the button row must be on screen; positions are compared in global
        // coordinates via mapToGlobal.
        for (QWidget* pButton : {static_cast<QWidget*>(again.pages[0]->NextButton()),
                                 static_cast<QWidget*>(again.pages[0]->CancelButton())}) {
            const QRect onScreen(pButton->mapToGlobal(QPoint(0, 0)), pButton->size());
            QVERIFY(area.contains(onScreen));
        }
    }

    // Writes users.html so F1 opens the help window instead of a message. Then it places the sheet
    // 100 pixels from the bottom-right corner; the help window must still fit the available area.
    void helpWindowOpensInsideTheScreen()
    {
        QFile page(m_dir.filePath(QStringLiteral("program/help/users.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>x</p></body></html>");
        page.close();
        SWizard w(true);
        w.sheet.move(w.sheet.screen()->availableGeometry().bottomRight() - QPoint(100, 100));
        QTest::keyClick(w.pages[0]->m_pEdit, Qt::Key_F1);
        QWidget* pHelp = TvkHelpWindow();
        QVERIFY(pHelp);
        QVERIFY(pHelp->screen()->availableGeometry().contains(pHelp->frameGeometry()));
        pHelp->close();
        // Removes the page, so helpOfAPage finds it missing and gets message 4010.
        QVERIFY(page.remove());
    }

    // The host's handler for ttwizStart sees page 0 active and initialized although the test never
    // calls Prepare, so DoModal sets the sheet up before handing it over. It returns the handler's
    // Accepted, and the host records the dialog name once.
    void modalRunGoesThroughTheHost()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        host.OnDialog(QStringLiteral("ttwizStart"), [](QDialog* pDialog) {
            auto* pSheet = static_cast<CtvkFrameSheet*>(pDialog);
            return pSheet->GetActiveIndex() == 0 && pSheet->GetPage(0)->IsInitialized() ? QDialog::Accepted
                                                                                         : QDialog::Rejected;
        });
        CtvkFrameSheet sheet(QStringLiteral("ttwizStart"), 128);
        sheet.AddPage(new CTestPage(QStringLiteral("A")));
        sheet.SetWizardMode(true);
        QCOMPARE(sheet.DoModal(), int(QDialog::Accepted));
        SetModalHost(nullptr);
        QCOMPARE(host.m_arrDialogs, QStringList{QStringLiteral("ttwizStart")});
    }

    void helpOfAPage()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        SWizard w(true);
        // Missing page: message 4010 with the path.
        QTest::mouseClick(w.pages[0]->HelpButton(), Qt::LeftButton);
        QCOMPARE(host.m_arrMessages.size(), 1);
        QCOMPARE(host.m_arrMessages[0].m_nId, 4010u);
        QCOMPARE(host.m_arrMessages[0].m_icon, QMessageBox::Critical);
        // The path is the help folder's users.html plus the topic's anchor, taken from
        // "help_main.chm::/users.html#UserLogin".
        const QString expectedPath =
            QString::fromStdString(GetProgramFilePath("help", "users.html")) + QStringLiteral("#UserLogin");
        QVERIFY2(host.m_arrMessages[0].m_strText.endsWith(QStringLiteral(":\n") + expectedPath),
                 qPrintable(host.m_arrMessages[0].m_strText));

        // Present page: the help window shows it, no message.
        QFile page(m_dir.filePath(QStringLiteral("program/help/users.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The named anchor UserLogin lets the browser's source carry that fragment.
        page.write("<html><body><h1>Benutzer</h1><p>x</p><h2><a name=\"UserLogin\">Anmelden</a></h2></body></html>");
        page.close();
        QTest::keyClick(w.pages[0]->m_pEdit, Qt::Key_F1);
        // Still one message: F1 on the present page adds none.
        QCOMPARE(host.m_arrMessages.size(), 1);
        QWidget* pHelp = TvkHelpWindow();
        QVERIFY(pHelp);
        auto* pBrowser = pHelp->findChild<QTextBrowser*>();
        QVERIFY(pBrowser);
        QCOMPARE(pBrowser->source().fileName(), QStringLiteral("users.html"));
        QCOMPARE(pBrowser->source().fragment(), QStringLiteral("UserLogin"));
        QVERIFY(pBrowser->toPlainText().contains(QStringLiteral("Anmelden")));
        SaveScreenshot(pHelp, QStringLiteral("help_window"));
        pHelp->close();
        SetModalHost(nullptr);
    }

    // Help opened from a modal dialog (F1, a page's help button, the pause dialog) must take
    // clicks: a window blocked by the dialog drops mouse and close events alike.
    void helpIsUsableWhileADialogIsOpen()
    {
        CRecordingModalHost host;
        SetModalHost(&host);
        // QVERIFY inside the lambda returns only from the lambda, so a failed open does not stop
        // the test at that point.
        const auto writePage = [this](const char* pszName, const QByteArray& body) {
            QFile page(m_dir.filePath(QStringLiteral("program/help/") + QLatin1String(pszName)));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html><body>" + body + "</body></html>");
        };
        writePage("dlgpauseinfo.html", "<h1>Pause</h1><p>Siehe <a href=\"typingtheory.html\">Grundlagen</a>.</p>");
        writePage("typingtheory.html", "<h1>Grundlagen</h1><p>Zur <a href=\"dlgpauseinfo.html\">Pause</a>.</p>");
        // Clicks the link through the window system, as the mouse does.
        const auto clickLink = [](QWidget* pHelp, const QString& strLink) {
            auto* pBrowser = pHelp->findChild<QTextBrowser*>();
            QTextCursor cursor = pBrowser->document()->find(strLink);
            // The cursor sits between the link text's second and third characters, so its rect
            // lies inside the link, not at its edge.
            cursor.setPosition(cursor.selectionStart() + 2);
            const QPoint pos = pBrowser->viewport()->mapTo(pHelp, pBrowser->cursorRect(cursor).center());
            QTest::mouseClick(pHelp->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
        };

        QDialog dialog;
        // Application modality blocks input to every other window, which the help window must
        // escape.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(TvkShowHelp(&dialog, QString::fromLatin1(kHelpPauseInfo)));
        // QPointer turns null when the help window is deleted, which lets the end of the test wait
        // for that.
        QPointer<QWidget> pHelp = TvkHelpWindow();
        QVERIFY(pHelp);
        QVERIFY(QTest::qWaitForWindowExposed(pHelp));
        auto* pBrowser = pHelp->findChild<QTextBrowser*>();
        clickLink(pHelp, QStringLiteral("Grundlagen"));
        // The link is followed through queued events, so the source is polled until it changes.
        QTRY_COMPARE(pBrowser->source().fileName(), QStringLiteral("typingtheory.html"));
        SaveScreenshot(pHelp, QStringLiteral("help_over_dialog"));

        // The dialog closes: the help stays open on its own.
        dialog.hide();
        QVERIFY(pHelp);
        QVERIFY(pHelp->isVisible());
        QVERIFY(pHelp->isWindow());

        // A dialog opened while the help is open does not block it either.
        QDialog second;
        second.setWindowModality(Qt::ApplicationModal);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // Waits until the help is visible with a window handle again before clicking through it.
        QTRY_VERIFY(pHelp && pHelp->isVisible() && pHelp->windowHandle());
        QVERIFY(QTest::qWaitForWindowExposed(pHelp));
        clickLink(pHelp, QStringLiteral("Pause"));
        QTRY_COMPARE(pBrowser->source().fileName(), QStringLiteral("dlgpauseinfo.html"));
        second.hide();
        QVERIFY(pHelp);
        pHelp->close();
        // Closing deletes the help window, and the test waits until the pointer reflects that.
        QTRY_VERIFY(!pHelp);
        // No step of the walk raised a message.
        QCOMPARE(host.m_arrMessages.size(), 0);
        SetModalHost(nullptr);
    }

    // A topic with ".." segments resolves to a file directly in the help folder, keeping only the
    // last name. The anchor after "#" is split off, and a topic without "#" has an empty anchor.
    void helpTopicsStayInTheHelpFolder()
    {
        const SHelpTopic t = ResolveHelpTopic(QStringLiteral("help_main.chm::/../../etc/passwd#x"));
        QCOMPARE(QFileInfo(t.m_strFile).fileName(), QStringLiteral("passwd"));
        QCOMPARE(QFileInfo(t.m_strFile).absolutePath(), QDir(m_dir.filePath(QStringLiteral("program/help"))).absolutePath());
        QCOMPARE(t.m_strAnchor, QStringLiteral("x"));
        QCOMPARE(ResolveHelpTopic(QStringLiteral("help_main.chm::/mainframe.html")).m_strAnchor, QString());
    }

    // An invalid QColor resets the text colour to the default read before any change.
    void staticColor()
    {
        CStaticColor label;
        const QColor defaultText = label.TextColor();
        label.SetTextColor(Qt::red);
        label.SetBkColor(Qt::blue);
        QCOMPARE(label.TextColor(), QColor(Qt::red));
        QCOMPARE(label.BkColor(), QColor(Qt::blue));
        label.SetTextColor(QColor());
        QCOMPARE(label.TextColor(), defaultText);
    }

    // The mail link is a mailto link to the second argument, and the web link contains the first;
    // the version label adds the build's version string.
    void aboutBox()
    {
        CtvkAboutDlg dlg(TvkString(165), TvkString(166));
        QCOMPARE(dlg.m_pProduct->text(), QStringLiteral("Tastino"));
        QCOMPARE(dlg.m_pVersion->text(), QStringLiteral("Version: ") + QStringLiteral(TASTINO_VERSION_STRING));
        QVERIFY(dlg.m_pNotice->text().contains(QStringLiteral("  tvk SOFTWARE")));
        QVERIFY(dlg.m_pMailLink->text().contains(QStringLiteral("mailto:") + TvkString(166)));
        QVERIFY(dlg.m_pWebLink->text().contains(TvkString(165)));
        QVERIFY(!dlg.m_pPicture->pixmap().isNull());
        dlg.show();
        SaveScreenshot(&dlg, QStringLiteral("about_box"));
    }
};

// Creates the application and runs the private slots in declaration order, which the shared
// settings and help folder depend on.
QTEST_MAIN(TestFrameSheet)
#include "tst_framesheet.moc"
