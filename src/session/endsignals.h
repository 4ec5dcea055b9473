// The signals by which a desktop program is ended from outside: SIGTERM (the
// desktop session ends, the system shuts down), SIGHUP (its terminal goes)
// and SIGINT (Ctrl+C where it was started). Each arrives as a Qt signal on
// the event loop, where the program can still write what it must keep.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tallimo {

class EndSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for the process; one object at a time. Until it
    // is destroyed the three signals no longer end the process by themselves.
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

Q_SIGNALS:
    void endRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tallimo
