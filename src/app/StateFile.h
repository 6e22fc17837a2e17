#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <optional>

class QFile;

namespace veltrane::app {

// How far a replaced state file must have got when the write returns.
enum class Durability {
    // On the storage device: a power cut right afterwards still finds the new file. For the
    // settings, which are written rarely.
    Synced,
    // Replaced in one step for every reader and for a crash of the program, without waiting for
    // the device. For the slot files, written at every capture, where a wait of several
    // milliseconds per file would let quick clipboard changes pass uncaptured.
    CrashSafe,
};

// A file replaced in one step: the data goes to a temporary file in the target's folder, named
// after the target and followed by a dot and six random letters or digits, which is renamed over
// the target by commit(), so a crash or a full disk leaves either the old file or the new one,
// never a mix. The result is readable and writable by the owner only (0600), whatever the old
// file's permissions were. A link at the target's name is replaced, never followed, so nothing
// outside the folder is written. Without a commit the temporary file is removed and the target
// stays as it was; a kill leaves it for removeUnfinishedReplacements.
class ReplacingFile {
public:
    ReplacingFile(const QString& path, Durability durability);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    // Puts the new file in place; false on any failure of the writes or of this step.
    bool commit();

private:
    QByteArray m_path;
    QByteArray m_temporary;
    Durability m_durability;
    int m_fd = -1;
    bool m_failed = false;
};

// Removes the temporary files that replacements of the files named `targets` in `folder` left
// behind when the program was killed in the middle of a write. Only for a folder that no running
// write uses.
void removeUnfinishedReplacements(const QString& folder, const QSet<QString>& targets);

// Replaces the file at `path` with `bytes` through a `ReplacingFile`. Returns false on any
// failure; the old file then stays as it was.
bool writeStateFile(const QString& path, QByteArrayView bytes,
                    Durability durability = Durability::Synced);

// Opens the regular file at `path` for reading; `file` closes it. A link at the name is not
// followed and a FIFO or device in the file's place is never opened, so no read of it can block.
// False, with `file` left closed, when the file is missing, unreadable or not a regular file.
bool openStateFile(QFile& file, const QString& path);

// Copies the regular file at `from` over `to` through a `ReplacingFile`, a chunk at a time, so a
// file of any size costs little memory. The source is opened as by `openStateFile`, and a link at
// `to` is replaced, never written through. False on any failure; `to` then stays as it was.
bool copyStateFile(const QString& from, const QString& to, Durability durability);

// The whole content of the regular file at `path`, or nothing when it is missing, unreadable, not
// a regular file (a link, a FIFO, a device, a folder) or larger than `maxBytes`. A link is not
// followed and a FIFO or device in the file's place is never opened for reading, so nothing can
// block the read. Never reads more than `maxBytes` + 1 bytes, so a huge file costs no memory.
std::optional<QByteArray> readStateFile(const QString& path, qint64 maxBytes);

// Writes every byte to the open file `fd`, going on after an interruption; false on any error.
bool writeAll(int fd, QByteArrayView bytes);

} // namespace veltrane::app
