#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace veltrane::platform {

// Moving, copying and deleting a list of files and folders into one folder, replacing what is
// there without asking; the backend shows its own progress and error messages.
class FileOperations {
public:
    enum class Operation { Move = 1, Copy = 2, Delete = 3 };

    virtual ~FileOperations() = default;

    // Returns when the work is done. `targetFolder` is ignored by Delete.
    virtual void run(Operation operation, const QStringList& sources,
                     const QString& targetFolder) = 0;
};

// Shows the properties (size, kind, times, rights) of a list of files in the desktop's own
// window.
class FileProperties {
public:
    virtual ~FileProperties() = default;

    // True when the desktop took the request and shows the properties itself; false when it
    // cannot, and the caller shows its own window instead. Returns without waiting for the window.
    virtual bool show(const QStringList& paths) = 0;

    // Called with the paths of a request that `show` took but the desktop later failed, so the
    // caller can still show its own window.
    void setFailureHandler(std::function<void(const QStringList&)> handler)
    {
        m_onFailure = std::move(handler);
    }

protected:
    void reportFailure(const QStringList& paths) const
    {
        if (m_onFailure)
            m_onFailure(paths);
    }

private:
    std::function<void(const QStringList&)> m_onFailure;
};

// Lets the user pick a folder.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // The chosen folder, or an empty text when the user cancelled.
    virtual QString pick(const QString& initialFolder) = 0;
};

} // namespace veltrane::platform
