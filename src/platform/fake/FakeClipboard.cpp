/*
 * Plays a clipboard in memory, so that tests can script its content, its owner and its faults.
 * Each change of content goes through replace, which resets the flags and announces it. Both read
 * and readNow build their view in answer, which applies the limits and the injected faults; read
 * either delivers that view at once or holds it on a timer, while m_pending counts the reads still
 * waiting.
 */
#include "platform/fake/FakeClipboard.h"

#include "platform/ClipboardEncoding.h"

#include <QTimer>

#include <algorithm>

namespace veltrane::platform::fake {
namespace {

bool isEntryFormat(FormatId id)
{
    return id == format::UnicodeText || id == format::Text8 || id == format::FileList;
}

} // namespace

void FakeClipboard::read(ReadScope scope, QObject* context, ReadCallback done)
{
    const ReadLimits limits = readLimits();
    // A delay that reaches the deadline counts as no answer: with a deadline of 500 ms, a delay of
    // 500 is late and 499 is not.
    const bool late = m_delay >= limits.captureDeadline;
    const bool waits = m_delay.count() > 0 || !m_hanging.isEmpty();
    if (!waits) {
        deliver(context, done, answer(scope, limits, false));
        return;
    }
    // The content is taken now, as an owner answers for what it held when asked.
    auto view = std::make_shared<std::unique_ptr<ClipboardView>>(
        answer(scope, limits, late || !m_hanging.isEmpty()));
    // One hanging format holds the whole read until the deadline, even if the others could be
    // answered.
    const auto wait = late || !m_hanging.isEmpty() ? limits.captureDeadline : m_delay;
    ++m_pending;
    QTimer::singleShot(wait, this,
                       [this, context = QPointer<QObject>(context), done = std::move(done), view] {
                           // Counted down first, so a callback that looks at pendingReads no
                           // longer finds its own read there.
                           --m_pending;
                           deliver(context, done, std::move(*view));
                       });
}

std::unique_ptr<ClipboardView> FakeClipboard::readNow(ReadScope scope) const
{
    return answer(scope, readLimits(), false);
}

std::unique_ptr<ClipboardView> FakeClipboard::answer(ReadScope scope, const ReadLimits& limits,
                                                     bool timeIsUp) const
{
    if (m_readFails)
        return nullptr;
    if (m_secret)
        return std::make_unique<ClipboardView>(QList<ClipboardFormat>(), true);
    QList<ClipboardFormat> arrived;
    bool entryMissing = false;
    bool entryTooLarge = false;
    bool partial = false;
    qint64 total = 0;
    for (const ClipboardFormat& f : std::as_const(m_formats)) {
        const bool entry = isEntryFormat(f.id);
        if (scope == ReadScope::Entry && !entry)
            continue;
        const qint64 size = m_announced.value(f.id, f.bytes.size());
        // A refused format adds nothing to the total. If formatBytes and captureBytes are both
        // 100, sizes 60, 50 and 30 give 60 taken, 50 refused (110) and 30 taken (90).
        const bool tooLarge = size > limits.formatBytes || total + size > limits.captureBytes;
        // When time is up and hanging formats are set, only those are missing; with none set, the
        // delay itself was too long and every format is.
        const bool missing = m_unreadable.contains(f.id) ||
                             (timeIsUp && (m_hanging.contains(f.id) || m_hanging.isEmpty()));
        if (!tooLarge && !missing) {
            ++m_reads;
            total += size;
            arrived.append(f);
            continue;
        }
        if (entry)
            (tooLarge ? entryTooLarge : entryMissing) = true;
        else
            partial = true;
    }
    // A lost entry format outranks a lost extra one, and too large outranks missing when entry
    // formats fail both ways.
    const ReadOutcome outcome = entryTooLarge  ? ReadOutcome::EntryTooLarge
                                : entryMissing ? ReadOutcome::EntryMissing
                                : partial      ? ReadOutcome::Partial
                                               : ReadOutcome::Complete;
    return std::make_unique<ClipboardView>(std::move(arrived), false, outcome);
}

std::unique_ptr<ClipboardView> FakeClipboard::ownContent()
{
    if (!m_ours)
        return nullptr;
    return std::make_unique<ClipboardView>(m_formats, false);
}

void FakeClipboard::clear()
{
    replace({}, false, true);
}

bool FakeClipboard::write(const QList<ClipboardFormat>& formats)
{
    replace(formats, false, true);
    return true;
}

void FakeClipboard::setText(const QString& text)
{
    replace({{format::UnicodeText, encodeUnicodeText(text)}}, false, true);
}

void FakeClipboard::setFileList(const QStringList& paths, bool cut)
{
    replace({{format::FileList, encodeFileList(paths)}}, false, true);
    // Set after replace, which resets the flag.
    m_cut = cut;
}

void FakeClipboard::setContentFromOtherProgram(const QList<ClipboardFormat>& formats, bool secret)
{
    replace(formats, secret, false);
}

void FakeClipboard::replace(const QList<ClipboardFormat>& formats, bool secret, bool ours)
{
    m_formats = formats;
    m_secret = secret;
    m_ours = ours;
    m_cut = false;
    notifyChanged();
}

} // namespace veltrane::platform::fake
