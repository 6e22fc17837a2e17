#pragma once

#include "Languages.h"
#include "app/Session.h"
#include "capture/CapturePipeline.h"
#include "capture/EditedSlotTracker.h"
#include "capture/SlotTable.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"
#include "ui/common/DragState.h"
#include "ui/common/FocusGroup.h"

#include <QDir>
#include <QTemporaryDir>

namespace veltrane::test {

class NoHistory final : public capture::HistorySink {
public:
    void addText(const QString&, const QDateTime&) override {}
    void addFiles(const QStringList&, const QDateTime&) override {}
};

// What the windows of a normal start work with, over fakes: the clipboard, the desktop (1920 ×
// 1040 work area) and the log-on entry are in memory, the program and the slots live in a
// temporary folder. The session is started before the slot table takes its data folder.
struct SessionWorld {
    SessionWorld() { test::showInLanguage(session.state(), app::Language::English); }

    // Another program copies `text`; the capture runs at once.
    void copyText(const QString& text)
    {
        fake.clipboard.setContentFromOtherProgram(
            {{platform::format::UnicodeText, platform::encodeUnicodeText(text)}});
        pipeline.captureNow();
    }

    // The text the clipboard holds, secret or not.
    QString clipboardText() const
    {
        return platform::ClipboardView(fake.clipboard.content(), false).text();
    }

    bool startSession()
    {
        QDir().mkpath(root.filePath(QStringLiteral("prog")));
        session.start();
        return true;
    }

    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::Session session{fake.platform, app::StartMode::Normal,
                         root.filePath(QStringLiteral("prog/veltrane"))};
    const bool started = startSession();
    capture::SlotTable slots{session.state().data.folder};
    capture::EditedSlotTracker edited{slots};
    NoHistory history;
    capture::CapturePipeline pipeline{fake.clipboard, slots, session.state(), history};
    ui::DragState drag;
    ui::FocusGroup focus;
};

} // namespace veltrane::test
