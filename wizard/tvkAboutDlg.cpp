#include "wizard/tvkAboutDlg.h"

#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "resources/tastino/TastinoProduct.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFramePage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Creates a rich-text label whose link opens in the system's handler. The address and the shown
// text are HTML-escaped, so characters such as < or & in them cannot break the markup.
QLabel* MakeLink(QWidget* pParent, const QString& strName, const QString& strShown, const QString& strUrl)
{
    auto* pLink = new QLabel(pParent);
    pLink->setObjectName(strName);
    pLink->setTextFormat(Qt::RichText);
    pLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    pLink->setOpenExternalLinks(true);
    pLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(strUrl.toHtmlEscaped(), strShown.toHtmlEscaped()));
    return pLink;
}
} // namespace

CtvkAboutDlg::CtvkAboutDlg(const QString& strWebAddress, const QString& strMailAddress, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(QStringLiteral("CtvkAboutDlg"));
    setWindowTitle(QStringLiteral("Über Tastino"));

    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("aboutPicture"));
    QImage picture(QString::fromStdString(GetProgramFilePath("image", "tvk_2.jpg")));
    // When the picture fails to load, the label stays empty and gets no fixed size, so the text
    // column takes the room.
    if (!picture.isNull()) {
        m_pPicture->setPixmap(QPixmap::fromImage(picture));
        m_pPicture->setFixedSize(picture.size());
    }

    const QString strProduct = QString::fromUtf8(kTastinoProductName);
    m_pProduct = new QLabel(strProduct, this);
    m_pProduct->setObjectName(QStringLiteral("aboutProduct"));
    m_pProduct->setFont(CtvkFramePage::TitleFont(font()));

    m_pVersion = new QLabel(this);
    m_pVersion->setObjectName(QStringLiteral("aboutVersion"));
    // The version line joins resource string 4000 and the product version with a space.
    m_pVersion->setText(TvkString(4000) + QLatin1Char(' ') + QString::fromUtf8(kTastinoProductVersion));

    m_pNotice = new QLabel(this);
    m_pNotice->setObjectName(QStringLiteral("aboutNotice"));
    m_pNotice->setText(QStringLiteral("%1  %2").arg(QString::fromUtf8(kTastinoLegalCopyright),
                                                     QString::fromUtf8(kTastinoCompanyName)));

    m_pWebLink = MakeLink(this, QStringLiteral("aboutWebLink"), strWebAddress, strWebAddress);
    // The mail link shows the bare address, but its target adds the mailto: scheme, so a click
    // opens a mail program.
    m_pMailLink = MakeLink(this, QStringLiteral("aboutMailLink"), strMailAddress,
                           QStringLiteral("mailto:") + strMailAddress);

    auto* pText = new QVBoxLayout();
    pText->setSpacing(6);
    pText->addWidget(m_pProduct);
    pText->addWidget(m_pVersion);
    pText->addWidget(m_pNotice);
    pText->addSpacing(10);
    pText->addWidget(m_pWebLink);
    pText->addWidget(m_pMailLink);
    pText->addStretch(1);

    auto* pTop = new QHBoxLayout();
    pTop->setSpacing(16);
    pTop->addWidget(m_pPicture, 0, Qt::AlignTop);
    // The text column gets stretch 1 and the picture none, so any extra width goes to the text.
    pTop->addLayout(pText, 1);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(14, 14, 14, 10);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pButtons);
}

int CtvkAboutDlg::DoModal()
{
    // Returns whatever TvkExecDialog returns for this dialog under the name "CtvkAboutDlg".
    return TvkExecDialog(this, QStringLiteral("CtvkAboutDlg"));
}
