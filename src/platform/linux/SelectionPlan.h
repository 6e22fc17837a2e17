#pragma once

#include "platform/Clipboard.h"
#include "platform/linux/MimeFormats.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace veltrane::platform::linux_backend {

// What one read of the clipboard brought back, in the owner's terms.
struct SelectionRead {
    enum class Status {
        // The formats below are what the owner gave while it kept the selection.
        Read,
        // Nobody owns the clipboard.
        NoOwner,
        // The selection changed hands (or was set again) while it was read.
        OwnerChanged,
        // No connection, or the owner gave no list of its formats.
        Failed,
    };
    Status status = Status::Failed;
    // The formats that arrived whole, in the order the owner listed them. The text, whichever
    // encoding the owner offered it in, comes as "text/plain;charset=utf-8".
    QList<MimeFormat> formats;
    // The text or the file list was listed but did not arrive whole: too late, refused, too large.
    bool entryMissing = false;
    bool entryTooLarge = false;
    // Some other format was left out.
    bool partial = false;
    // The password manager's mark was listed; whether it said "secret" or could not be read.
    bool secret = false;
};

// What a format is to a read.
enum class FormatRole {
    // The owner's list of its formats, where it is fetched as a format itself (X11).
    FormatList,
    // The password manager's mark.
    Hint,
    Text,
    Files,
    Other,
};

// One format being read from the clipboard's owner.
struct FormatTransfer {
    enum class State { Planned, Requested, Incremental, Done, Missing, TooLarge };

    FormatTransfer(QString formatName, FormatRole formatRole, qint64 maxBytes)
        : name(std::move(formatName)), role(formatRole), limit(maxBytes)
    {}

    QString name;
    FormatRole role = FormatRole::Other;
    qint64 limit = 0;
    State state = State::Planned;
    QByteArray bytes;

    bool isPending() const { return state == State::Planned || isInFlight(); }
    bool isInFlight() const { return state == State::Requested || state == State::Incremental; }
};

// The most formats one read asks for besides the text, the file list and the secret mark; real
// programs offer a few dozen at most.
inline constexpr int MaxContentFormats = 64;
// The secret mark is one short word.
inline constexpr qint64 MaxHintBytes = 64;
// The most formats of an owner's list that are looked at.
inline constexpr int MaxListedFormats = 1024;

// Which of an owner's formats a read asks for, as transfers in the owner's order: the secret mark,
// the best of the text encodings, the URL list, and in the scope `Everything` the other content
// types, each name once. `make(i, role, limit)` plans `offered[i]`, or returns false when no more
// transfers fit; an empty name is passed over.
template <typename Make>
void planTransfers(const QList<QString>& offered, ReadScope scope, const ReadLimits& limits,
                   Make make);

// The next transfer to ask for: the secret mark, the text and the file list come first, so that a
// slow format cannot keep them out of the read's time.
template <typename Transfer> Transfer* nextPlanned(std::vector<Transfer>& transfers);

// Whether `transfer` may hold `size` bytes: within its own limit and what the read has left. A
// transfer that may not is marked too large and its bytes dropped.
template <typename Transfer>
bool admit(std::vector<Transfer>& transfers, FormatTransfer& transfer, qint64 size,
           const ReadLimits& limits);

// The read's result from its finished transfers; their bytes are moved into it.
template <typename Transfer> SelectionRead collect(std::vector<Transfer>& transfers);

// What a read gives the program: its formats numbered by `registry`, which takes at most
// `newNames` new names; an empty view when nobody owned the clipboard; nothing when the read
// failed or the owner changed during it.
std::unique_ptr<ClipboardView> viewOf(SelectionRead read, FormatRegistry& registry, int newNames);

namespace selection {
// The name under which the read text is handed on; it is UTF-8 whatever it was offered as.
extern const QString Utf8Text;
// Of the owner's formats, the name of the best text encoding; empty when none is offered.
QString bestTextFormat(const QList<QString>& offered);
// The role of an offered format in a read of `scope`, or nothing when it is not read.
std::optional<FormatRole> roleOf(const QString& name, const QString& textFormat, ReadScope scope,
                                 const ReadLimits& limits);
// Adds a finished transfer to a read's result.
void addTo(SelectionRead& result, FormatTransfer& transfer);
} // namespace selection

template <typename Make>
void planTransfers(const QList<QString>& offered, ReadScope scope, const ReadLimits& limits,
                   Make make)
{
    const QString textFormat = selection::bestTextFormat(offered);
    QSet<QString> planned;
    int others = 0;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        const QString& name = offered[i];
        // An owner may list a format twice; it is read once.
        if (name.isEmpty() || planned.contains(name))
            continue;
        const std::optional<FormatRole> role = selection::roleOf(name, textFormat, scope, limits);
        if (!role || (*role == FormatRole::Other && others == MaxContentFormats))
            continue;
        others += *role == FormatRole::Other ? 1 : 0;
        if (!make(i, *role, *role == FormatRole::Hint ? MaxHintBytes : limits.formatBytes))
            return;
        planned.insert(name);
    }
}

template <typename Transfer> Transfer* nextPlanned(std::vector<Transfer>& transfers)
{
    Transfer* next = nullptr;
    for (Transfer& transfer : transfers) {
        if (transfer.state == FormatTransfer::State::Planned &&
            (!next || (next->role == FormatRole::Other && transfer.role != FormatRole::Other)))
            next = &transfer;
    }
    return next;
}

template <typename Transfer>
bool admit(std::vector<Transfer>& transfers, FormatTransfer& transfer, qint64 size,
           const ReadLimits& limits)
{
    qint64 others = 0;
    for (const Transfer& t : transfers) {
        if (&t != &transfer && t.role != FormatRole::FormatList)
            others += t.bytes.size();
    }
    const bool fits = size <= transfer.limit && (transfer.role == FormatRole::FormatList ||
                                                 others + size <= limits.captureBytes);
    if (!fits) {
        transfer.state = FormatTransfer::State::TooLarge;
        transfer.bytes.clear();
    }
    return fits;
}

template <typename Transfer> SelectionRead collect(std::vector<Transfer>& transfers)
{
    SelectionRead result;
    result.status = SelectionRead::Status::Read;
    for (Transfer& transfer : transfers)
        selection::addTo(result, transfer);
    if (result.secret)
        result.formats.clear();
    return result;
}

} // namespace veltrane::platform::linux_backend
