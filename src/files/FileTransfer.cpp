#include "files/FileTransfer.h"

#include <QByteArray>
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

// The path of `name` in the folder of the item at `path`.
QString besideItem(const QString& path, const QByteArray& name)
{
    return path.left(path.lastIndexOf(u'/') + 1) + QString::fromUtf8(name);
}

// Drops the slashes that end a path; the root folder keeps its one.
QString withoutTrailingSlashes(const QString& path)
{
    qsizetype length = path.size();
    while (length > 1 && path.at(length - 1) == u'/')
        --length;
    return path.left(length);
}

bool isAbsolute(const QString& path)
{
    return path.startsWith(u'/');
}

// A file system that cannot sync has nothing more to put on its device.
int syncResult(int code)
{
    return code == EINVAL ? 0 : code;
}

// Syncs the entries of an open folder, which may be open only as a place.
int syncFolder(int folder, FileSystemCalls& calls)
{
    const UniqueFd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return readable.valid() ? syncResult(calls.syncItem(readable.get())) : errno;
}

// Permissions that the target's file system refuses to hold (FAT and exFAT refuse modes they
// cannot store) leave a copy that is whole all the same.
bool isModeRefused(int code)
{
    return code == EPERM || code == EOPNOTSUPP;
}

constexpr QStringView TemporaryPrefix = u".veltrane-";
constexpr qsizetype TemporaryDigits = 16;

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

QByteArray randomTemporaryName()
{
    return TemporaryPrefix.toUtf8() +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16)
               .rightJustified(TemporaryDigits, '0');
}

enum class Step {
    Done,
    Failed, // reported and skipped: the folders above it stay
    Stop,
};

// The outcome of two steps of one item: a stop before a failure before success.
Step worse(Step first, Step second)
{
    return std::max(first, second);
}

// A source of a move across file systems whose copy has its name but is not yet synced into its
// folder: it is deleted once that folder is. A source of the list keeps its own parent open.
struct Removal {
    int folder = -1;
    QByteArray name;
    QString path;
    UniqueFd ownFolder;
};
using Removals = std::vector<Removal>;

// The sources of the list moved across file systems wait for one sync of the target folder, in
// batches of this many, each holding its folder open.
constexpr std::size_t ListRemovalBatch = 128;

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
    Run(TransferObserver& observer, FileSystemCalls& calls, TemporaryFileLog* temporaries,
        Operation operation)
        : m_observer(observer), m_calls(calls), m_temporaries(temporaries), m_operation(operation)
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
    Step removeListSources();

    // The checks a move and a copy of one item share: a stop request, a folder into itself, the
    // target's state, a target that is the item itself. Nothing when the item may go on.
    std::optional<Step> checkItem(const Item& from, const struct stat& info, const Item& to,
                                  struct stat& existing, bool& exists);
    // A leaf copied across file systems joins `removals`, to be deleted by removeMoved.
    Step moveItem(const Item& from, const struct stat& info, const Item& to, Removals& removals);
    Step fillFolder(const Item& from, const struct stat& info, const Item& to, bool create);
    Step finishMadeFolder(const Item& to, const struct stat& info);
    Step moveIntoFolder(const Item& from, const struct stat& info, const Item& to, bool create);
    Step copyItem(const Item& from, const struct stat& info, const Item& to);
    Step transferChildren(const Item& from, int fromFolder, const Item& to, int toFolder,
                          Removals& removals);
    // Syncs the folder that holds the copies, then deletes their sources.
    Step removeMoved(int folder, const QString& folderPath, const Removals& removals);
    // Creates a new item under a fresh hidden name beside `to` and notes it; `create` returns 0
    // or an errno.
    template <typename Create> int createTemporary(Create create, const Item& to, QByteArray& name);
    Step copyLeaf(const Item& from, const struct stat& info, const Item& to, bool replacing);
    Step copyData(int in, int out, const Item& from, const Item& to);
    // A copy kept with the permissions its file system gave it.
    void noteModeNotKept(const QString& path, int code);
    Step deleteItem(const Item& item, const struct stat& info);

    TransferObserver& m_observer;
    FileSystemCalls& m_calls;
    TemporaryFileLog* m_temporaries;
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
    // The list's sources copied into the target folder, waiting for its sync.
    Removals m_listRemovals;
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
    m_targetPath = withoutTrailingSlashes(folder);
    if (folder.isEmpty()) {
        reportSystem(m_targetPath, ENOENT);
        return false;
    }
    if (!isAbsolute(folder)) {
        report(m_targetPath, TransferProblem::RelativePath);
        return false;
    }
    m_target =
        UniqueFd(::open(m_targetPath.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_target.valid()) {
        reportSystem(m_targetPath, errno);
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

// A source as an item in its own open parent folder. The parent is opened by the path as written,
// so ".." and links in it are resolved by the system.
struct OpenSource {
    UniqueFd parent;
    Item item;
    int code = 0;
    std::optional<TransferProblem> problem;
};

OpenSource openSource(const QString& path)
{
    OpenSource source;
    source.item.path = withoutTrailingSlashes(path);
    if (path.isEmpty()) {
        source.code = ENOENT;
        return source;
    }
    if (!isAbsolute(path)) {
        source.problem = TransferProblem::RelativePath;
        return source;
    }
    const qsizetype slash = source.item.path.lastIndexOf(u'/');
    const QString name = source.item.path.mid(slash + 1);
    if (name.isEmpty()) {
        source.problem = TransferProblem::RootFolder;
        return source;
    }
    if (name == u"."_s || name == u".."_s) {
        source.problem = TransferProblem::NamelessItem;
        return source;
    }
    source.item.name = name.toUtf8();
    const QString parent = slash > 0 ? source.item.path.left(slash) : u"/"_s;
    source.parent = UniqueFd(::open(parent.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    source.code = source.parent.valid() ? 0 : errno;
    source.item.folder = source.parent.get();
    return source;
}

Step Run::runSource(const QString& path)
{
    OpenSource source = openSource(path);
    if (source.problem)
        return report(source.item.path, *source.problem);
    struct stat info {};
    const int code = source.code != 0 ? source.code : statOf(source.item, info);
    if (code != 0)
        return reportSystem(source.item.path, code);
    if (m_operation == Operation::Delete)
        return deleteItem(source.item, info);
    const Item to{m_target.get(), source.item.name, joined(m_targetPath, source.item.name)};
    if (m_operation == Operation::Move) {
        // A folder of the list may hold a file moved before it, which must not come along.
        if (isFolder(info) && removeListSources() == Step::Stop)
            return Step::Stop;
        const std::size_t waiting = m_listRemovals.size();
        const Step moved = moveItem(source.item, info, to, m_listRemovals);
        if (m_listRemovals.size() > waiting)
            m_listRemovals.back().ownFolder = std::move(source.parent);
        if (m_listRemovals.size() < ListRemovalBatch)
            return moved;
        return worse(moved, removeListSources());
    }
    return copyItem(source.item, info, to);
}

Step Run::removeListSources()
{
    const Removals removals = std::exchange(m_listRemovals, {});
    return removeMoved(m_target.get(), m_targetPath, removals);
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
        if (!open.problem && open.code == 0 && statOf(open.item, info) == 0)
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
    // What was copied before a cancel is moved all the same.
    removeListSources();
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

Step Run::moveItem(const Item& from, const struct stat& info, const Item& to, Removals& removals)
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
    // Another file system: copy, then delete what was copied once it is on the device.
    if (isFolder(info))
        return moveIntoFolder(from, info, to, true);
    const Step copied = copyLeaf(from, info, to, exists);
    if (copied == Step::Done)
        removals.push_back({from.folder, from.name, from.path, UniqueFd()});
    return copied;
}

// Moves or copies the content of the folder `from` into the folder `to`, made first when `create`
// is set. A folder made here gets the source's rights and time once its content is in; a folder
// that was there keeps its own.
Step Run::fillFolder(const Item& from, const struct stat& info, const Item& to, bool create)
{
    UniqueFd source;
    if (const int code = openForListing(from, source); code != 0)
        return reportSystem(from.path, code);
    if (create) {
        if (::mkdirat(to.folder, to.name.constData(), 0700) != 0)
            return reportSystem(to.path, errno);
        // What is moved into the new folder is lost with it unless its name is on the device.
        if (m_operation == Operation::Move) {
            if (const int code = syncFolder(to.folder, m_calls); code != 0)
                return reportSystem(to.path, code);
        }
    }
    UniqueFd target;
    if (const int code = openAsPlace(to, target); code != 0)
        return reportSystem(to.path, code);
    Removals removals;
    Step step = transferChildren(from, source.get(), to, target.get(), removals);
    if (create && step != Step::Stop)
        step = worse(step, finishMadeFolder(to, info));
    return worse(step, removeMoved(target.get(), to.path, removals));
}

Step Run::finishMadeFolder(const Item& to, const struct stat& info)
{
    const UniqueFd made(
        ::openat(to.folder, to.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.valid())
        return reportSystem(to.path, errno);
    if (const int code = m_calls.changeMode(made.get(), permissionsOf(info)); code != 0) {
        if (!isModeRefused(code))
            return reportSystem(to.path, code);
        noteModeNotKept(to.path, code);
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(made.get(), times) != 0)
        return reportSystem(to.path, errno);
    return Step::Done;
}

Step Run::removeMoved(int folder, const QString& folderPath, const Removals& removals)
{
    if (removals.empty())
        return Step::Done;
    // The copies' data was synced before they took their names; the names are in the folder.
    if (const int code = syncFolder(folder, m_calls); code != 0)
        return reportSystem(folderPath, code);
    Step step = Step::Done;
    for (const Removal& removal : removals) {
        if (const int code = m_calls.removeItem(removal.folder, removal.name.constData(), 0);
            code != 0)
            step = worse(step, reportSystem(removal.path, code));
        if (step == Step::Stop)
            break;
    }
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

Step Run::transferChildren(const Item& from, int fromFolder, const Item& to, int toFolder,
                           Removals& removals)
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
            step = moveItem(source, info, target, removals);
        else
            step = copyItem(source, info, target);
        if (step == Step::Stop)
            return step;
        failed = failed || step == Step::Failed;
    }
    return failed ? Step::Failed : Step::Done;
}

template <typename Create> int Run::createTemporary(Create create, const Item& to, QByteArray& name)
{
    constexpr int Attempts = 100;
    int code = EEXIST;
    for (int i = 0; i < Attempts && code == EEXIST; ++i) {
        name = randomTemporaryName();
        if (m_temporaries)
            m_temporaries->creating(besideItem(to.path, name));
        code = create(name);
    }
    return code;
}

void Run::noteModeNotKept(const QString& path, int code)
{
    if (m_result.modesNotKept++ == 0)
        m_result.firstModeNotKept = {path, TransferProblem::System, code};
}

// Copies a file, link or special file to a hidden name beside `to`, then renames it over `to`.
// A replaced file, and any file a move copies, is synced first, so that the name never stands
// for data that is not yet on the device.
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
            to, temporary);
        if (created != 0)
            return reportSystem(to.path, created);
        const Step copied = copyData(in.get(), out.get(), from, to);
        if (copied != Step::Done) {
            discard();
            return copied;
        }
        int code = m_calls.changeMode(out.get(), permissionsOf(info));
        if (isModeRefused(code)) {
            noteModeNotKept(to.path, code);
            code = 0;
        }
        if (code == 0 && ::futimens(out.get(), times) != 0)
            code = errno;
        if (code == 0 && (replacing || m_operation == Operation::Move))
            code = syncResult(m_calls.syncItem(out.get()));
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
            to, temporary);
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
            to, temporary);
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

int FileSystemCalls::changeMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int FileSystemCalls::syncItem(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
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

bool isTransferTemporaryName(QStringView name)
{
    if (name.size() != TemporaryPrefix.size() + TemporaryDigits ||
        !name.startsWith(TemporaryPrefix))
        return false;
    return std::all_of(name.begin() + TemporaryPrefix.size(), name.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

FileTransfer::FileTransfer(TransferObserver& observer, FileSystemCalls* calls,
                           TemporaryFileLog* temporaries)
    : m_observer(observer), m_calls(calls), m_temporaries(temporaries)
{}

TransferResult FileTransfer::run(Operation operation, const QStringList& sources,
                                 const QString& targetFolder)
{
    FileSystemCalls systemCalls;
    Run run(m_observer, m_calls ? *m_calls : systemCalls, m_temporaries, operation);
    return run.run(sources, targetFolder);
}

int createFolderPath(const QString& path)
{
    if (!isAbsolute(path))
        return EINVAL;
    FileSystemCalls calls;
    UniqueFd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!folder.valid())
            return errno;
        const QByteArray name = part.toUtf8();
        const bool made = ::mkdirat(folder.get(), name.constData(), 0777) == 0;
        if (!made && errno != EEXIST)
            return errno;
        UniqueFd next(::openat(folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (made && next.valid()) {
            if (const int code = syncFolder(folder.get(), calls); code != 0)
                return code;
        }
        folder = std::move(next);
    }
    return folder.valid() ? 0 : errno;
}

} // namespace veltrane::files
