#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <utility>

namespace veltrane::e2e {

// Another program that takes the clipboard with several formats at once, as a word processor or
// a browser does. It keeps the clipboard until it is ended, or with `exitAfterMs` quits on its
// own after that time, handing its clipboard to a clipboard manager when one runs.
class ClipboardOwner {
public:
    using Formats = QList<std::pair<QString, QByteArray>>;

    ClipboardOwner(const Formats& formats, const QProcessEnvironment& environment,
                   const QString& folder, int exitAfterMs = -1);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // It owns the clipboard (it said so).
    bool isReady() const { return m_ready; }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    void kill();
    QString describe() const;

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace veltrane::e2e
