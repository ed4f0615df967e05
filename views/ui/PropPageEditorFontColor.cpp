/*
 * Settings page for the editor's font, size, cursor type and colours, with a live sample.
 * OnInitDialog fills the combo boxes from the settings and only then connects their signals. Every
 * change runs UpdatePreview, which writes the check box, face and height straight into the
 * settings and copies the chosen colours into CStaticTextSample, whose font pointer is the
 * settings' own logical font. Picker colours and the cursor type reach the settings only in
 * StoreStep, which Next, Back and OK run. ArrangeColumns and GrowForSample fit the layout to the
 * screen.
 */
#include "views/ui/PropPageEditorFontColor.h"

#include "common/Fields.h"
#include "common/ui/ScreenFit.h"
#include "data/DataSettings.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/SettingsSets.h"
#include "views/ui/ColorPicker.h"
#include "views/ui/EditorLook.h"
#include "views/ui/StaticTextSample.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CPropPageEditorFontColor::CPropPageEditorFontColor(CDataSettings* pSettings, const QImage* pHeaderPicture,
                                                   unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Farben und Schrift"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pSettings(pSettings)
{
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(20, 12, 20, 6);
    // Font, size and cursor on the left, the colours on the right; where the screen is too
    // narrow for both side by side (a small screen, a large scale) the colours go below
    // (ArrangeColumns), so that the page never needs a horizontal scroll bar.
    auto* pLeft = new QGridLayout();
    pLeft->setHorizontalSpacing(10);
    auto* pRight = new QGridLayout();
    pRight->setHorizontalSpacing(10);
    // Column 0 puts the pair into the left grid and any other value into the right one; within a
    // grid the label goes in column 0 and its control in column 1.
    auto label = [&](const QString& text, QWidget* pBuddy, int nRow, int nColumn) {
        QGridLayout* pGrid = nColumn == 0 ? pLeft : pRight;
        auto* pLabel = new QLabel(text, Body());
        pLabel->setBuddy(pBuddy);
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(pBuddy, nRow, 1);
    };
    m_pComboFont = new QComboBox(Body());
    m_pComboFont->setObjectName(QStringLiteral("comboFont"));
    m_pComboSize = new QComboBox(Body());
    m_pComboSize->setObjectName(QStringLiteral("comboSize"));
    m_pComboCursor = new QComboBox(Body());
    m_pComboCursor->setObjectName(QStringLiteral("comboCursor"));
    for (QComboBox* pCombo : {m_pComboFont, m_pComboSize, m_pComboCursor})
        pCombo->setMinimumWidth(220);
    m_pCheckColored = new QCheckBox(QStringLiteral("Buchstabenfarbe nach Fingern:"), Body());
    m_pCheckColored->setObjectName(QStringLiteral("checkColoredChars"));
    m_pCheckColored->setLayoutDirection(Qt::RightToLeft); // the box after its text, as the labels
    auto picker = [&](const char* pszName) {
        auto* p = new CColorPicker(Body());
        p->setObjectName(QString::fromLatin1(pszName));
        return p;
    };
    m_pPickerText = picker("pickerText");
    m_pPickerGray = picker("pickerGrayText");
    m_pPickerBackground = picker("pickerBackground");
    m_pPickerSign = picker("pickerSign");
    m_pPickerErrors = picker("pickerErrors");

    label(QStringLiteral("Font:"), m_pComboFont, 0, 0);
    label(QStringLiteral("Schriftgröße:"), m_pComboSize, 1, 0);
    label(QStringLiteral("Kursortyp:"), m_pComboCursor, 2, 0);
    pRight->addWidget(m_pCheckColored, 0, 0, 1, 2, Qt::AlignLeft);
    label(QStringLiteral("Buchstabenfarbe:"), m_pPickerText, 1, 3);
    label(QStringLiteral("Farbe abgeschriebener Buchstaben:"), m_pPickerGray, 2, 3);
    label(QStringLiteral("Hintergrundfarbe:"), m_pPickerBackground, 3, 3);
    label(QStringLiteral("Farbe der Zeichen:"), m_pPickerSign, 4, 3);
    label(QStringLiteral("Fehlerfarbe:"), m_pPickerErrors, 5, 3);
    // The empty row 3 takes the left grid's spare height, keeping its three rows at the top.
    pLeft->setRowStretch(3, 1);
    m_pColumns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_pColumns->setSpacing(10);
    m_pColumns->addLayout(pLeft);
    // Item 1 of m_pColumns is this stretch. ArrangeColumns reads items 0 and 2 and sets item 1's
    // stretch, so the order of these three additions matters.
    m_pColumns->addStretch(1);
    m_pColumns->addLayout(pRight);
    pLayout->addLayout(m_pColumns);

    m_pGroupSample = new QGroupBox(QStringLiteral("Schriftmuster:"), Body());
    auto* pGroupLayout = new QVBoxLayout(m_pGroupSample);
    m_pSample = new CStaticTextSample(m_pGroupSample);
    m_pSample->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pGroupLayout->addWidget(m_pSample);
    pLayout->addWidget(m_pGroupSample, 1);

    for (const std::string& entry : FontSizeEntries())
        m_pComboSize->addItem(QString::fromStdString(entry));
    // Item data 0 to 3 is the cursor type, the same numbers EditorCursorPicture draws.
    for (int i = 0; i < 4; ++i)
        m_pComboCursor->addItem(TvkString(194 + i), i);
}

int CPropPageEditorFontColor::DpiY() const
{
    // A positive m_nDpiY overrides the widget's logical vertical resolution.
    return m_nDpiY > 0 ? m_nDpiY : logicalDpiY();
}

CColorPicker* CPropPageEditorFontColor::Pickers(int i) const
{
    CColorPicker* arr[] = {m_pPickerText, m_pPickerGray, m_pPickerBackground, m_pPickerSign, m_pPickerErrors};
    // There is no range check: i must be 0 to 4, in the order text, grey text, background, sign,
    // errors.
    return arr[i];
}

void CPropPageEditorFontColor::ArrangeColumns(int nAvailableWidth)
{
    // Side by side needs both blocks' minimum widths, the page's margins and a scroll bar.
    QLayoutItem* pLeft = m_pColumns->itemAt(0);
    QLayoutItem* pRight = m_pColumns->itemAt(2);
    // This is twice the 20-pixel side margin, twice the spacing, a scroll bar and 40 more. With
    // blocks of 300 and 350 pixels, spacing 10 and a 17-pixel scroll bar, 767 pixels are needed,
    // so a 700-pixel screen stacks the blocks.
    const int nMargins = 2 * 20 + 2 * m_pColumns->spacing() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 40;
    const int nNeeded = pLeft->minimumSize().width() + pRight->minimumSize().width() + nMargins;
    // An unknown width (0 or less) keeps the blocks side by side.
    const bool bStacked = nAvailableWidth > 0 && nNeeded > nAvailableWidth;
    m_pColumns->setDirection(bStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // When the blocks are stacked, the stretch between them would only add a vertical gap.
    m_pColumns->setStretch(1, bStacked ? 0 : 1);
}

bool CPropPageEditorFontColor::ColoursBelow() const
{
    return m_pColumns->direction() == QBoxLayout::TopToBottom;
}

void CPropPageEditorFontColor::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    if (const QScreen* pScreen = screen())
        ArrangeColumns(pScreen->availableGeometry().width());
    const QPalette pal = palette();
    // The defaults follow the palette for text and background and are fixed colours for the rest.
    m_pPickerText->SetDefaultColor(pal.color(QPalette::Active, QPalette::WindowText));
    m_pPickerGray->SetDefaultColor(QColor(125, 125, 125));
    m_pPickerBackground->SetDefaultColor(pal.color(QPalette::Active, QPalette::Base));
    m_pPickerSign->SetDefaultColor(QColor(125, 125, 250));
    m_pPickerErrors->SetDefaultColor(QColor(240, 30, 30));

    {
        // Blocked so that clearing, filling and selecting emit no currentIndexChanged.
        const QSignalBlocker blockFont(m_pComboFont);
        const QSignalBlocker blockSize(m_pComboSize);
        const QSignalBlocker blockCursor(m_pComboCursor);
        m_pComboFont->clear();
        m_pComboFont->addItems(QFontDatabase::families());
        m_pComboFont->view()->setMinimumWidth(285);
        // A face the system only knows as a substitute (Arial here) is listed too.
        const QString face = QStringFromCp1250(m_pSettings->m_sLogFont.lfFaceName);
        // MatchFixedString compares case-insensitively, and the added face is sorted into place
        // among the families.
        if (!face.isEmpty() && m_pComboFont->findText(face, Qt::MatchFixedString) < 0) {
            m_pComboFont->addItem(face);
            m_pComboFont->model()->sort(0);
        }
        m_pComboFont->setCurrentIndex(m_pComboFont->findText(face, Qt::MatchFixedString));
        // The size of the stored height; where no entry matches (a resolution the list was not
        // made for), the nearest, so that the first preview does not write a height of 0.
        std::vector<std::string> sizes;
        for (int i = 0; i < m_pComboSize->count(); ++i)
            sizes.push_back(m_pComboSize->itemText(i).toStdString());
        m_pComboSize->setCurrentIndex(FontSizeEntryForHeight(sizes, m_pSettings->m_sLogFont.lfHeight, DpiY()));
        // A stored type with no matching item gives index -1, and the sample then keeps its own
        // cursor type.
        m_pComboCursor->setCurrentIndex(m_pComboCursor->findData(m_pSettings->m_nCursorType));
    }
    UpdateData(false);
    EnablePickers();
    // The sample draws from the settings' own logical font, so every WriteFontFields call shows up
    // without copying.
    m_pSample->m_pLogFont = &m_pSettings->m_sLogFont;

    connect(m_pComboFont, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(m_pComboSize, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(m_pComboCursor, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(m_pCheckColored, &QCheckBox::clicked, this, [this] { OnColoredChars(); });
    for (int i = 0; i < 5; ++i)
        connect(Pickers(i), &CColorPicker::ColorChosen, this, [this] { UpdatePreview(); });
    // This first preview already writes the selected face and height into the settings.
    UpdatePreview();
}

void CPropPageEditorFontColor::OnSetActive()
{
    // The pickers are reloaded on every activation, so colours written into the settings while the
    // page was hidden (StorePictureSetChoice writes the same fields) are shown.
    SetPickersFromSettings();
    UpdatePreview();
    CtvkFramePage::OnSetActive();
    // Once the page is laid out, the sample's room for a large stored font.
    QTimer::singleShot(0, this, [this] { GrowForSample(); });
}

bool CPropPageEditorFontColor::UpdateData(bool bSave)
{
    if (bSave)
        m_pSettings->m_bUseColoredChars = m_pCheckColored->isChecked() ? 1 : 0;
    else
        m_pCheckColored->setChecked(m_pSettings->m_bUseColoredChars != 0);
    return true;
}

void CPropPageEditorFontColor::SetPickersFromSettings()
{
    const CDataSettings& s = *m_pSettings;
    m_pPickerBackground->SetColor(QColorFromColorRef(s.m_nColorBackground));
    m_pPickerText->SetColor(QColorFromColorRef(s.m_nColorText));
    m_pPickerGray->SetColor(QColorFromColorRef(s.m_nColorGrayText));
    m_pPickerSign->SetColor(QColorFromColorRef(s.m_nColorSign));
    m_pPickerErrors->SetColor(QColorFromColorRef(s.m_nColorErrors));
}

void CPropPageEditorFontColor::EnablePickers()
{
    // While characters are coloured by finger the pickers are disabled; their swatches fade but
    // keep their colours.
    for (int i = 0; i < 5; ++i)
        Pickers(i)->setEnabled(m_pSettings->m_bUseColoredChars == 0);
}

void CPropPageEditorFontColor::WriteFontFields(bool bCharSet)
{
    STvkLogFont& f = m_pSettings->m_sLogFont;
    if (m_pComboFont->currentIndex() >= 0) {
        // The face is cut to kMaxFaceName bytes of its Cp1250 form; with no font selected, the
        // face and width stay as they are.
        f.lfFaceName = Cp1250FromQString(m_pComboFont->currentText()).substr(0, STvkLogFont::kMaxFaceName);
        f.lfWidth = 0; // the installed fonts are listed at their natural width
    }
    // No selected size gives 0 points and hence a height of 0, which QFontFromLogFont treats as
    // the default size. "12" at 96 dpi gives -16.
    const int nSize = m_pComboSize->currentIndex() >= 0 ? AtoiLike(m_pComboSize->currentText().toStdString()) : 0;
    f.lfHeight = FontHeightFromPoints(nSize, DpiY());
    // The character set is written only from the preview, whose call passes true; StoreStep passes
    // false and leaves it alone.
    if (bCharSet)
        f.lfCharSet = 238;
}

void CPropPageEditorFontColor::UpdatePreview()
{
    UpdateData(true);
    WriteFontFields(true);
    CStaticTextSample& sample = *m_pSample;
    // When characters are coloured by finger, the sample uses fixed colours, with the background
    // taken from m_nColorBackground2 rather than from the picker.
    if (m_pSettings->m_bUseColoredChars) {
        sample.m_colorBackground = QColorFromColorRef(m_pSettings->m_nColorBackground2);
        sample.m_colorText = QColor(0, 0, 0);
        sample.m_colorDone = QColor(125, 125, 125);
        sample.m_colorSign = QColor(160, 160, 160);
        sample.m_colorCursor = QColor(160, 160, 160);
        sample.m_colorError = QColor(223, 2, 23);
    } else {
        sample.m_colorText = m_pPickerText->GetColor();
        sample.m_colorDone = m_pPickerGray->GetColor();
        sample.m_colorBackground = m_pPickerBackground->GetColor();
        sample.m_colorSign = m_pPickerSign->GetColor();
        // The cursor is drawn in the sign colour.
        sample.m_colorCursor = m_pPickerSign->GetColor();
        sample.m_colorError = m_pPickerErrors->GetColor();
    }
    if (m_pComboCursor->currentIndex() >= 0)
        sample.m_nCursorType = m_pComboCursor->currentData().toInt();
    sample.m_bUseColoredChars = m_pSettings->m_bUseColoredChars != 0;
    GrowForSample();
    sample.update();
    // repaint paints at once instead of waiting for the queued paint event.
    sample.repaint();
}

void CPropPageEditorFontColor::GrowForSample()
{
    // The sheet grows, as far as the screen allows, until the page needs no scroll bar and the
    // sample shows both lines (the text and the typing line under it) at the font's own size;
    // in what room is left the sample draws them smaller.
    QWidget* pWindow = window();
    // There is nothing to grow while the page is its own window or while the sample is hidden.
    if (pWindow == this || !m_pSample->isVisible())
        return;
    const QWidget* pView = Body()->parentWidget(); // the visible part of the page's controls
    // Both shortfalls add up: a body needing 520 pixels in a 480-pixel view and a sample needing
    // 90 pixels with 70 grow the window by 40 + 20 = 60 before FitIntoScreen.
    const int nMissing = std::max(0, Body()->minimumSizeHint().height() - (pView ? pView->height() : 0)) +
                         std::max(0, m_pSample->RequiredHeight() - m_pSample->height());
    if (nMissing <= 0)
        return;
    pWindow->resize(pWindow->width(), pWindow->height() + nMissing);
    FitIntoScreen(pWindow);
}

void CPropPageEditorFontColor::OnColoredChars()
{
    UpdateData(true);
    EnablePickers();
    // Turning colours by finger off resets the pickers to the stored colours, replacing any picker
    // choice not yet stored.
    if (!m_pSettings->m_bUseColoredChars)
        SetPickersFromSettings();
    UpdatePreview();
}

void CPropPageEditorFontColor::StoreStep()
{
    UpdateData(true);
    CDataSettings& s = *m_pSettings;
    // Picker colours are kept out of the settings while characters are coloured by finger.
    if (!s.m_bUseColoredChars) {
        s.m_nColorText = ColorRefFromQColor(m_pPickerText->GetColor());
        s.m_nColorGrayText = ColorRefFromQColor(m_pPickerGray->GetColor());
        s.m_nColorBackground = ColorRefFromQColor(m_pPickerBackground->GetColor());
        s.m_nColorSign = ColorRefFromQColor(m_pPickerSign->GetColor());
        s.m_nColorErrors = ColorRefFromQColor(m_pPickerErrors->GetColor());
    }
    // The face and height were already written by the last preview; this call rewrites them from
    // the current selections.
    WriteFontFields(false);
    if (m_pComboCursor->currentIndex() >= 0)
        s.m_nCursorType = m_pComboCursor->currentData().toInt();
}

void CPropPageEditorFontColor::OnNext()
{
    // The page's values are stored before the base class acts, as in Back and OK.
    StoreStep();
    CtvkFramePage::OnNext();
}

void CPropPageEditorFontColor::OnBack()
{
    StoreStep();
    CtvkFramePage::OnBack();
}

void CPropPageEditorFontColor::OnOK()
{
    StoreStep();
    CtvkFramePage::OnOK();
}
