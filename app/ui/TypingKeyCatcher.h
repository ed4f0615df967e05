#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

// While a window opened in the middle of a typing (the automatic pause, a refusal message)
// stands between the student and the editor, the keys typed into it are meant for the text.
// The catcher watches the application's events for as long as it lives: the first window
// that Matches and receives a key becomes its window. Every key that types a character
// there (Enter, Backspace and Tab included) and every character an input method composes
// there (dead keys) is kept in Typed() instead of reaching the window, and the window is
// closed once through Close. Keys that type nothing (F-keys, Escape, Alt and Ctrl
// combinations, a dead key waiting for its letter) go on to the window as before.
// The caller hands Typed() to the editor once the window has closed.
class CTypingKeyCatcher : public QObject
{
public:
    using Match = std::function<bool(QWidget* pWindow)>;
    using Close = std::function<void(QWidget* pWindow)>;

    CTypingKeyCatcher(Match match, Close close);
    ~CTypingKeyCatcher() override;

    const QString& Typed() const { return m_strTyped; }

    // The text a key press types as the editor takes it ("\r" Enter, "\b" Backspace, "\t"
    // Tab), or empty when it types nothing a text could hold.
    static QString TypedText(const QKeyEvent* pEvent);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    bool IsOwnWindow(QObject* pObject);
    void Take(const QString& strText);

    Match m_match;
    Close m_close;
    QPointer<QWidget> m_pWindow;
    QString m_strTyped;
    bool m_bClosed = false;
};
