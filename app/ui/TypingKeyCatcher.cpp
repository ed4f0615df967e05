/*
 * Catches the keys typed into one window for as long as the object lives, through an event filter
 * on the whole application. IsOwnWindow adopts the first window that the Match callback accepts
 * when a key arrives there. Key events and input-method commits in that window are turned into
 * text and appended by Take, which calls Close once. The events are swallowed, so they reach
 * neither the window nor any shortcut.
 */
#include "app/ui/TypingKeyCatcher.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWidget>

CTypingKeyCatcher::CTypingKeyCatcher(Match match, Close close)
    : m_match(std::move(match))
    , m_close(std::move(close))
{
    // A filter on qApp sees the events of every object before they arrive; the destructor removes
    // it.
    qApp->installEventFilter(this);
}

CTypingKeyCatcher::~CTypingKeyCatcher()
{
    qApp->removeEventFilter(this);
}

QString CTypingKeyCatcher::TypedText(const QKeyEvent* pEvent)
{
    // Shift alone is allowed, so capitals pass; Ctrl, Alt and Meta combinations go on to the
    // window.
    if (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    // Escape types nothing and so still reaches the window.
    case Qt::Key_Escape:
        return QString();
    default:
        break;
    }
    const QString text = pEvent->text();
    // A single control character in the key's text makes the whole key type nothing.
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QString(); // Delete and the like type nothing a text could hold
    return text;
}

bool CTypingKeyCatcher::IsOwnWindow(QObject* pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (!pWidget)
        return false;
    QWidget* pWindow = pWidget->window();
    // A window is adopted only while none is held. The QPointer clears itself if the window is
    // deleted, and the next matching window is then adopted.
    if (!m_pWindow && m_match && m_match(pWindow))
        m_pWindow = pWindow;
    return m_pWindow && pWindow == m_pWindow;
}

void CTypingKeyCatcher::Take(const QString& strText)
{
    m_strTyped += strText;
    // Keys that arrive after the first are still collected, but the window is closed only once.
    if (!m_bClosed) {
        m_bClosed = true;
        if (m_close && m_pWindow)
            m_close(m_pWindow);
    }
}

bool CTypingKeyCatcher::eventFilter(QObject* pObject, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const QString text = TypedText(static_cast<QKeyEvent*>(pEvent));
        // The empty-text check comes first, so a key that types nothing never adopts a window.
        if (text.isEmpty() || !IsOwnWindow(pObject))
            return false;
        // ShortcutOverride and KeyRelease are swallowed as well, but only the press adds text, so
        // each key counts once.
        if (pEvent->type() == QEvent::KeyPress)
            Take(text);
        // Neither a shortcut nor the window's buttons see the key (Space would press one).
        pEvent->accept();
        return true;
    }
    case QEvent::InputMethodQuery: {
        // The window takes composed characters, so that a dead key there waits for its letter.
        auto* pQuery = static_cast<QInputMethodQueryEvent*>(pEvent);
        // Only a query that asks about ImEnabled is answered here; other queries go on as usual.
        if (!(pQuery->queries() & Qt::ImEnabled) || !IsOwnWindow(pObject))
            return false;
        pQuery->setValue(Qt::ImEnabled, true);
        pQuery->accept();
        return true;
    }
    case QEvent::InputMethod: {
        if (!IsOwnWindow(pObject))
            return false;
        const QString commit = static_cast<QInputMethodEvent*>(pEvent)->commitString();
        // A pre-edit event has an empty commit: it types nothing but is still kept from the
        // window.
        if (!commit.isEmpty())
            Take(commit);
        pEvent->accept();
        return true;
    }
    default:
        return false;
    }
}
