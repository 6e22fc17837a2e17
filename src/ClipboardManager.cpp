#include "ClipboardManager.h"

#include "app/Relocation.h"
#include "app/Session.h"
#include "history/HistoryWorker.h"
#include "history/StoredForm.h"
#include "platform/Platform.h"

using namespace Qt::StringLiterals;

namespace veltrane {

ClipboardManager::ClipboardManager(platform::Platform& platform, app::Session& session)
    : m_platform(platform), m_session(session), m_slots(session.state().data.folder, m_editor)
{
    app::AppState& state = session.state();
    m_platform.clipboard->formatRegistry().useTableFile(state.dataFile(app::FormatTableFileName));
    m_slots.load();
    m_history = std::make_unique<history::HistoryWorker>(
        state.dataFile(u"history"_s), state.settings.value(app::Option::HistoryLimit));
    // Without a usable database nothing is written to the history until the program ends.
    if (!m_history->isUsable())
        state.settings.setValue(app::Option::SaveHistory, 0);
    m_capture =
        std::make_unique<capture::CapturePipeline>(*m_platform.clipboard, m_slots, state, *this);
    QObject::connect(m_platform.clipboard.get(), &platform::Clipboard::contentLost, m_capture.get(),
                     [this] { bringBackNewestSlot(); });
}

// The capture goes first, then the history writes what it still has queued and closes.
ClipboardManager::~ClipboardManager() = default;

void ClipboardManager::start()
{
    m_capture->start();
}

void ClipboardManager::addText(const QString& text, const QDateTime& when)
{
    m_history->submit(history::textRow(text, when));
}

void ClipboardManager::addFiles(const QStringList& paths, const QDateTime& when)
{
    m_history->submit(history::fileRow(paths, when));
}

void ClipboardManager::bringBackNewestSlot()
{
    if (m_slots.usedCount() > 0)
        m_capture->restore(m_slots.usedCount());
}

} // namespace veltrane
