#pragma once

#include <QString>

namespace veltrane::e2e {

// Counts the accesses to one existing file by any process, from the moment the watch is made
// (inotify). Lets a test wait for a program to have looked at or written a file.
class FileWatch {
public:
    explicit FileWatch(const QString& path);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool isValid() const { return m_watch >= 0; }
    // How often the file was opened.
    int opens();
    // How often a process that had it open for writing closed it.
    int writes();

private:
    void readEvents();

    int m_fd = -1;
    int m_watch = -1;
    int m_opens = 0;
    int m_writes = 0;
};

} // namespace veltrane::e2e
