/*
 * Loads the student's sound sets with the error handling the application wants, keeps a status-bar
 * note while there is no sound device, and delays starting the sound library until a dialog has
 * been painted. The delay is handled by a short-lived object that filters all application events.
 * It starts the player once, at the first dialog paint or when the fallback timer fires, and then
 * deletes itself.
 */
#include "views/ui/SoundSetup.h"

#include "store/DataFolder.h"
#include "common/Log.h"
#include "common/ui/ModalHost.h"
#include "platform/SoundDeviceNotice.h"
#include "platform/sound/DataPlaySounds.h"
#include "views/ui/ViewExtension.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

void ShowNoSoundDeviceNote(QWidget* pParent, bool bShow)
{
    auto* pMain = pParent ? qobject_cast<QMainWindow*>(pParent->window()) : nullptr;
    if (!pMain)
        return;
    QStatusBar* pStatus = pMain->statusBar();
    // The label is found again by its object name, so repeated calls reuse one note instead of
    // adding more.
    auto* pNote = pStatus->findChild<QLabel*>(QString::fromLatin1(kNoSoundDeviceNoteName));
    if (!pNote && !bShow)
        return;
    if (!pNote) {
        pNote = new QLabel(QString::fromUtf8(kNoSoundDeviceNote), pStatus);
        pNote->setObjectName(QString::fromLatin1(kNoSoundDeviceNoteName));
        pStatus->insertPermanentWidget(0, pNote);
    }
    pNote->setVisible(bShow);
}

int32_t LoadStudentSounds(QWidget* pParent, CDataPlaySounds& player, int32_t bSilent,
                          const std::string& strSoundSet, const std::string& strMetronomeSet,
                          int32_t nSoundVolume, int32_t nMetronomeVolume)
{
    std::string error;
    const int32_t result = player.SetSoundAndMetronomeTypes(bSilent, strSoundSet, strMetronomeSet, error,
                                                            nSoundVolume, nMetronomeVolume);
    // The note follows each load: it is shown only when loading returned zero with an init error,
    // and hidden otherwise.
    ShowNoSoundDeviceNote(pParent, result == 0 && !player.m_strInitError.empty());
    // Any nonzero result returns here, with nothing logged or shown.
    if (result)
        return result;
    WriteToAppLog(1, kLogTypingTutorial, error);
    if (!player.m_strInitError.empty()) {
        // No sound device: many school computers have none. The student is told once per
        // installation; the status bar says it every time; the lesson goes on without sounds.
        if (!FirstNoSoundDeviceNotice(GetDataFilePath("log", kNoSoundDeviceMarker), error))
            return result;
    }
    const QString text = ViewResourceString(
        246, "Die Geräusche für dieses Programm können nicht geladen werden.\n"
             "Schauen Sie in die Log-Datei und kontaktieren Sie unsere technische Unterstützung.");
    TvkMessageBox(pParent, 246, text, QMessageBox::Critical);
    return result;
}

namespace {

// Watches the application's paint events for the first one inside a dialog.
class CFirstDialogPaint : public QObject
{
public:
    CFirstDialogPaint(CDataPlaySounds& player, QObject* pContext) : QObject(pContext), m_player(player)
    {
        // The filter sees the events of every object, so a dialog is noticed whichever window it
        // is. The timer bound to this object starts the player anyway if no dialog is painted in
        // time.
        qApp->installEventFilter(this);
        QTimer::singleShot(kSoundStartLatestMs, this, [this] { Start(); });
    }
    ~CFirstDialogPaint() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && pWatched->isWidgetType()) {
            QWidget* pWindow = static_cast<QWidget*>(pWatched)->window();
            if (qobject_cast<QDialog*>(pWindow) && pWindow->isVisible())
                QTimer::singleShot(0, this, [this] { Start(); }); // after the whole window is painted
        }
        return false;
    }

private:
    void Start()
    {
        qApp->removeEventFilter(this);
        // Several paints can queue Start before deleteLater takes effect, and the timer can still
        // fire; this flag lets only the first call start the player.
        if (!m_bStarted)
            m_player.StartInBackground();
        m_bStarted = true;
        deleteLater();
    }

    CDataPlaySounds& m_player;
    bool m_bStarted = false;
};

} // namespace

void StartSoundsAfterFirstDialog(CDataPlaySounds& player, QObject* pContext)
{
    // The object is parented to pContext, so it is destroyed with it and its timers and filter go
    // too; otherwise it deletes itself in Start.
    new CFirstDialogPaint(player, pContext);
}
