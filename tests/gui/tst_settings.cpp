// The settings sheet: its five pages on a scratch copy, the tests of the sound and metronome
// sets, the enabling rules, the range check of the metronome speed, and the way from F8 and
// the settings buttons to a running lesson and the student's file.

#include "../shared/ViewTestFolder.h"
#include "app/ui/EditorSettings.h"
#include "app/ui/FrameTT.h"
#include "app/ui/PropPageLessonStart.h"
#include "app/ui/DlgInfo.h"
#include "app/ui/TastinoApp.h"
#include "app/ui/ViewEditorTT.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "data/DataUserInfo.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/SettingsSets.h"
#include "views/ui/ColorPicker.h"
#include "views/ui/PropPageEditorErrorMode.h"
#include "views/ui/PropPageEditorFontColor.h"
#include "views/ui/PropPageEditorMetronom.h"
#include "views/ui/PropPageEditorSound.h"
#include "views/ui/PropPageEditorWindows.h"
#include "views/ui/SettingsSheet.h"
#include "views/ui/StaticTextSample.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"
#include "TutorTestFixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include "wizard/StaticColor.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Tab indices of the settings sheet, counting up from zero in the order that pagesInTheirOrder
// checks the captions. They are passed both to Tabs()->setCurrentIndex and to GetPage, so they
// have to follow the sheet's own page order.
enum EPage
{
    // Only the first value is given; the others follow as 1 to 4, so kPageErrorMode is 4, the last
    // of the five pages.
    kPageWindows = 0,
    kPageFont,
    kPageSound,
    kPageMetronome,
    kPageErrorMode
};

// The player the pages use, counting what they ask of the application's sound player.
class CCountingPlayer : public CSettingsPlayer
{
public:
    using CSettingsPlayer::CSettingsPlayer;
    // Records the call before forwarding it to the base player, so the page still plays through
    // the real player. A test can then compare the recorded order, for example "SSSSECSSSSEC" for
    // one sound test of twelve ticks.
    void PlayStroke() override
    {
        m_strCalls += QLatin1Char('S');
        CSettingsPlayer::PlayStroke();
    }
    // Same pattern as PlayStroke: 'E' is appended, then the base error sound is played.
    void PlayError() override
    {
        m_strCalls += QLatin1Char('E');
        CSettingsPlayer::PlayError();
    }
    // 'C' stands for a correction, appended before the base player's call.
    void PlayCorrection() override
    {
        m_strCalls += QLatin1Char('C');
        CSettingsPlayer::PlayCorrection();
    }
    // 'M' is written once per metronome beat, so three test ticks give "MMM".
    void PlayMetronome() override
    {
        m_strCalls += QLatin1Char('M');
        CSettingsPlayer::PlayMetronome();
    }
    // One letter per request, in call order: S stroke, E error, C correction, M metronome. Tests
    // clear it before each run they want to compare.
    QString m_strCalls;
};

// A host that, while a test's message box is open, lets the page's timer tick n times.
class CTickingHost : public CRecordingModalHost
{
public:
    // Runs with the message id before the recording host answers. Since that answer comes back at
    // once, this hook is the only moment when the page is in its "message box open" state. init
    // resets it to nullptr, so a hook never leaks into the next slot.
    std::function<void(unsigned)> m_onMessage;
    // Calls the hook first and only then lets the base class record and answer. The hook therefore
    // sees a test that is still running, and the base's answer ends it afterwards.
    int ShowMessage(QWidget* pParent, unsigned nId, const QString& strText, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override
    {
        if (m_onMessage)
            m_onMessage(nId);
        return CRecordingModalHost::ShowMessage(pParent, nId, strText, icon, buttons, defaultButton);
    }
};

// A sheet on a scratch copy, shown (offscreen) and laid out.
struct SSheet
{
    // The scratch copy that the sheet edits through its pointer, and the thing tests read to see
    // what the pages stored. It is declared first so that it is destroyed last, after the sheet
    // and player that refer to it.
    CDataSettings settings;
    // The sound data the counting player is built over. It is declared before pPlayer so that it
    // outlives the player, which holds a reference to it.
    std::unique_ptr<CDataPlaySounds> pSounds;
    std::unique_ptr<CCountingPlayer> pPlayer;
    // Declared last and so destroyed first, while the settings copy and the player it points at
    // still exist.
    std::unique_ptr<CtvkFrameSheet> pSheet;

    // Builds sounds, player and sheet in dependency order, then calls Prepare and show so the
    // pages are laid out as on screen. Without an argument the sheet edits default CDataSettings.
    explicit SSheet(const CDataSettings& s = CDataSettings())
        : settings(s)
    {
        pSounds = std::make_unique<CDataPlaySounds>();
        pPlayer = std::make_unique<CCountingPlayer>(*pSounds);
        pSheet = CreateSettingsSheet(&settings, pPlayer.get());
        pSheet->Prepare();
        pSheet->show();
    }
    // Looks up the sheet's QTabWidget with findChild. Switching its current index is what makes
    // the sheet leave one page and enter another.
    QTabWidget* Tabs() const { return pSheet->findChild<QTabWidget*>(); }
    // Changes the tab first, so the sheet's leave and enter handling runs, then returns that page
    // cast to Page. The result is nullptr if the page at nIndex is not a Page.
    template <class Page>
    Page* Show(int nIndex)
    {
        Tabs()->setCurrentIndex(nIndex);
        return qobject_cast<Page*>(pSheet->GetPage(nIndex));
    }
    // Unlike Show, the tab is not switched, so no page is left or entered.
    // fontSizeAtTwoResolutions relies on this to set the page's dpi before the page is first
    // shown.
    template <class Page>
    Page* PageAt(int nIndex) const
    {
        return qobject_cast<Page*>(pSheet->GetPage(nIndex));
    }
};

// Pixels of a red (the default error colours) in the box of the picture.
int RedPixels(const QImage& picture, const QRect& box)
{
    // The loops include box.bottom() and box.right(), so every pixel of the QRect is visited.
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // A pixel counts as red when its red exceeds the larger of green and blue by more than
            // 60. For example (223,2,23) gives 223−23 = 200 and counts, while grey (125,125,125)
            // gives 0 and does not.
            n += c.red() - std::max(c.green(), c.blue()) > 60;
        }
    return n;
}

// Nothing drawn touches the picture's edges: no line is cut off.
bool EdgesAreBackground(const QImage& picture, const QColor& background)
{
    // Checks the top and bottom rows. The comparison is exact, so even one antialiased pixel of a
    // glyph touching the edge makes the picture fail.
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, 0) != background || picture.pixelColor(x, picture.height() - 1) != background)
            return false;
    // Same exact check down the left and right columns.
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixelColor(0, y) != background || picture.pixelColor(picture.width() - 1, y) != background)
            return false;
    return true;
}

int FindSet(QComboBox* pCombo, const char* pszShown)
{
    // Matches any entry whose shown text contains the string, so "Kontrast" finds "Hoher
    // Kontrast". The result is -1 when nothing matches, and setCurrentIndex(-1) then leaves the
    // combo with no selection.
    return pCombo->findText(QString::fromUtf8(pszShown), Qt::MatchContains);
}

} // namespace

// Exercises the settings sheet on its own, on SSheet copies, without a running tutor. Every
// message box and dialog goes to m_host, which init clears before each slot.
class TestSettings : public QObject
{
    Q_OBJECT
private:
    // Holds the QSettings path that initTestCase redirects, so user-scope settings written during
    // the tests stay in a temporary folder.
    QTemporaryDir m_dir;
    // The program folder the pages read their sets from. missingSetFoldersShowTheirMessages points
    // the program folder back at this folder's path when it is done.
    std::unique_ptr<viewtest::CTempProgramFolder> m_pFolder;
    CTickingHost m_host;

private slots:
    // Redirects native user-scope QSettings into the temporary directory and sets up the program
    // folder. It also installs m_host, so that no real modal box ever blocks the run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        m_pFolder = std::make_unique<viewtest::CTempProgramFolder>();
        TvkClearHeaderPictures();
        SetModalHost(&m_host);
    }
    // Detaches the host first, then releases the program folder.
    void cleanupTestCase()
    {
        SetModalHost(nullptr);
        m_pFolder.reset();
    }
    // Runs before every slot, so HasMessage and m_arrDialogs only ever see what the current slot
    // caused.
    void init()
    {
        m_host.m_arrMessages.clear();
        m_host.m_arrDialogs.clear();
        m_host.m_onMessage = nullptr;
    }

    void pagesInTheirOrder()
    {
        SSheet s;
        CtvkFrameSheet& sheet = *s.pSheet;
        QCOMPARE(sheet.Name(), QStringLiteral("ttwizSettings"));
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(!sheet.IsWizardMode());
        // The expected tab captions in EPage order; the loop compares them as UTF-8, so
        // "Geräusche" matches the tab text.
        const char* const captions[] = {"Hauptfenster", "Farben und Schrift", "Geräusche", "Metronom",
                                        "Reaktion auf Fehler und auf Untätigkeit"};
        // Each page's help topic is checked as the settings page's help file plus "#" and this
        // anchor.
        const char* const anchors[] = {"EditorWindows", "EditorFontColor", "EditorSound", "EditorMetronom",
                                       "EditorErrorMode"};
        QCOMPARE(sheet.GetPageCount(), 5);
        // Width before any page is visited; every page switch must leave it unchanged.
        const int nWidth = sheet.width();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(s.Tabs()->tabText(i), QString::fromUtf8(captions[i]));
            QCOMPARE(sheet.GetPage(i)->HelpTopic(),
                     QStringLiteral("help_main.chm::/settings.html#") + QLatin1String(anchors[i]));
            // The tab is switched before the buttons are checked because the page's buttons are
            // compared only after that page becomes current.
            s.Tabs()->setCurrentIndex(i);
            CtvkFramePage* pPage = sheet.GetPage(i);
            // The sheet is not in wizard mode, so each page hides Back and Next and shows only OK.
            QVERIFY(pPage->BackButton()->isHidden());
            QVERIFY(pPage->NextButton()->isHidden());
            QVERIFY(!pPage->OkButton()->isHidden());
            // Every title fits beside the picture without the sheet growing.
            QCoreApplication::processEvents();
            // (On a screen too narrow for a title the sheet takes the screen's width instead.)
            const bool bScreenWide =
                sheet.frameGeometry().width() >= sheet.screen()->availableGeometry().width() - 8;
            // The title must get at least its preferred width. The only exception is a sheet
            // already within 8 px of the screen's available width, which cannot grow any further.
            QVERIFY2(pPage->TitleLabel()->sizeHint().width() <= pPage->TitleLabel()->width() || bScreenWide,
                     qPrintable(s.Tabs()->tabText(i)));
            QCOMPARE(sheet.width(), nWidth);
        }
        QVERIFY(s.PageAt<CPropPageEditorErrorMode>(kPageErrorMode)->m_pLabelErrors->font().bold());
        QVERIFY(m_host.m_arrMessages.isEmpty()); // every set folder was read
        // Enter acts as OK.
        QTest::keyClick(sheet.GetPage(kPageErrorMode)->OkButton(), Qt::Key_Return);
        // Return pressed on the OK button closes the sheet and gives QDialog::Accepted.
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    // Choosing a set, changing the text colour on the font page, leaving the picture page again.
    void pictureSetAndFontPageColours()
    {
        SSheet s;
        auto* pWindows = s.PageAt<CPropPageEditorWindows>(kPageWindows);
        // The temporary program folder offers exactly two picture sets, and "Standard" is selected
        // first.
        QCOMPARE(pWindows->m_pComboGraphic->count(), 2);
        QCOMPARE(pWindows->m_pComboGraphic->currentText(), QStringLiteral("Standard"));
        const int nContrast = FindSet(pWindows->m_pComboGraphic, "Kontrast");
        QVERIFY(nContrast >= 0);
        // Choosing a set writes m_strGraphicType into the copy at once, with no OK, and also
        // brings the set's colours along.
        pWindows->m_pComboGraphic->setCurrentIndex(nContrast);
        QCOMPARE(s.settings.m_strGraphicType, std::string("contrast"));
        // The set's own colours are kept here to show later that leaving the picture page
        // reapplies them.
        const TvkColorRef nSetText = s.settings.m_nColorText;
        const TvkColorRef nSetBackground = s.settings.m_nColorBackground;

        // The font page shows the set's colours; a new text colour is stored with its OK.
        s.settings.m_bUseColoredChars = 0;
        // The font page reads the copy on entry, and coloured characters were switched off just
        // before, so the text picker is enabled.
        auto* pFont = s.Show<CPropPageEditorFontColor>(kPageFont);
        QCOMPARE(ColorRefFromQColor(pFont->m_pPickerBackground->GetColor()), nSetBackground);
        QVERIFY(pFont->m_pPickerText->isEnabled());
        // The colour dialog that ChooseOther opens is answered through the host, picking (1,2,3)
        // and accepting.
        m_host.OnDialog(QStringLiteral("QColorDialog"), [](QDialog* pDialog) {
            static_cast<QColorDialog*>(pDialog)->setCurrentColor(QColor(1, 2, 3));
            return int(QDialog::Accepted);
        });
        pFont->m_pPickerText->ChooseOther();
        QCOMPARE(pFont->m_pPickerText->GetColor(), QColor(1, 2, 3));
        QCOMPARE(pFont->m_pSample->m_colorText, QColor(1, 2, 3));
        // The default choice of the error picker.
        pFont->m_pPickerErrors->ChooseDefault();
        QCOMPARE(pFont->m_pSample->m_colorError, QColor(240, 30, 30));
        // StoreStep writes the page's pickers into the copy, which is why the new text colour is
        // there at this point.
        pFont->StoreStep();
        QCOMPARE(s.settings.m_nColorText, ColorRefFromQColor(QColor(1, 2, 3)));
        // Back to the picture page and away again: the set's colour returns.
        s.Tabs()->setCurrentIndex(kPageWindows);
        s.Tabs()->setCurrentIndex(kPageErrorMode);
        QCOMPARE(s.settings.m_nColorText, nSetText);
    }

    void fontPageColouredCharacters_data()
    {
        QTest::addColumn<bool>("colored");
        QTest::addColumn<QString>("set");
        // Four rows, each mode of characters against each set. The set string must equal the combo
        // text exactly, because findText matches exactly by default.
        QTest::newRow("plain, Standard") << false << QStringLiteral("Standard");
        QTest::newRow("plain, Kontrast") << false << QStringLiteral("Hoher Kontrast");
        QTest::newRow("coloured, Standard") << true << QStringLiteral("Standard");
        QTest::newRow("coloured, Kontrast") << true << QStringLiteral("Hoher Kontrast");
    }
    void fontPageColouredCharacters()
    {
        QFETCH(bool, colored);
        QFETCH(QString, set);
        CDataSettings start;
        // The sheet starts with coloured characters, so the plain rows switch them off with one
        // click.
        start.m_bUseColoredChars = 1;
        SSheet s(start);
        auto* pWindows = s.PageAt<CPropPageEditorWindows>(kPageWindows);
        pWindows->m_pComboGraphic->setCurrentIndex(pWindows->m_pComboGraphic->findText(set));
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_windows_") + set);
        // Copied after the set is chosen and before the font page is entered: these are the
        // colours the sample should take over.
        const CDataSettings afterSet = s.settings;
        auto* pFont = s.Show<CPropPageEditorFontColor>(kPageFont);
        if (!colored)
            pFont->m_pCheckColored->click();
        QCOMPARE(s.settings.m_bUseColoredChars, colored ? 1 : 0);
        // Each of the five pickers is enabled only while the characters are plain.
        for (CColorPicker* p : {pFont->m_pPickerText, pFont->m_pPickerGray, pFont->m_pPickerBackground,
                                pFont->m_pPickerSign, pFont->m_pPickerErrors}) {
            QCOMPARE(p->isEnabled(), !colored);
            // Enabled or not, the swatch shows the picker's colour (faded when disabled), not
            // the blank button colour.
            const QImage swatch = p->icon().pixmap(p->iconSize()).toImage();
            // The middle pixel of the swatch icon is compared with the disabled button colour. It
            // is only checked when the picker's colour differs from that blank colour, since an
            // equal colour would look blank anyway.
            const QColor centre = swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
            const QColor blank = p->palette().color(QPalette::Disabled, QPalette::Button);
            if (p->GetColor() != blank)
                QVERIFY(centre != blank);
        }
        const CStaticTextSample& sample = *pFont->m_pSample;
        QCOMPARE(sample.m_bUseColoredChars, colored);
        if (colored) {
            // With coloured characters the sample takes the second background and its own fixed
            // error colour (223,2,23), not the picker's.
            QCOMPARE(sample.m_colorBackground, QColorFromColorRef(afterSet.m_nColorBackground2));
            QCOMPARE(sample.m_colorError, QColor(223, 2, 23));
        } else {
            QCOMPARE(sample.m_colorBackground, QColorFromColorRef(afterSet.m_nColorBackground));
            QCOMPARE(sample.m_colorText, QColorFromColorRef(afterSet.m_nColorText));
        }
        // The sample shows the text: the background is not all it paints.
        const QImage picture = sample.Render();
        // Counts the pixels that differ from the background. More than 50 means the sample text
        // was drawn.
        int nOther = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                nOther += picture.pixelColor(x, y) != sample.m_colorBackground;
        QVERIFY(nOther > 50);
        // Another picker colour while the characters are coloured is not stored.
        pFont->m_pPickerErrors->SetColor(QColor(9, 9, 9));
        pFont->StoreStep();
        QCOMPARE(s.settings.m_nColorErrors == ColorRefFromQColor(QColor(9, 9, 9)), !colored);
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_font_%1_%2").arg(colored ? "coloured" : "plain", set));
    }

    // At every size the page offers, up to the largest, both lines of the preview are whole in
    // the visible part of the sample, and the sheet stays on the screen.
    void fontPreviewShowsBothLines_data()
    {
        QTest::addColumn<QString>("points");
        // The first and last entries of the size list, plus 24 pt between them; each row names the
        // entry that findText must locate.
        QTest::newRow("smallest") << QString::fromStdString(FontSizeEntries().front());
        QTest::newRow("24 pt") << QStringLiteral("24");
        QTest::newRow("largest") << QString::fromStdString(FontSizeEntries().back());
    }
    void fontPreviewShowsBothLines()
    {
        QFETCH(QString, points);
        SSheet s;
        auto* pFont = s.Show<CPropPageEditorFontColor>(kPageFont);
        QApplication::processEvents();
        // findText needs an exact entry, so the row fails here if the page does not offer the
        // size.
        const int nIndex = pFont->m_pComboSize->findText(points);
        QVERIFY(nIndex >= 0);
        pFont->m_pComboSize->setCurrentIndex(nIndex);
        // Processes events after the size change so that the sample and sheet are resized before
        // anything is measured.
        QApplication::processEvents();
        const CStaticTextSample& sample = *pFont->m_pSample;
        QWidget* pSheet = s.pSheet.get();
        // The typing line lies inside the sample and inside the page's unscrolled view of it.
        const QRect typing = sample.TypingLineRect();
        QVERIFY2(sample.rect().contains(typing),
                 qPrintable(QStringLiteral("%1 pt: typing line bottom %2, sample height %3")
                                .arg(points).arg(typing.bottom()).arg(sample.height())));
        // The page body sits in a scroll area named "pageBodyArea"; without that area the viewport
        // check below cannot be made.
        const auto* pArea = pFont->findChild<QScrollArea*>(QStringLiteral("pageBodyArea"));
        QVERIFY(pArea);
        // Converts the viewport into sheet coordinates, so that the typing line, moved the same
        // way, has to lie inside the part shown without scrolling.
        const QRect view(pArea->viewport()->mapTo(pSheet, QPoint(0, 0)), pArea->viewport()->size());
        QVERIFY(view.contains(typing.translated(sample.mapTo(pSheet, QPoint(0, 0)))));
        QVERIFY(pSheet->screen()->availableGeometry().contains(pSheet->frameGeometry()));
        // Where the screen has room (a window frame besides), the sheet grew instead of
        // scrolling the page.
        if (pSheet->frameGeometry().height() + 40 < pSheet->screen()->availableGeometry().height())
            QVERIFY2(!pArea->verticalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("sheet %1 high, screen %2")
                                    .arg(pSheet->frameGeometry().height())
                                    .arg(pSheet->screen()->availableGeometry().height())));
        const QImage picture = sample.Render();
        // The sample's typing line contains a wrong keystroke drawn in red, so more than three red
        // pixels must appear in that rectangle.
        QVERIFY(RedPixels(picture, typing) > 3); // the wrong keystroke
        QVERIFY(EdgesAreBackground(picture, sample.m_colorBackground));
        SaveScreenshot(pSheet, QStringLiteral("settings_font_%1pt").arg(points));
    }

    // Where the screen is too narrow for font and colours side by side (a small screen at a
    // scale of 2), the colours go below them: the page then needs no horizontal scroll bar, and
    // the sheet is at least as wide as its page.
    void fontPageFitsANarrowScreen()
    {
        SSheet s;
        auto* pFont = s.Show<CPropPageEditorFontColor>(kPageFont);
        QApplication::processEvents();
        // A width of 4000 px is ample, so the font and colour columns stand side by side.
        pFont->ArrangeColumns(4000);
        QVERIFY(!pFont->ColoursBelow());
        const int nSideBySide = pFont->Body()->minimumSizeHint().width();
        // Giving exactly the side-by-side minimum still counts as too narrow, because the page's
        // margins come on top, so the colours move below.
        pFont->ArrangeColumns(nSideBySide); // not room enough with the margins around the page
        QVERIFY(pFont->ColoursBelow());
        QApplication::processEvents();
        const int nStacked = pFont->Body()->minimumSizeHint().width();
        // Stacking must save more than 100 px of minimum width, otherwise the narrow arrangement
        // gains nothing.
        QVERIFY2(nStacked < nSideBySide - 100, qPrintable(QStringLiteral("%1 %2").arg(nStacked).arg(nSideBySide)));
        // Each colour button lies below the size list, in the page's width.
        const QPoint picker = pFont->m_pPickerErrors->mapTo(pFont->Body(), QPoint(0, 0));
        const QPoint size = pFont->m_pComboSize->mapTo(pFont->Body(), QPoint(0, 0));
        QVERIFY(picker.y() > size.y());
        const auto* pArea = pFont->findChild<QScrollArea*>(QStringLiteral("pageBodyArea"));
        QVERIFY(pArea);
        // Narrows the sheet to the stacked width plus 80 px, but never below its minimum width.
        s.pSheet->resize(std::max(nStacked + 80, s.pSheet->minimumWidth()), s.pSheet->height());
        QApplication::processEvents();
        QVERIFY(!pArea->horizontalScrollBar()->isVisible());
        QVERIFY(s.pSheet->width() >= pFont->Body()->minimumSizeHint().width());
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_font_narrow"));
    }

    // With less room than the font needs, the sample draws both lines smaller, whole.
    void textSampleShrinksToItsRoom()
    {
        STvkLogFont font;
        // A height of -48 in a 160×60 widget is more than the sample can fit at full size.
        font.lfHeight = -48;
        CStaticTextSample sample;
        sample.m_pLogFont = &font;
        sample.m_colorError = QColor(223, 2, 23);
        sample.resize(160, 60);
        // The drawing scale falls below 0.6 to fit both lines, and the later checks show that
        // nothing is clipped at that scale.
        QVERIFY(sample.DrawScale() < 0.6);
        const QImage picture = sample.Render();
        QVERIFY(sample.rect().contains(sample.TypingLineRect()));
        QVERIFY(RedPixels(picture, sample.TypingLineRect()) > 3);
        QVERIFY(EdgesAreBackground(picture, sample.m_colorBackground));
    }

    // The sample draws the cursor under the fifth character and the line-break symbol after
    // the text, each h x h with h the line height: changing only the cursor (or only the sign
    // colour) changes pixels in that square and nowhere else.
    void textSamplePlacesCursorAndLineBreak_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("colored");
        // Cursor types 0 to 3, each plain and coloured, give eight rows named like "cursor 2,
        // coloured".
        for (int nCursor = 0; nCursor < 4; ++nCursor)
            for (bool bColored : {false, true})
                QTest::addRow("cursor %d%s", nCursor, bColored ? ", coloured" : "") << nCursor << bColored;
    }
    void textSamplePlacesCursorAndLineBreak()
    {
        QFETCH(int, cursor);
        QFETCH(bool, colored);
        STvkLogFont font;
        font.lfHeight = -24;
        CStaticTextSample sample;
        sample.resize(400, 100);
        sample.m_pLogFont = &font;
        sample.m_bUseColoredChars = colored;
        sample.m_colorDone = QColor(125, 125, 125);
        sample.m_colorSign = QColor(0, 0, 255);
        sample.m_colorCursor = QColor(0, 160, 0);
        sample.m_colorError = QColor(223, 2, 23);
        // The sample's default text; the cursor and line-break boxes below are measured on it.
        QCOMPARE(sample.m_strSample, QStringLiteral("Muster12345"));
        const QFontMetrics fm(sample.SampleFont());
        // h, the line height plus 2, is the side of both squares checked below.
        const int h = fm.height() + 2;
        const QString t = sample.m_strSample;
        // Returns -1 as soon as a differing pixel falls outside the box, otherwise the number of
        // differing pixels inside it. A result above 0 therefore means "changed, and only there".
        auto changedOnlyIn = [&](const QImage& a, const QImage& b, const QRect& box) {
            int nInside = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) {
                        if (!box.contains(x, y))
                            return -1;
                        ++nInside;
                    }
            return nInside;
        };
        sample.m_nCursorType = cursor;
        const QImage withCursor = sample.Render();
        // Type 7 draws no cursor, so comparing the two renders isolates exactly what the cursor
        // painted.
        sample.m_nCursorType = 7; // no such cursor: nothing drawn
        const QImage withoutCursor = sample.Render();
        // Starts after the advance of "Must", the first four characters, so under the fifth, and
        // one line height plus the 10 px margin down, below the text line.
        const QRect cursorBox(10 + fm.horizontalAdvance(t.left(4)), h + 10, h, h);
        QVERIFY(changedOnlyIn(withCursor, withoutCursor, cursorBox) > 0);
        sample.m_colorSign = QColor(255, 0, 255);
        const QImage otherSign = sample.Render();
        // The sign colour changes from blue to magenta. The only pixels that may change sit in the
        // square right after the whole text on the first line, where the line-break symbol is
        // drawn.
        const QRect lineBreakBox(10 + fm.horizontalAdvance(t), 10, h, h);
        QVERIFY(changedOnlyIn(withoutCursor, otherSign, lineBreakBox) > 0);
    }

    // The default height at 96 dpi shows "14"; at 120 dpi no entry matches and the nearest is
    // chosen, so the first preview keeps a usable height.
    void fontSizeAtTwoResolutions_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("height");
        // The heights follow the rounding in fontSizeAtTwoResolutions: 14 pt at 96 dpi is
        // −(14·96+36)/72 = −1380/72 → −19, and 12 pt at 120 dpi is −1476/72 → −20.
        QTest::newRow("96 dpi") << 96 << QStringLiteral("14") << -19;
        QTest::newRow("120 dpi") << 120 << QStringLiteral("12") << -20;
    }
    void fontSizeAtTwoResolutions()
    {
        QFETCH(int, dpi);
        QFETCH(QString, size);
        QFETCH(int, height);
        SSheet s;
        auto* pFont = s.PageAt<CPropPageEditorFontColor>(kPageFont);
        // Set through PageAt before the tab is entered, so the page converts heights and picks the
        // shown size with this dpi.
        pFont->m_nDpiY = dpi;
        s.Tabs()->setCurrentIndex(kPageFont);
        QCOMPARE(pFont->m_pComboSize->currentText(), size);
        QCOMPARE(s.settings.m_sLogFont.lfHeight, height);
        QCOMPARE(pFont->m_pComboFont->currentText(), QStringLiteral("Arial"));
        QCOMPARE(pFont->m_pComboCursor->currentText(), QStringLiteral("Pfeil"));
        // Another size and cursor: the face and size reach the copy at once, the cursor with OK.
        pFont->m_pComboSize->setCurrentIndex(pFont->m_pComboSize->findText(QStringLiteral("24")));
        pFont->m_pComboCursor->setCurrentIndex(3);
        // Adding 36, half of 72, rounds to the nearest pixel. For 24 pt at 96 dpi that is
        // (2304+36)/72 = 32, so −32; at 120 dpi it is (2880+36)/72 = 40, so −40.
        QCOMPARE(s.settings.m_sLogFont.lfHeight, -(24 * dpi + 36) / 72);
        // The cursor choice only goes to the sample for now; the copy keeps 0 until OK.
        QCOMPARE(s.settings.m_nCursorType, 0);
        QCOMPARE(pFont->m_pSample->m_nCursorType, 3);
        pFont->OkButton()->click();
        QCOMPARE(s.settings.m_nCursorType, 3);
        QCOMPARE(s.pSheet->result(), int(QDialog::Accepted));
    }

    void soundTestPlaysFourStrokesAnErrorAndACorrection()
    {
        SSheet s;
        auto* pSound = s.Show<CPropPageEditorSound>(kPageSound);
        bool bRunning = false;
        // The sound test shows message 253 while it runs. The hook notes that the test is running,
        // then drives its timer twelve times, one player call per tick.
        m_host.m_onMessage = [&](unsigned nId) {
            if (nId != 253)
                return;
            bRunning = pSound->IsTestRunning();
            for (int i = 0; i < 12; ++i)
                pSound->OnTestTick();
        };
        // The click returns only after the recorded message box. By then the test has stopped, and
        // the player has seen one sequence of twelve calls.
        pSound->m_pButtonTest->click();
        QVERIFY(m_host.HasMessage(253));
        QVERIFY(bRunning);
        QVERIFY(!pSound->IsTestRunning());
        QCOMPARE(s.pPlayer->m_strCalls, QStringLiteral("SSSSECSSSSEC"));
        QVERIFY(s.pPlayer->m_bSetLoaded);
        // A second test starts again with the strokes.
        s.pPlayer->m_strCalls.clear();
        pSound->m_pButtonTest->click();
        QCOMPARE(s.pPlayer->m_strCalls, QStringLiteral("SSSSECSSSSEC"));

        auto* pMetronome = s.Show<CPropPageEditorMetronom>(kPageMetronome);
        pMetronome->m_pCheckSound->click();
        s.pPlayer->m_strCalls.clear();
        // The metronome test's message is 254; three ticks during it must give three metronome
        // beats.
        m_host.m_onMessage = [&](unsigned nId) {
            if (nId == 254)
                for (int i = 0; i < 3; ++i)
                    pMetronome->OnTestTick();
        };
        pMetronome->m_pButtonTest->click();
        QVERIFY(m_host.HasMessage(254));
        QCOMPARE(s.pPlayer->m_strCalls, QStringLiteral("MMM"));
        QVERIFY(!pMetronome->IsTestRunning());
    }

    void soundPageEnabling_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("sounds on") << false;
        QTest::newRow("all sounds off") << true;
    }
    void soundPageEnabling()
    {
        QFETCH(bool, silent);
        CDataSettings start;
        // The stored flag is the opposite of the row, because the click below toggles it into the
        // row's state.
        start.m_bSilent = silent ? 0 : 1; // the click below turns it round
        SSheet s(start);
        auto* pSound = s.Show<CPropPageEditorSound>(kPageSound);
        // Before the click the combo is enabled exactly when the row is "silent", because the copy
        // then still has the sounds on.
        QCOMPARE(pSound->m_pComboSound->isEnabled(), !silent ? false : true);
        pSound->m_pCheckSilent->click();
        QCOMPARE(s.settings.m_bSilent, silent ? 1 : 0);
        // After the click, the set combo, test button and volume slider all follow the sounds
        // switch.
        for (QWidget* p : {static_cast<QWidget*>(pSound->m_pComboSound), static_cast<QWidget*>(pSound->m_pButtonTest),
                           static_cast<QWidget*>(pSound->m_pSliderVolume)})
            QCOMPARE(p->isEnabled(), !silent);
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_sound_%1").arg(silent ? "silent" : "on"));
    }

    void metronomePageEnabling_data()
    {
        QTest::addColumn<bool>("metronome");
        QTest::addColumn<bool>("at120");
        QTest::newRow("off, 120 %") << false << true;
        QTest::newRow("off, own speed") << false << false;
        QTest::newRow("on, 120 %") << true << true;
        QTest::newRow("on, own speed") << true << false;
    }
    void metronomePageEnabling()
    {
        QFETCH(bool, metronome);
        QFETCH(bool, at120);
        CDataSettings start;
        // Both flags start inverted, since each of the two clicks below toggles one of them into
        // the row's state.
        start.m_bUseSoundMetronome = metronome ? 0 : 1;
        start.m_bSetMetronome120 = at120 ? 0 : 1;
        SSheet s(start);
        auto* pPage = s.Show<CPropPageEditorMetronom>(kPageMetronome);
        QVERIFY(pPage->m_pCheckDisplay->isHidden());
        pPage->m_pCheckSound->click();
        pPage->m_pCheck120->click();
        QCOMPARE(s.settings.m_bUseSoundMetronome, metronome ? 1 : 0);
        QCOMPARE(s.settings.m_bSetMetronome120, at120 ? 1 : 0);
        // Volume, set and test depend only on the metronome sound. Speed field and slider depend
        // only on the 120 % choice.
        QCOMPARE(pPage->m_pSliderVolume->isEnabled(), metronome);
        QCOMPARE(pPage->m_pComboMetronome->isEnabled(), metronome);
        QCOMPARE(pPage->m_pButtonTest->isEnabled(), metronome);
        QCOMPARE(pPage->m_pEditSpeed->isEnabled(), !at120);
        QCOMPARE(pPage->m_pSliderSpeed->isEnabled(), !at120);
        // Any slider writes the speed slider's position.
        pPage->m_pSliderSpeed->setValue(150);
        QCOMPARE(s.settings.m_nMetronomeSpeed, 150);
        QCOMPARE(pPage->m_pEditSpeed->text(), QStringLiteral("150"));
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_metronome_%1_%2")
                                           .arg(metronome ? "on" : "off", at120 ? "120" : "own"));
    }

    // Digits typed into the speed field count like the slider: in range the slider follows and the page
    // stores the speed; anything but digits is refused by the field itself.
    void metronomeSpeedTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("leaves");
        // Rows give what is typed, what the field then shows, the slider value, and whether the
        // page may be left. Refused characters never reach the field, extra digits past three are
        // cut, and "15" stays in the field while the slider keeps 80.
        QTest::newRow("in range") << "95" << "95" << 95 << true;
        QTest::newRow("letters refused") << "1x2y0" << "120" << 120 << true;
        QTest::newRow("three digits at most") << "2405" << "240" << 240 << true;
        QTest::newRow("below range") << "15" << "15" << 80 << false;
    }
    void metronomeSpeedTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, slider);
        QFETCH(bool, leaves);
        CDataSettings start;
        // Starts at 80 with an own speed, so the speed field is enabled and the slider has a known
        // value that out-of-range input leaves alone.
        start.m_nMetronomeSpeed = 80;
        start.m_bSetMetronome120 = 0;
        SSheet s(start);
        auto* pPage = s.Show<CPropPageEditorMetronom>(kPageMetronome);
        QVERIFY(!pPage->m_pEditSpeed->isReadOnly());
        pPage->m_pEditSpeed->setFocus();
        // Selecting all makes the typed keys replace "80" instead of appending to it.
        pPage->m_pEditSpeed->selectAll();
        QTest::keyClicks(pPage->m_pEditSpeed, typed);
        QCOMPARE(pPage->m_pEditSpeed->text(), shown);
        QCOMPARE(pPage->m_pSliderSpeed->value(), slider);
        // Tries to leave for the error page; an out-of-range field keeps the metronome page
        // active.
        s.Tabs()->setCurrentIndex(kPageErrorMode);
        QCOMPARE(s.pSheet->GetActiveIndex(), int(leaves ? kPageErrorMode : kPageMetronome));
        // The copy is checked only when leaving worked, because only then did the page store the
        // speed.
        if (leaves)
            QCOMPARE(s.settings.m_nMetronomeSpeed, slider);
    }

    // A stored speed outside 20..240 keeps the student on the page until the slider is moved.
    void metronomeSpeedOutOfRange_data()
    {
        QTest::addColumn<int>("speed");
        // One value below 20 and one above 240 exercise both ends of the range.
        QTest::newRow("too slow") << 5;
        QTest::newRow("too fast") << 300;
    }
    void metronomeSpeedOutOfRange()
    {
        QFETCH(int, speed);
        CDataSettings start;
        start.m_nMetronomeSpeed = speed;
        start.m_bSetMetronome120 = 0;
        SSheet s(start);
        auto* pPage = s.Show<CPropPageEditorMetronom>(kPageMetronome);
        // The stored speed is shown as it is, even outside the range.
        QCOMPARE(pPage->m_pEditSpeed->text(), QString::number(speed));
        s.Tabs()->setCurrentIndex(kPageErrorMode);
        // Both the sheet's active page and the tab widget must stay on the metronome page, so the
        // refused switch is also undone visually.
        QCOMPARE(s.pSheet->GetActiveIndex(), int(kPageMetronome));
        QCOMPARE(s.Tabs()->currentIndex(), int(kPageMetronome));
        QVERIFY(m_host.HasMessage(61715));
        QCOMPARE(m_host.m_arrMessages.last().m_strText,
                 QStringLiteral("Geben Sie eine ganze Zahl zwischen 20 und 240 ein."));
        // Neither OK nor Return closes the sheet while the speed is out of range.
        pPage->OkButton()->click();
        QVERIFY(s.pSheet->isVisible());
        QTest::keyClick(pPage->OkButton(), Qt::Key_Return);
        QVERIFY(s.pSheet->isVisible());
        // Moving the slider puts a valid 100 into the field; after that the page can be left and
        // the copy holds 100.
        pPage->m_pSliderSpeed->setValue(100);
        s.Tabs()->setCurrentIndex(kPageErrorMode);
        QCOMPARE(s.pSheet->GetActiveIndex(), int(kPageErrorMode));
        QCOMPARE(s.settings.m_nMetronomeSpeed, 100);
        s.pSheet->GetActivePage()->OkButton()->click();
        QCOMPARE(s.pSheet->result(), int(QDialog::Accepted));
    }

    // Choices that reach the copy only through their page's own OK.
    void setChoicesLeftOnAnotherPageAreNotStored()
    {
        SSheet s;
        auto* pSound = s.Show<CPropPageEditorSound>(kPageSound);
        // The temporary folder offers one sound set; index -1 then clears the selection.
        QCOMPARE(pSound->m_pComboSound->count(), 1);
        pSound->m_pComboSound->setCurrentIndex(-1);
        pSound->m_pSliderVolume->setValue(33);
        // Written straight into the copy, so any write of the set on leaving would show as a
        // change.
        s.settings.m_strSoundType = "anderes";
        s.Tabs()->setCurrentIndex(kPageErrorMode);
        // Leaving stores the volume but not the set, because the combo had no selection.
        QCOMPARE(s.settings.m_nSoundVolume, 33); // standard exchange on leaving
        QCOMPARE(s.settings.m_strSoundType, std::string("anderes"));
        // With a selection, OK on the page stores the set.
        s.Tabs()->setCurrentIndex(kPageSound);
        // With the one set selected again, the page's own OK writes its name into the copy.
        pSound->m_pComboSound->setCurrentIndex(0);
        pSound->OkButton()->click();
        QCOMPARE(s.settings.m_strSoundType, std::string("standard"));
    }

    void errorPageAndScreenshots()
    {
        CDataSettings start;
        // Starts in mode 1 with stopping after five errors on, so both controls show checked on
        // entry.
        start.m_nWhenErrorType = 1;
        start.m_bStopAfter5 = 1;
        SSheet s(start);
        auto* pPage = s.Show<CPropPageEditorErrorMode>(kPageErrorMode);
        QVERIFY(pPage->m_pGroupMode->button(1)->isChecked());
        QVERIFY(pPage->m_pCheckStopAfter5->isChecked());
        SaveScreenshot(s.pSheet.get(), QStringLiteral("settings_errormode"));
        pPage->m_pGroupMode->button(2)->click();
        pPage->m_pCheckStopAfter5->click();
        // Enter keeps what the page shows, as OK does.
        QTest::keyClick(pPage->m_pCheckStopAfter5, Qt::Key_Return);
        QCOMPARE(s.pSheet->result(), int(QDialog::Accepted));
        QCOMPARE(s.settings.m_nWhenErrorType, 2);
        QCOMPARE(s.settings.m_bStopAfter5, 0);
    }

    void missingSetFoldersShowTheirMessages()
    {
        // A second program folder whose picture, sound and metronome folders are removed below, so
        // each set list finds nothing.
        viewtest::CTempProgramFolder empty;
        for (const char* sub : {"image", "sound", "metronome"})
            QDir(QString::fromStdString(empty.File(sub))).removeRecursively();
        CDataSettings start;
        SSheet s(start);
        // Visiting the sound and metronome pages loads their set lists; together with the picture
        // page's list this gives the three messages.
        for (int i : {kPageSound, kPageMetronome})
            s.Tabs()->setCurrentIndex(i);
        QVERIFY(m_host.HasMessage(252));
        QVERIFY(m_host.HasMessage(250));
        QVERIFY(m_host.HasMessage(251));
        s.pSheet->GetActivePage()->OkButton()->click();
        // Without any set folder the choices stay "standard" even after OK.
        QCOMPARE(s.settings.m_strGraphicType, std::string("standard")); // unchanged
        QCOMPARE(s.settings.m_strMetronomeType, std::string("standard"));
        // Points the program folder back at the suite's own folder before empty goes out of scope.
        SetProgramFolder(m_pFolder->Path() + "/");
    }
};

// The way from the tutor's window: F8 during a lesson, OK and Cancel, the settings buttons.
class TestSettingsInTheTutor : public CTutorTestCase
{
    Q_OBJECT
private:
    // Answers the settings sheet once the host has prepared and shown it; while null the sheet
    // counts as rejected.
    std::function<int(CtvkFrameSheet*)> m_onSettings;
    // Answers the lesson's start dialog; while null it is simply accepted.
    std::function<int(QDialog*)> m_onStartTyping;

    // Loads the student's file into a fresh record, so the result is what is on disk and not what
    // is in memory.
    CDataSettings Saved() const
    {
        CDataUserInfo saved;
        saved.LoadData(m_pApp->m_cUserInfo.m_strFileName);
        return saved.m_dataSettings;
    }

private slots:
    // Registers "berta" through the start wizard, accepts the start of typing, and lets the pause
    // dialog press its settings button. Each slot then only sets m_onSettings or m_onStartTyping.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
        m_pHost = std::make_unique<CRecordingModalHost>();
        m_pHost->OnDialog(QStringLiteral("ttwizStart"), [](QDialog* p) {
            auto* pSheet = qobject_cast<CtvkFrameSheet*>(p);
            pSheet->Prepare();
            return RegisterNewStudent(pSheet, QStringLiteral("berta"));
        });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"),
                          [this](QDialog* p) { return m_onStartTyping ? m_onStartTyping(p) : int(QDialog::Accepted); });
        // The sheet is prepared and shown before the hook and hidden afterwards, so its pages are
        // laid out as on screen while the hook clicks them.
        m_pHost->OnDialog(QStringLiteral("ttwizSettings"), [this](QDialog* p) {
            auto* pSheet = qobject_cast<CtvkFrameSheet*>(p);
            pSheet->Prepare();
            pSheet->show();
            const int nResult = m_onSettings ? m_onSettings(pSheet) : int(QDialog::Rejected);
            pSheet->hide();
            return nResult;
        });
        m_pHost->OnDialog(QStringLiteral("CDlgInfo"), [](QDialog* p) {
            qobject_cast<CDlgInfo*>(p)->m_pSettings->click();
            return int(QDialog::Accepted);
        });
        SetModalHost(m_pHost.get());
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        QVERIFY(m_pApp->InitInstance());
        QVERIFY(Frame()->IsTyping());
    }
    void cleanupTestCase() { CloseTutor(); }

    void f8DuringALessonAndOk()
    {
        CViewEditorTT* pEditor = Frame()->m_pViewEditor;
        // Three correct keys, 200 ms apart, so the lesson has a position to keep across the
        // settings.
        for (int i = 0; i < 3; ++i) {
            m_clock.Advance(200);
            const char ch = Frame()->m_cDataMainFrame.m_arrTextChars[Frame()->m_cDataMainFrame.m_nPosition].m_chChar;
            QTest::sendKeyEvent(QTest::Click, pEditor, Qt::Key_unknown, QString(QLatin1Char(ch)), Qt::NoModifier);
        }
        // Position before the sheet opens; it must be the same afterwards, since the settings must
        // not restart the lesson.
        const int nPosition = Frame()->m_cDataMainFrame.m_nPosition;
        QCOMPARE(pEditor->Engine().GetErrorMode(), 0);
        // Changes the error mode, then the picture set on another page, and confirms with the
        // picture page's OK. The choices left on the error page must still arrive.
        m_onSettings = [](CtvkFrameSheet* pSheet) {
            auto* pTabs = pSheet->findChild<QTabWidget*>();
            pTabs->setCurrentIndex(kPageErrorMode);
            qobject_cast<CPropPageEditorErrorMode*>(pSheet->GetPage(kPageErrorMode))->m_pGroupMode->button(2)->click();
            pTabs->setCurrentIndex(kPageWindows);
            auto* pWindows = qobject_cast<CPropPageEditorWindows*>(pSheet->GetPage(kPageWindows));
            pWindows->m_pComboGraphic->setCurrentIndex(FindSet(pWindows->m_pComboGraphic, "Kontrast"));
            pWindows->OkButton()->click();
            return pSheet->result();
        };
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        // The action opens the settings sheet exactly once.
        QCOMPARE(m_pHost->m_arrDialogs.count(QStringLiteral("ttwizSettings")), 1);
        // The running lesson follows at once.
        const CDataSettings& s = m_pApp->m_cUserInfo.m_dataSettings;
        QCOMPARE(s.m_nWhenErrorType, 2);
        QCOMPARE(s.m_strGraphicType, std::string("contrast"));
        QCOMPARE(pEditor->Engine().GetErrorMode(), 2);
        QCOMPARE(pEditor->DisplayParameters().m_colorText, QColorFromColorRef(s.m_nColorText));
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(Frame()->m_cDataMainFrame.m_nPosition, nPosition);
        // The student's file holds the new values.
        const CDataSettings saved = Saved();
        QCOMPARE(saved.m_nWhenErrorType, 2);
        QCOMPARE(saved.m_strGraphicType, std::string("contrast"));
        QCOMPARE(saved.m_nColorText, s.m_nColorText);
    }

    void cancelChangesNothing()
    {
        const CDataSettings before = m_pApp->m_cUserInfo.m_dataSettings;
        const CDataSettings savedBefore = Saved();
        m_onSettings = [](CtvkFrameSheet* pSheet) {
            auto* pTabs = pSheet->findChild<QTabWidget*>();
            // A sound test loads the set at another volume into the tutor's player.
            pTabs->setCurrentIndex(kPageSound);
            auto* pSound = qobject_cast<CPropPageEditorSound*>(pSheet->GetPage(kPageSound));
            pSound->m_pSliderVolume->setValue(5);
            pSound->m_pButtonTest->click();
            pTabs->setCurrentIndex(kPageWindows);
            auto* pWindows = qobject_cast<CPropPageEditorWindows*>(pSheet->GetPage(kPageWindows));
            pWindows->m_pComboGraphic->setCurrentIndex(FindSet(pWindows->m_pComboGraphic, "Standard"));
            pWindows->m_pCheckHands->click();
            pTabs->setCurrentIndex(kPageErrorMode);
            qobject_cast<CPropPageEditorErrorMode*>(pSheet->GetPage(kPageErrorMode))->m_pGroupMode->button(0)->click();
            pSheet->GetPage(kPageErrorMode)->CancelButton()->click();
            return pSheet->result();
        };
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        const CDataSettings& after = m_pApp->m_cUserInfo.m_dataSettings;
        QCOMPARE(after.m_strGraphicType, before.m_strGraphicType);
        QCOMPARE(after.m_nWhenErrorType, before.m_nWhenErrorType);
        QCOMPARE(after.m_bShowHelpingHands, before.m_bShowHelpingHands);
        QCOMPARE(after.m_nColorText, before.m_nColorText);
        QCOMPARE(Saved().m_strGraphicType, savedBefore.m_strGraphicType);
        QCOMPARE(Frame()->m_pViewEditor->Engine().GetErrorMode(), before.m_nWhenErrorType);
        // Message 253 shows that the sound test really ran inside the cancelled sheet.
        QVERIFY(m_pHost->HasMessage(253));
        // The student's own sets are loaded again after the cancelled sheet.
        QCOMPARE(m_pApp->m_pPlaySounds->m_nSoundVolume, before.m_nSoundVolume);
    }

    // A sound set that does not load: log and message 246; a record that cannot be saved: the
    // log line and message 4231 with the reason. The settings still apply to the running lesson.
    void failuresOnOk()
    {
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        // A sound set the list does not offer, so the sheet has no selection to write back and the
        // set cannot be loaded.
        user.m_dataSettings.m_strSoundType = "fehlt"; // not offered: the list shows no selection
        const std::string strFileName = user.m_strFileName;
        // Prefixes a folder that does not exist, so the save made by OK fails.
        user.m_strFileName = "kein_ordner/" + strFileName;
        m_pHost->m_arrMessages.clear();
        m_onSettings = [](CtvkFrameSheet* pSheet) {
            auto* pTabs = pSheet->findChild<QTabWidget*>();
            pTabs->setCurrentIndex(kPageErrorMode);
            auto* pPage = qobject_cast<CPropPageEditorErrorMode*>(pSheet->GetPage(kPageErrorMode));
            pPage->m_pGroupMode->button(1)->click();
            pPage->OkButton()->click();
            return pSheet->result();
        };
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        // The real file name comes back right after the trigger, so later slots save into the
        // student's actual file again.
        user.m_strFileName = strFileName;
        QVERIFY(m_pHost->HasMessage(246));
        // The settings are not stored yet: the student learns why.
        QVERIFY(m_pHost->HasMessage(4231));
        // Every 4231 message must name the missing data folder as the reason.
        for (const auto& message : m_pHost->m_arrMessages)
            if (message.m_nId == 4231)
                QVERIFY2(message.m_strText.contains(QStringLiteral("Ordner der Daten fehlt")),
                         qPrintable(message.m_strText));
        QCOMPARE(user.m_dataSettings.m_strSoundType, std::string("fehlt")); // unchanged without a choice
        // The running lesson uses mode 1 even though saving failed.
        QCOMPARE(Frame()->m_pViewEditor->Engine().GetErrorMode(), 1);
        QFile log(Program() + QStringLiteral("/log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Ctest_formApp::OnSettingsSettings SaveData failed"));
        // Back to a set that loads.
        user.m_dataSettings.m_strSoundType = "standard";
        // The failed save leaves the record marked as unstored until Save succeeds on the restored
        // file name.
        QVERIFY(m_pApp->Keeper().HasUnstored());
        QVERIFY(m_pApp->Keeper().Save(user, "Test::failuresOnOk", 0));
        QVERIFY(!m_pApp->Keeper().HasUnstored());
    }

    void theSettingsButtonsOpenTheSheet()
    {
        // With no hook each sheet is rejected; this slot only checks which dialogs open, and in
        // what order.
        m_onSettings = nullptr;
        m_pHost->m_arrDialogs.clear();
        // The pause dialog's button.
        FindTastinoAction(Frame(), ID_TYPING_PAUSE)->trigger();
        // The pause action opens the info dialog, whose hook presses its settings button, so both
        // names are recorded in that order.
        QCOMPARE(m_pHost->m_arrDialogs, (QStringList{QStringLiteral("CDlgInfo"), QStringLiteral("ttwizSettings")}));
        // The start page's button, when the next lesson starts.
        m_pHost->m_arrDialogs.clear();
        m_onStartTyping = [](QDialog* p) {
            auto* pSheet = qobject_cast<CtvkFrameSheet*>(p);
            pSheet->Prepare();
            // The first page of the start sheet can be either of the two start page types; the
            // settings button of whichever one is there gets pressed.
            if (auto* pStart = qobject_cast<CPropPageLessonStart*>(pSheet->GetPage(0)))
                pStart->m_pSettings->click();
            else if (auto* pStart1 = qobject_cast<CPropPageLessonStart1*>(pSheet->GetPage(0)))
                pStart1->m_pSettings->click();
            return int(QDialog::Accepted);
        };
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        QVERIFY(m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizSettings")));
        // Cleared so any later start dialog is simply accepted again.
        m_onStartTyping = nullptr;
    }
};

// Runs both test classes under one QApplication. Each object lives in its own block, so the first
// class's folder and host are gone before the second class is built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int nStatus = 0;
    {
        TestSettings t;
        // The statuses are ORed together, so the exit code is nonzero if either class has a
        // failure.
        nStatus |= QTest::qExec(&t, argc, argv);
    }
    {
        TestSettingsInTheTutor t;
        nStatus |= QTest::qExec(&t, argc, argv);
    }
    return nStatus;
}

#include "tst_settings.moc"
