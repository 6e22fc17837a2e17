#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace veltrane::e2e {

// Another program that offers the soak contents (see SoakContent.h) on the clipboard one after
// another, each as soon as the clipboard manager has read the one before, so the pace is the
// manager's own. It runs until it is ended; the last content stays on offer.
class ClipboardCycler {
public:
    // What became of one content.
    struct Report {
        int index = -1;
        // Another program read it; otherwise nobody did within the tool's wait and it moved on.
        bool read = false;
    };

    // Offers contents `first` to `first + count - 1`; `filesFolder` holds soakFileNames().
    ClipboardCycler(const QProcessEnvironment& environment, const QString& filesFolder, int first,
                    int count);
    ~ClipboardCycler();
    ClipboardCycler(const ClipboardCycler&) = delete;
    ClipboardCycler& operator=(const ClipboardCycler&) = delete;

    bool started() const { return m_started; }
    // The next content's report; nothing when the tool ended or said nothing for `timeoutMs`.
    std::optional<Report> next(int timeoutMs);
    void kill();
    QString describe() const;

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace veltrane::e2e
