#pragma once

#include "platform/AutostartEntry.h"
#include "platform/Desktop.h"
#include "platform/FileOperations.h"
#include "platform/GlobalHotkeys.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramLauncher.h"
#include "platform/SystemTray.h"
#include "platform/UserFolders.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <memory>

namespace veltrane::platform::fake {

// Fixed folders under one test root.
class FakeUserFolders final : public UserFolders {
public:
    explicit FakeUserFolders(const QString& root) : m_root(root) {}
    QString appDataFolder() const override { return m_root + QStringLiteral("/data"); }
    QString configFolder() const override { return m_root + QStringLiteral("/config"); }
    QString tempFolder() const override { return m_root + QStringLiteral("/tmp"); }

private:
    QString m_root;
};

class FakeAutostartEntry final : public AutostartEntry {
public:
    bool isSupported() const override { return true; }
    std::optional<QString> programPath() const override { return m_program; }
    bool write(const QString& programPath) override;
    bool remove() override;

    void setFailing(bool failing) { m_failing = failing; }
    int writeCount() const { return m_writes; }

private:
    std::optional<QString> m_program;
    bool m_failing = false;
    int m_writes = 0;
};

// A lock shared by the fake instances of one test, standing for one user's processes.
class FakeInstanceLock final : public InstanceLock {
public:
    struct Holder {
        bool held = false;
    };
    explicit FakeInstanceLock(std::shared_ptr<Holder> holder) : m_holder(std::move(holder)) {}
    ~FakeInstanceLock() override;
    FakeInstanceLock(const FakeInstanceLock&) = delete;
    FakeInstanceLock& operator=(const FakeInstanceLock&) = delete;

    bool tryAcquire() override;
    // Free when nobody holds it; the fake does not wait.
    bool waitUntilFree(int timeoutMs) override;

private:
    std::shared_ptr<Holder> m_holder;
    bool m_mine = false;
};

class FakeProgramLauncher final : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
    bool open(const QString& pathOrUrl) override;

    void setFailing(bool failing) { m_failing = failing; }
    const QList<Start>& starts() const { return m_starts; }
    const QStringList& opened() const { return m_opened; }

private:
    QList<Start> m_starts;
    QStringList m_opened;
    bool m_failing = false;
};

class FakeDesktop final : public Desktop {
public:
    QRect workArea() const override { return m_workArea; }
    QRect screenGeometry() const override { return m_screen; }
    bool canQueryForegroundWindow() const override { return true; }
    WindowId foregroundWindow() const override { return m_foreground; }
    bool canSetWindowOpacity() const override { return m_opacity; }

    void setWorkArea(const QRect& area) { m_workArea = area; }
    void setScreenGeometry(const QRect& screen) { m_screen = screen; }
    void setForegroundWindow(WindowId window) { m_foreground = window; }
    void setWindowOpacityAllowed(bool allowed) { m_opacity = allowed; }

private:
    QRect m_screen{0, 0, 1920, 1080};
    QRect m_workArea{0, 0, 1920, 1040};
    WindowId m_foreground = 0;
    bool m_opacity = true;
};

// A tray that a test brings and takes away; there is one unless the test says otherwise.
class FakeSystemTray final : public SystemTray {
public:
    bool isAvailable() const override { return m_available; }

    void setAvailable(bool available)
    {
        if (available == m_available)
            return;
        m_available = available;
        Q_EMIT availabilityChanged(available);
    }

private:
    bool m_available = true;
};

class FakeMemoryTrimmer final : public MemoryTrimmer {
public:
    void trim() override { ++m_trims; }
    int trimCount() const { return m_trims; }

private:
    int m_trims = 0;
};

// Hotkeys that tests press by id or by key. A key that another program holds, or that another
// id already has, cannot be registered. They are grabbed keys unless a test lets the desktop
// bind them, or have none at all.
class FakeGlobalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    using GlobalHotkeys::GlobalHotkeys;

    HotkeyMechanism mechanism() const override { return m_mechanism; }
    bool registerHotkey(int id, ShortcutCode code) override;
    void unregisterHotkey(int id) override { m_registered.remove(id); }
    QString triggerDescription(int id) const override { return m_triggers.value(id); }

    void setMechanism(HotkeyMechanism mechanism);
    // The desktop reports `description` as the keys of hotkey `id`.
    void setTriggerDescription(int id, const QString& description);

    // From now on another program holds `code`.
    void setTaken(ShortcutCode code) { m_taken.insert(code); }
    const QMap<int, ShortcutCode>& registered() const { return m_registered; }
    // Presses the key registered under `id`; false when none is.
    bool press(int id);
    // Presses `code` as the user would; false when no id has it.
    bool pressCode(ShortcutCode code);

private:
    HotkeyMechanism m_mechanism = HotkeyMechanism::KeyGrabs;
    QMap<int, ShortcutCode> m_registered;
    QSet<ShortcutCode> m_taken;
    QMap<int, QString> m_triggers;
};

class FakeFileOperations final : public FileOperations {
public:
    struct Call {
        Operation operation;
        QStringList sources;
        QString targetFolder;
    };
    void run(Operation operation, const QStringList& sources, const QString& targetFolder) override
    {
        m_calls.append({operation, sources, targetFolder});
    }
    const QList<Call>& calls() const { return m_calls; }

private:
    QList<Call> m_calls;
};

// Records every request; answers as the test sets it, by default that the desktop took it.
class FakeFileProperties final : public FileProperties {
public:
    bool show(const QStringList& paths) override
    {
        m_shown.append(paths);
        return m_taken;
    }
    void setTaken(bool taken) { m_taken = taken; }
    const QList<QStringList>& shown() const { return m_shown; }
    // The desktop fails a request it took.
    void failLater(const QStringList& paths) const { reportFailure(paths); }

private:
    QList<QStringList> m_shown;
    bool m_taken = true;
};

// Answers with the scripted folders in turn, then with a cancel.
class FakeFolderPicker final : public FolderPicker {
public:
    void addAnswer(const QString& folder) { m_answers.append(folder); }
    QString pick(const QString& initialFolder) override;
    const QStringList& askedWith() const { return m_asked; }

private:
    QStringList m_answers;
    QStringList m_asked;
};

} // namespace veltrane::platform::fake
