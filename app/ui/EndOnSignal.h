#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the program on SIGTERM, SIGINT and SIGHUP the way closing its window does. The signal
// handler only writes a byte into a socket pair; the GUI thread reads it through a socket notifier
// and calls the given function there, once. Nothing else runs inside the handler, so a signal
// arriving during a save never leaves a file half-written. The previous handlers come back when
// the object is destroyed. Where the platform has no such signals, nothing is installed.
class CEndOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit CEndOnSignal(std::function<void()> fnEnd, QObject* pParent = nullptr);
    ~CEndOnSignal() override;
    CEndOnSignal(const CEndOnSignal&) = delete;
    CEndOnSignal& operator=(const CEndOnSignal&) = delete;

    // A signal arrived and the function ran.
    bool Requested() const { return m_bRequested; }

private:
    void OnSocket();

    std::function<void()> m_fnEnd;
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bRequested = false;
};
