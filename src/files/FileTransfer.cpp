#include "files/FileTransfer.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace veltrane::files {
namespace {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Closes and returns the errno of a failed close, else 0.
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd = -1;
};

using FileId = std::pair<quint64, quint64>;

FileId idOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool isFolder(const struct stat& info)
{
    return S_ISDIR(info.st_mode);
}

mode_t permissionsOf(const struct stat& info)
{
    return info.st_mode & 0777;
}

QString joined(const QString& folder, const QByteArray& name)
{
    const QString text = QString::fromUtf8(name);
    return folder.endsWith(u'/') ? folder + text : folder + u'/' + text;
}

// One item: its name in an open folder, and its whole path for messages.
struct Item {
    int folder = -1;
    QByteArray name;
    QString path;

    Item child(int childFolder, const QByteArray& childName) const
    {
        return {childFolder, childName, joined(path, childName)};
    }
};

int statOf(const Item& item, struct stat& info)
{
    return ::fstatat(item.folder, item.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                          : errno;
}

// Opens a folder for listing its names; a link is not followed.
int openForListing(const Item& item, UniqueFd& fd)
{
    fd = UniqueFd(::openat(item.folder, item.name.constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fd.valid() ? 0 : errno;
}

// Opens a folder only as the place of the items in it; a link is not followed.
int openAsPlace(const Item& item, UniqueFd& fd)
{
    fd = UniqueFd(::openat(item.folder, item.name.constData(),
                           O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fd.valid() ? 0 : errno;
}

// The names in an open folder, sorted, without "." and "..".
int namesIn(int folder, std::vector<QByteArray>& names)
{
    // The folder stream owns its descriptor; the caller keeps its own.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return errno;
    DIR* const stream = ::fdopendir(copy);
    if (!stream) {
        const int code = errno;
        ::close(copy);
        return code;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int code = errno;
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    return code;
}

int readLink(const Item& item, QByteArray& target)
{
    for (qsizetype size = 256;; size *= 2) {
        target.resize(size);
        const ssize_t length = ::readlinkat(item.folder, item.name.constData(), target.data(),
                                            static_cast<size_t>(size));
        if (length < 0)
            return errno;
        if (length < size) {
            target.resize(length);
            return 0;
        }
    }
}

// Creates a new item under a fresh hidden name in `folder`; `create` returns 0 or an errno.
template <typename Create> int createTemporary(Create create, QByteArray& name)
{
    constexpr int Attempts = 100;
    int code = EEXIST;
    for (int i = 0; i < Attempts && code == EEXIST; ++i) {
        name = ".veltrane-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        code = create(name);
    }
    return code;
}

enum class Step {
    Done,
    Failed, // reported and skipped: the folders above it stay
    Stop,
};

struct Totals {
    qint64 items = 0;
    qint64 bytes = 0;

    Totals& operator+=(const Totals& other)
    {
        items += other.items;
        bytes += other.bytes;
        return *this;
    }
};

class Run {
public:
    Run(TransferObserver& observer, FileSystemCalls& calls, Operation operation)
        : m_observer(observer), m_calls(calls), m_operation(operation)
    {}

    TransferResult run(const QStringList& sources, const QString& targetFolder);

private:
    struct Source {
        QString path;
        Totals totals;
    };

    bool stopRequested();
    void announce(const QString& path);
    void advance(const Totals& totals);
    Step report(const QString& path, TransferProblem problem, int code = 0);
    Step reportSystem(const QString& path, int code)
    {
        return report(path, TransferProblem::System, code);
    }

    bool openTarget(const QString& folder);
    Totals scan(const Item& item, const struct stat& info);
    Totals totalsOf(const struct stat& info) const;
    Step runSource(const QString& path);

    // The checks a move and a copy of one item share: a stop request, a folder into itself, the
    // target's state, a target that is the item itself. Nothing when the item may go on.
    std::optional<Step> checkItem(const Item& from, const struct stat& info, const Item& to,
                                  struct stat& existing, bool& exists);
    Step moveItem(const Item& from, const struct stat& info, const Item& to);
    Step fillFolder(const Item& from, const struct stat& info, const Item& to, bool create);
    Step moveIntoFolder(const Item& from, const struct stat& info, const Item& to, bool create);
    Step copyItem(const Item& from, const struct stat& info, const Item& to);
    Step transferChildren(const Item& from, int fromFolder, const Item& to, int toFolder);
    Step copyLeaf(const Item& from, const struct stat& info, const Item& to, bool replacing);
    Step copyData(int in, int out, const Item& from, const Item& to);
    Step deleteItem(const Item& item, const struct stat& info);

    TransferObserver& m_observer;
    FileSystemCalls& m_calls;
    Operation m_operation;
    TransferResult m_result;
    TransferProgress m_progress;
    UniqueFd m_target;
    QString m_targetPath;
    // The target folder and every folder above it: a folder among them cannot go into the
    // target.
    QSet<FileId> m_targetChain;
    QHash<FileId, Totals> m_folderTotals;
    std::vector<char> m_buffer;
};

bool Run::stopRequested()
{
    if (!m_result.cancelled && m_observer.cancelRequested())
        m_result.cancelled = true;
    return m_result.cancelled;
}

void Run::announce(const QString& path)
{
    m_progress.currentPath = path;
    m_observer.progress(m_progress);
}

void Run::advance(const Totals& totals)
{
    m_progress.itemsDone += totals.items;
    m_progress.bytesDone += totals.bytes;
    m_observer.progress(m_progress);
}

Step Run::report(const QString& path, TransferProblem problem, int code)
{
    ++m_result.errors;
    if (m_observer.error({path, problem, code}) == ErrorAnswer::Cancel) {
        m_result.cancelled = true;
        return Step::Stop;
    }
    return Step::Failed;
}

bool Run::openTarget(const QString& folder)
{
    m_targetPath = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_target =
        UniqueFd(::open(m_targetPath.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_target.valid()) {
        reportSystem(m_targetPath, folder.isEmpty() ? ENOENT : errno);
        return false;
    }
    struct stat info {};
    if (::fstat(m_target.get(), &info) != 0)
        return true;
    m_targetChain.insert(idOf(info));
    UniqueFd current(::fcntl(m_target.get(), F_DUPFD_CLOEXEC, 0));
    while (current.valid()) {
        UniqueFd up(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat upInfo {};
        if (!up.valid() || ::fstat(up.get(), &upInfo) != 0 || idOf(upInfo) == idOf(info))
            break;
        m_targetChain.insert(idOf(upInfo));
        info = upInfo;
        current = std::move(up);
    }
    return true;
}

Totals Run::scan(const Item& item, const struct stat& info)
{
    const bool countBytes = m_operation != Operation::Delete;
    Totals totals{1, countBytes && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0};
    if (!isFolder(info) || stopRequested())
        return totals;
    announce(item.path);
    UniqueFd folder;
    std::vector<QByteArray> names;
    if (openForListing(item, folder) != 0 || namesIn(folder.get(), names) != 0)
        return totals;
    for (const QByteArray& name : names) {
        const Item child = item.child(folder.get(), name);
        struct stat childInfo {};
        if (statOf(child, childInfo) == 0)
            totals += scan(child, childInfo);
    }
    m_folderTotals.insert(idOf(info), totals);
    return totals;
}

Totals Run::totalsOf(const struct stat& info) const
{
    if (isFolder(info))
        return m_folderTotals.value(idOf(info), Totals{1, 0});
    return {1, S_ISREG(info.st_mode) ? qint64(info.st_size) : 0};
}

// A source as an item in its own open parent folder.
struct OpenSource {
    UniqueFd parent;
    Item item;
    int code = 0;
    bool root = false;
};

OpenSource openSource(const QString& path)
{
    OpenSource source;
    if (path.isEmpty()) {
        source.code = ENOENT;
        return source;
    }
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    source.item.path = clean;
    const qsizetype slash = clean.lastIndexOf(u'/');
    source.item.name = clean.mid(slash + 1).toUtf8();
    if (source.item.name.isEmpty()) {
        source.root = true;
        return source;
    }
    const QString parent = slash > 0 ? clean.left(slash) : u"/"_s;
    source.parent = UniqueFd(::open(parent.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    source.code = source.parent.valid() ? 0 : errno;
    source.item.folder = source.parent.get();
    return source;
}

Step Run::runSource(const QString& path)
{
    const OpenSource source = openSource(path);
    if (source.root)
        return report(source.item.path, TransferProblem::RootFolder);
    struct stat info {};
    const int code = source.code != 0 ? source.code : statOf(source.item, info);
    if (code != 0)
        return reportSystem(source.item.path.isEmpty() ? path : source.item.path, code);
    if (m_operation == Operation::Delete)
        return deleteItem(source.item, info);
    const Item to{m_target.get(), source.item.name, joined(m_targetPath, source.item.name)};
    if (m_operation == Operation::Move)
        return moveItem(source.item, info, to);
    return copyItem(source.item, info, to);
}

TransferResult Run::run(const QStringList& sources, const QString& targetFolder)
{
    if (m_operation != Operation::Delete) {
        if (!openTarget(targetFolder))
            return m_result;
        m_buffer.resize(FileTransfer::ChunkSize);
    }

    std::vector<Source> scanned;
    scanned.reserve(static_cast<std::size_t>(sources.size()));
    for (const QString& path : sources) {
        Source source{path, {}};
        const OpenSource open = openSource(path);
        struct stat info {};
        if (!open.root && open.code == 0 && statOf(open.item, info) == 0)
            source.totals = scan(open.item, info);
        m_progress.itemsTotal += source.totals.items;
        m_progress.bytesTotal += source.totals.bytes;
        scanned.push_back(source);
        if (m_result.cancelled)
            return m_result;
    }

    Totals done;
    for (const Source& source : scanned) {
        if (stopRequested() || runSource(source.path) == Step::Stop)
            break;
        // Skipped parts of a source count as done, so the progress keeps to its totals.
        done += source.totals;
        m_progress.itemsDone = done.items;
        m_progress.bytesDone = done.bytes;
        m_observer.progress(m_progress);
    }
    return m_result;
}

std::optional<Step> Run::checkItem(const Item& from, const struct stat& info, const Item& to,
                                   struct stat& existing, bool& exists)
{
    if (stopRequested())
        return Step::Stop;
    announce(from.path);
    if (isFolder(info) && m_targetChain.contains(idOf(info)))
        return report(from.path, TransferProblem::IntoItself);
    const int code = statOf(to, existing);
    if (code != 0 && code != ENOENT)
        return reportSystem(to.path, code);
    exists = code == 0;
    if (exists && idOf(existing) == idOf(info))
        return report(from.path, TransferProblem::OntoItself);
    return std::nullopt;
}

Step Run::moveItem(const Item& from, const struct stat& info, const Item& to)
{
    struct stat existing {};
    bool exists = false;
    if (const std::optional<Step> stop = checkItem(from, info, to, existing, exists))
        return *stop;
    if (exists && isFolder(existing)) {
        if (!isFolder(info))
            return reportSystem(to.path, EISDIR);
        return moveIntoFolder(from, info, to, false);
    }
    if (exists && isFolder(info))
        return reportSystem(to.path, ENOTDIR);

    const int renamed =
        m_calls.renameItem(from.folder, from.name.constData(), to.folder, to.name.constData());
    if (renamed == 0) {
        advance(totalsOf(info));
        return Step::Done;
    }
    if (renamed != EXDEV)
        return reportSystem(from.path, renamed);
    // Another file system: copy, then delete what was copied.
    if (isFolder(info))
        return moveIntoFolder(from, info, to, true);
    const Step copied = copyLeaf(from, info, to, exists);
    if (copied != Step::Done)
        return copied;
    if (const int removed = m_calls.removeItem(from.folder, from.name.constData(), 0); removed != 0)
        return reportSystem(from.path, removed);
    return Step::Done;
}

// Moves or copies the content of the folder `from` into the folder `to`, made first when `create`
// is set. A folder made here gets the source's rights and time once its content is in; a folder
// that was there keeps its own.
Step Run::fillFolder(const Item& from, const struct stat& info, const Item& to, bool create)
{
    UniqueFd source;
    if (const int code = openForListing(from, source); code != 0)
        return reportSystem(from.path, code);
    if (create && ::mkdirat(to.folder, to.name.constData(), 0700) != 0)
        return reportSystem(to.path, errno);
    UniqueFd target;
    if (const int code = openAsPlace(to, target); code != 0)
        return reportSystem(to.path, code);
    const Step step = transferChildren(from, source.get(), to, target.get());
    if (step == Step::Stop || !create)
        return step;
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::fchmodat(to.folder, to.name.constData(), permissionsOf(info), 0) != 0 ||
        ::utimensat(to.folder, to.name.constData(), times, 0) != 0)
        return reportSystem(to.path, errno);
    return step;
}

// Moves the content of a folder into the folder `to` (made first when `create` is set), then
// removes the emptied source folder.
Step Run::moveIntoFolder(const Item& from, const struct stat& info, const Item& to, bool create)
{
    if (const Step step = fillFolder(from, info, to, create); step != Step::Done)
        return step;
    if (const int code = m_calls.removeItem(from.folder, from.name.constData(), AT_REMOVEDIR);
        code != 0)
        return reportSystem(from.path, code);
    advance({1, 0});
    return Step::Done;
}

Step Run::copyItem(const Item& from, const struct stat& info, const Item& to)
{
    struct stat existing {};
    bool exists = false;
    if (const std::optional<Step> stop = checkItem(from, info, to, existing, exists))
        return *stop;
    if (!isFolder(info)) {
        if (exists && isFolder(existing))
            return reportSystem(to.path, EISDIR);
        return copyLeaf(from, info, to, exists);
    }
    if (exists && !isFolder(existing))
        return reportSystem(to.path, ENOTDIR);

    const Step step = fillFolder(from, info, to, !exists);
    if (step == Step::Stop)
        return step;
    advance({1, 0});
    return step;
}

Step Run::transferChildren(const Item& from, int fromFolder, const Item& to, int toFolder)
{
    std::vector<QByteArray> names;
    if (const int code = namesIn(fromFolder, names); code != 0)
        return reportSystem(from.path, code);
    bool failed = false;
    for (const QByteArray& name : names) {
        const Item source = from.child(fromFolder, name);
        const Item target = to.child(toFolder, name);
        struct stat info {};
        Step step = Step::Done;
        if (const int code = statOf(source, info); code != 0)
            step = reportSystem(source.path, code);
        else if (m_operation == Operation::Move)
            step = moveItem(source, info, target);
        else
            step = copyItem(source, info, target);
        if (step == Step::Stop)
            return step;
        failed = failed || step == Step::Failed;
    }
    return failed ? Step::Failed : Step::Done;
}

// Copies a file, link or special file to a hidden name beside `to`, then renames it over `to`.
Step Run::copyLeaf(const Item& from, const struct stat& info, const Item& to, bool replacing)
{
    QByteArray temporary;
    const auto discard = [&] { ::unlinkat(to.folder, temporary.constData(), 0); };
    const struct timespec times[2] = {info.st_atim, info.st_mtim};

    if (S_ISREG(info.st_mode)) {
        UniqueFd in(
            ::openat(from.folder, from.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.valid())
            return reportSystem(from.path, errno);
        UniqueFd out;
        const int created = createTemporary(
            [&](const QByteArray& name) {
                out = UniqueFd(::openat(to.folder, name.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                return out.valid() ? 0 : errno;
            },
            temporary);
        if (created != 0)
            return reportSystem(to.path, created);
        const Step copied = copyData(in.get(), out.get(), from, to);
        if (copied != Step::Done) {
            discard();
            return copied;
        }
        int code = 0;
        if (::fchmod(out.get(), permissionsOf(info)) != 0 || ::futimens(out.get(), times) != 0 ||
            (replacing && ::fsync(out.get()) != 0))
            code = errno;
        if (const int closed = out.close(); code == 0)
            code = closed;
        if (code != 0) {
            discard();
            return reportSystem(to.path, code);
        }
    } else if (S_ISLNK(info.st_mode)) {
        QByteArray target;
        if (const int code = readLink(from, target); code != 0)
            return reportSystem(from.path, code);
        const int created = createTemporary(
            [&](const QByteArray& name) {
                return ::symlinkat(target.constData(), to.folder, name.constData()) == 0 ? 0
                                                                                         : errno;
            },
            temporary);
        if (created != 0)
            return reportSystem(to.path, created);
        if (::utimensat(to.folder, temporary.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            const int code = errno;
            discard();
            return reportSystem(to.path, code);
        }
    } else {
        const int created = createTemporary(
            [&](const QByteArray& name) {
                return ::mknodat(to.folder, name.constData(), info.st_mode, info.st_rdev) == 0
                           ? 0
                           : errno;
            },
            temporary);
        if (created != 0)
            return reportSystem(to.path, created);
        if (::fchmodat(to.folder, temporary.constData(), permissionsOf(info), 0) != 0 ||
            ::utimensat(to.folder, temporary.constData(), times, 0) != 0) {
            const int code = errno;
            discard();
            return reportSystem(to.path, code);
        }
    }

    if (::renameat(to.folder, temporary.constData(), to.folder, to.name.constData()) != 0) {
        const int code = errno;
        discard();
        return reportSystem(to.path, code);
    }
    advance({1, 0});
    return Step::Done;
}

Step Run::copyData(int in, int out, const Item& from, const Item& to)
{
    for (;;) {
        const ssize_t length = ::read(in, m_buffer.data(), m_buffer.size());
        if (length < 0) {
            if (errno == EINTR)
                continue;
            return reportSystem(from.path, errno);
        }
        if (length == 0)
            return Step::Done;
        if (const int code = m_calls.writeData(out, m_buffer.data(), static_cast<size_t>(length));
            code != 0)
            return reportSystem(to.path, code);
        m_progress.bytesDone += length;
        m_observer.progress(m_progress);
        if (stopRequested())
            return Step::Stop;
    }
}

Step Run::deleteItem(const Item& item, const struct stat& info)
{
    if (stopRequested())
        return Step::Stop;
    announce(item.path);
    if (isFolder(info)) {
        UniqueFd folder;
        std::vector<QByteArray> names;
        if (int code = openForListing(item, folder);
            code != 0 || (code = namesIn(folder.get(), names)) != 0)
            return reportSystem(item.path, code);
        bool failed = false;
        for (const QByteArray& name : names) {
            const Item child = item.child(folder.get(), name);
            struct stat childInfo {};
            Step step = Step::Done;
            if (const int code = statOf(child, childInfo); code != 0)
                step = reportSystem(child.path, code);
            else
                step = deleteItem(child, childInfo);
            if (step == Step::Stop)
                return step;
            failed = failed || step == Step::Failed;
        }
        if (failed)
            return Step::Failed;
    }
    const int code =
        m_calls.removeItem(item.folder, item.name.constData(), isFolder(info) ? AT_REMOVEDIR : 0);
    if (code != 0)
        return reportSystem(item.path, code);
    advance({1, 0});
    return Step::Done;
}

} // namespace

int progressPermille(const TransferProgress& progress)
{
    const auto permille = [](qint64 done, qint64 total) {
        return static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000));
    };
    if (progress.bytesTotal > 0)
        return permille(progress.bytesDone, progress.bytesTotal);
    if (progress.itemsTotal > 0)
        return permille(progress.itemsDone, progress.itemsTotal);
    return 0;
}

QString TransferError::systemText() const
{
    return qt_error_string(code);
}

int FileSystemCalls::renameItem(int fromFolder, const char* from, int toFolder, const char* to)
{
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

int FileSystemCalls::removeItem(int folder, const char* name, int flags)
{
    return ::unlinkat(folder, name, flags) == 0 ? 0 : errno;
}

int FileSystemCalls::writeData(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

FileTransfer::FileTransfer(TransferObserver& observer, FileSystemCalls* calls)
    : m_observer(observer), m_calls(calls)
{}

TransferResult FileTransfer::run(Operation operation, const QStringList& sources,
                                 const QString& targetFolder)
{
    FileSystemCalls systemCalls;
    Run run(m_observer, m_calls ? *m_calls : systemCalls, operation);
    return run.run(sources, targetFolder);
}

} // namespace veltrane::files
