#pragma once

#include "platform/Clipboard.h"

namespace veltrane::platform::fake {

// An in-memory clipboard. Writes announce the change synchronously, as the X11 backend does for
// our own writes. Faults can be injected: a clipboard that cannot be opened, formats that
// cannot be read.
class FakeClipboard final : public Clipboard {
    Q_OBJECT
public:
    using Clipboard::Clipboard;

    std::unique_ptr<ClipboardView> open() override;
    void clear() override;
    bool write(const QList<ClipboardFormat>& formats) override;
    void setText(const QString& text) override;
    void setFileList(const QStringList& paths, bool cut) override;

    // What another program would do: replace the content and announce it.
    void setContentFromOtherProgram(const QList<ClipboardFormat>& formats, bool secret = false);

    const QList<ClipboardFormat>& content() const { return m_formats; }
    bool isMarkedSecret() const { return m_secret; }
    bool lastFileListWasCut() const { return m_cut; }
    // How many times the content was read through a view (each format counts once per view).
    int readCount() const { return m_reads; }

    void setOpenFails(bool fails) { m_openFails = fails; }
    void setUnreadable(FormatId id) { m_unreadable.append(id); }

private:
    friend class FakeClipboardView;
    void replace(const QList<ClipboardFormat>& formats, bool secret);

    QList<ClipboardFormat> m_formats;
    QList<FormatId> m_unreadable;
    bool m_secret = false;
    bool m_cut = false;
    bool m_openFails = false;
    int m_reads = 0;
};

} // namespace veltrane::platform::fake
