/*
 * Decides what a clipboard read asks for and turns what arrived into a view. bestTextFormat picks
 * one text encoding from the offered names, and roleOf uses that choice to give each name a role
 * or leave it out. Once the transfers have ended, addTo folds them one by one into a
 * SelectionRead, whose flags viewOf condenses into a single outcome.
 */
#include "platform/linux/SelectionPlan.h"

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

ReadOutcome outcomeOf(const SelectionRead& read)
{
    // The gravest loss wins: if the text was too large and an image also failed, the outcome is
    // EntryTooLarge, not Partial.
    if (read.entryTooLarge)
        return ReadOutcome::EntryTooLarge;
    if (read.entryMissing)
        return ReadOutcome::EntryMissing;
    return read.partial ? ReadOutcome::Partial : ReadOutcome::Complete;
}

} // namespace

std::unique_ptr<ClipboardView> viewOf(SelectionRead read, FormatRegistry& registry, int newNames)
{
    switch (read.status) {
    case SelectionRead::Status::Read:
        // Moving the formats out leaves the flags that outcomeOf reads untouched, so the order in
        // which the arguments are evaluated does not matter.
        return std::make_unique<ClipboardView>(
            mime::numberedFormats(std::move(read.formats), registry, newNames), read.secret,
            outcomeOf(read));
    case SelectionRead::Status::NoOwner:
        return std::make_unique<ClipboardView>();
    case SelectionRead::Status::OwnerChanged:
    case SelectionRead::Status::Failed:
        break;
    }
    return nullptr;
}

namespace selection {
namespace {

// Text formats, best first. STRING is Latin-1; the others are UTF-8 in practice.
constexpr const char* TextFormats[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                       "STRING"};

} // namespace

const QString Utf8Text = u"text/plain;charset=utf-8"_s;

QString bestTextFormat(const QList<QString>& offered)
{
    // The order of TextFormats decides, not the owner's: for "STRING" followed by "UTF8_STRING"
    // the result is "UTF8_STRING".
    for (const char* name : TextFormats) {
        if (offered.contains(QLatin1String(name)))
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<FormatRole> roleOf(const QString& name, const QString& textFormat, ReadScope scope,
                                 const ReadLimits& limits)
{
    if (name == mime::PasswordManagerHint)
        return FormatRole::Hint;
    if (!textFormat.isEmpty() && name == textFormat)
        return FormatRole::Text;
    if (name == mime::UriList)
        return FormatRole::Files;
    // The length limit is inclusive and applies to these formats alone; the mark, the text and the
    // file list have returned above.
    if (scope == ReadScope::Everything && mime::isContentType(name) && !mime::isPlainText(name) &&
        name.size() <= limits.formatNameLength)
        return FormatRole::Other;
    return std::nullopt;
}

void addTo(SelectionRead& result, FormatTransfer& transfer)
{
    const bool done = transfer.state == FormatTransfer::State::Done;
    switch (transfer.role) {
    case FormatRole::FormatList:
        break;
    // Surrounding white space is ignored, so "secret\n" counts too; collect() then drops all the
    // formats.
    case FormatRole::Hint:
        // A mark that cannot be read counts as secret.
        result.secret = !done || transfer.bytes.trimmed() == "secret";
        break;
    case FormatRole::Text:
    case FormatRole::Files:
        if (done) {
            // Latin-1 bytes are converted because the text is handed on under a UTF-8 name: the
            // single byte E9 becomes C3 A9.
            const bool latin1 = transfer.name == u"STRING"_s;
            result.formats.append({transfer.role == FormatRole::Text ? Utf8Text : transfer.name,
                                   latin1 ? QString::fromLatin1(transfer.bytes).toUtf8()
                                          : std::move(transfer.bytes)});
        } else if (transfer.state == FormatTransfer::State::TooLarge) {
            result.entryTooLarge = true;
        } else {
            result.entryMissing = true;
        }
        break;
    case FormatRole::Other:
        if (done)
            result.formats.append({transfer.name, std::move(transfer.bytes)});
        else
            result.partial = true;
        break;
    }
}

} // namespace selection
} // namespace veltrane::platform::linux_backend
