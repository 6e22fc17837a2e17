#pragma once

#include "platform/Clipboard.h"

#include <QHash>

#include <chrono>

namespace veltrane::platform::fake {

// An in-memory clipboard. Writes announce the change synchronously, as the X11 backend does for
// our own writes. A read is answered at once, inside `read`, unless an owner that answers late is
// played. Faults can be injected: a clipboard that cannot be read, formats that cannot be read,
// formats whose owner never answers, formats larger than they are, and a late owner.
class FakeClipboard final : public Clipboard {
    Q_OBJECT
public:
    using Clipboard::Clipboard;

    void read(ReadScope scope, QObject* context, ReadCallback done) override;
    std::unique_ptr<ClipboardView> ownContent() override;
    void clear() override;
    bool write(const QList<ClipboardFormat>& formats) override;
    void setText(const QString& text) override;
    void setFileList(const QStringList& paths, bool cut) override;

    // A read for a test that plays no late owner: answered before it returns.
    std::unique_ptr<ClipboardView> readNow(ReadScope scope = ReadScope::Everything) const;

    // What another program would do: replace the content and announce it.
    void setContentFromOtherProgram(const QList<ClipboardFormat>& formats, bool secret = false);

    const QList<ClipboardFormat>& content() const { return m_formats; }
    bool isMarkedSecret() const { return m_secret; }
    bool lastFileListWasCut() const { return m_cut; }
    // How many formats were fetched from the owner, over every read.
    int readCount() const { return m_reads; }
    // Reads asked for and not answered yet.
    int pendingReads() const { return m_pending; }

    void setReadFails(bool fails) { m_readFails = fails; }
    void setUnreadable(FormatId id) { m_unreadable.append(id); }
    // The owner never answers for this format: the read ends when its time is up.
    void setHanging(FormatId id) { m_hanging.append(id); }
    // The owner announces this format as `size` bytes.
    void setAnnouncedSize(FormatId id, qint64 size) { m_announced.insert(id, size); }
    // The owner answers every format after `delay`; the read ends at its deadline at the latest.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_delay = delay; }

private:
    void replace(const QList<ClipboardFormat>& formats, bool secret, bool ours);
    // The view a read gets; `timeIsUp` when the read's deadline ends it before the owner answers.
    std::unique_ptr<ClipboardView> answer(ReadScope scope, const ReadLimits& limits,
                                          bool timeIsUp) const;

    QList<ClipboardFormat> m_formats;
    QList<FormatId> m_unreadable;
    QList<FormatId> m_hanging;
    QHash<FormatId, qint64> m_announced;
    std::chrono::milliseconds m_delay{0};
    bool m_secret = false;
    bool m_cut = false;
    bool m_ours = false;
    bool m_readFails = false;
    mutable int m_reads = 0;
    int m_pending = 0;
};

} // namespace veltrane::platform::fake
