#pragma once

#include <QObject>

class QSocketNotifier;

namespace veltrane::app {

// Turns SIGTERM, SIGINT and SIGHUP (log-out, a terminal closing, a kill) into a call on the
// event loop, so the program ends in the orderly way and writes its state.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

Q_SIGNALS:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
    int m_writeFd = -1;
    int m_readFd = -1;
};

} // namespace veltrane::app
