/*
 * Keeps in memory what the program asks of the desktop, so that tests can look at it afterwards or
 * play the desktop's side. A service set to fail returns false before it records anything. Lock
 * objects that share one Holder exclude each other like processes of one user, and hotkey signals
 * are sent from press and the setters.
 */
#include "platform/fake/FakeServices.h"

namespace veltrane::platform::fake {

bool FakeAutostartEntry::write(const QString& programPath)
{
    if (m_failing)
        return false;
    m_program = programPath;
    ++m_writes;
    return true;
}

bool FakeAutostartEntry::remove()
{
    if (m_failing)
        return false;
    m_program.reset();
    return true;
}

FakeInstanceLock::~FakeInstanceLock()
{
    // Only the object that took the lock frees it; another one going away must leave the shared
    // flag alone.
    if (m_mine)
        m_holder->held = false;
}

bool FakeInstanceLock::tryAcquire()
{
    if (m_mine)
        return true;
    if (m_holder->held)
        return false;
    m_holder->held = m_mine = true;
    return true;
}

bool FakeInstanceLock::waitUntilFree(int)
{
    return !m_holder->held;
}

bool FakeProgramLauncher::startDetached(const QString& program, const QStringList& arguments,
                                        const QString& workingFolder)
{
    if (m_failing)
        return false;
    m_starts.append({program, arguments, workingFolder});
    return true;
}

bool FakeProgramLauncher::open(const QString& pathOrUrl)
{
    if (m_failing)
        return false;
    m_opened.append(pathOrUrl);
    return true;
}

bool FakeGlobalHotkeys::registerHotkey(int id, ShortcutCode code)
{
    // The id's old key goes first, so the same key can be registered again under it; after a
    // refusal the id has no key.
    m_registered.remove(id);
    if (m_taken.contains(code) || !m_registered.keys(code).isEmpty())
        return false;
    m_registered.insert(id, code);
    return true;
}

void FakeGlobalHotkeys::setMechanism(HotkeyMechanism mechanism)
{
    m_mechanism = mechanism;
    Q_EMIT mechanismChanged();
}

void FakeGlobalHotkeys::setTriggerDescription(int id, const QString& description)
{
    m_triggers.insert(id, description);
    Q_EMIT triggersChanged();
}

bool FakeGlobalHotkeys::press(int id)
{
    if (!m_registered.contains(id))
        return false;
    Q_EMIT activated(id);
    return true;
}

bool FakeGlobalHotkeys::pressCode(ShortcutCode code)
{
    const QList<int> ids = m_registered.keys(code);
    return !ids.isEmpty() && press(ids.first());
}

QString FakeFolderPicker::pick(const QString& initialFolder)
{
    m_asked.append(initialFolder);
    // An empty folder name, once the answers run out, stands for a cancel.
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

} // namespace veltrane::platform::fake
