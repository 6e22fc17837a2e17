#pragma once

#include "platform/FileOperations.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <sys/types.h>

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
    // A path that does not start at the root folder: which item it names would depend on the
    // folder the program happens to run in.
    RelativePath,
    // A source path ending in "." or "..": it names a folder by no name of its own.
    NamelessItem,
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
    // Gives a copied file or a folder made for a copy the permissions of its source.
    virtual int changeMode(int fd, mode_t mode);
    // Puts an open file's data, or an open folder's entries, on the storage device.
    virtual int syncItem(int fd);
};

// Where a transfer notes each temporary file it is about to create in a target folder, so that the
// ones a kill leaves behind can be found and removed later. A name is noted before the file is
// made: a kill in between leaves a noted name with no file, never a file that nobody noted.
class TemporaryFileLog {
public:
    virtual ~TemporaryFileLog() = default;

    virtual void creating(const QString& path) = 0;
};

// Whether `name` has the form of the names a transfer gives its temporary files: ".veltrane-"
// and sixteen lower-case hexadecimal digits.
bool isTransferTemporaryName(QStringView name);

struct TransferResult {
    int errors = 0;
    bool cancelled = false;
    // Items copied whole whose permissions the target's file system cannot hold (FAT, exFAT):
    // they keep the ones it gives them. The first of them is named, the others only counted.
    int modesNotKept = 0;
    TransferError firstModeNotKept;
};

// Moves, copies or deletes a list of files and folders, replacing without asking: folders are
// copied with everything in them and merged into a folder of the same name in the target; a
// file of the same name is replaced through a temporary file beside it, so the old one survives
// a failed copy; a move renames within one file system and copies, then deletes each item whose
// copy succeeded, across file systems; a delete is permanent. Symbolic links are copied, moved
// and deleted as links. Copies keep the permissions and the modification time.
//
// Paths must be absolute and are used as written: ".." and links in them are resolved by the
// system as it opens them, never by editing the text, so the item acted on is the one the path
// names on disk.
//
// A move across file systems deletes no source before its copy is on the storage device: each
// copied file is synced before it takes its name, each folder made for the move is synced into
// its parent when made, and the folder holding the copies is synced before their sources are
// deleted. A power cut or a pulled stick then leaves the item in one place or both, never in
// neither.
class FileTransfer {
public:
    static constexpr std::size_t ChunkSize = std::size_t{1} << 20;

    explicit FileTransfer(TransferObserver& observer, FileSystemCalls* calls = nullptr,
                          TemporaryFileLog* temporaries = nullptr);

    // `targetFolder` must exist; a delete ignores it.
    TransferResult run(Operation operation, const QStringList& sources,
                       const QString& targetFolder);

private:
    TransferObserver& m_observer;
    FileSystemCalls* m_calls;
    TemporaryFileLog* m_temporaries;
};

// Makes the folder at the absolute `path` and every missing folder above it, each one synced into
// its parent, so that a move into them outlives a power cut. ".." and links are resolved by the
// system. Returns 0 or the errno of the failure; an existing folder is no failure.
int createFolderPath(const QString& path);

} // namespace veltrane::files
