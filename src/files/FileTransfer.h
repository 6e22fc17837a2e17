#pragma once

#include "platform/FileOperations.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace veltrane::files {

using Operation = platform::FileOperations::Operation;

// How far a transfer has got. Items are files, links and folders, counted through every folder
// of the sources; bytes are the sizes of the regular files (none for a delete).
struct TransferProgress {
    qint64 itemsDone = 0;
    qint64 itemsTotal = 0;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    QString currentPath;
};

// Thousandths of the work done: by bytes when the sources hold any, else by items.
int progressPermille(const TransferProgress& progress);

enum class TransferProblem {
    System,     // a system call failed; `code` is its errno
    IntoItself, // a folder moved or copied into itself or a folder below it
    OntoItself, // an item moved or copied onto itself
    RootFolder, // the root folder as a source
};

struct TransferError {
    QString path;
    TransferProblem problem = TransferProblem::System;
    int code = 0;

    // The system's text for `code`.
    QString systemText() const;
};

enum class ErrorAnswer { Skip, Cancel };

// What a transfer tells the one who watches it, and asks it.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    virtual void progress(const TransferProgress& progress) = 0;
    // Skip goes on with the rest; Cancel ends the transfer.
    virtual ErrorAnswer error(const TransferError& error) = 0;
    // Asked between items and between the chunks of a file; true ends the transfer.
    virtual bool cancelRequested() = 0;
};

// The system calls whose failures tests cannot produce with real files. Each returns 0 or the
// errno of the failure.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    // Renames an item to its place in the target; EXDEV makes a move copy and delete instead.
    virtual int renameItem(int fromFolder, const char* from, int toFolder, const char* to);
    // Removes a file or link, or with AT_REMOVEDIR an empty folder.
    virtual int removeItem(int folder, const char* name, int flags);
    // Writes all of `data`.
    virtual int writeData(int fd, const char* data, std::size_t size);
};

struct TransferResult {
    int errors = 0;
    bool cancelled = false;
};

// Moves, copies or deletes a list of files and folders, replacing without asking: folders are
// copied with everything in them and merged into a folder of the same name in the target; a
// file of the same name is replaced through a temporary file beside it, so the old one survives
// a failed copy; a move renames within one file system and copies, then deletes each item whose
// copy succeeded, across file systems; a delete is permanent. Symbolic links are copied, moved
// and deleted as links. Copies keep the permissions and the modification time.
class FileTransfer {
public:
    static constexpr std::size_t ChunkSize = std::size_t{1} << 20;

    explicit FileTransfer(TransferObserver& observer, FileSystemCalls* calls = nullptr);

    // `targetFolder` must exist; a delete ignores it.
    TransferResult run(Operation operation, const QStringList& sources,
                       const QString& targetFolder);

private:
    TransferObserver& m_observer;
    FileSystemCalls* m_calls;
};

} // namespace veltrane::files
