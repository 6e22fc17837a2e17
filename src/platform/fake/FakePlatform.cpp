/*
 * Fills each service slot of a Platform with a fake, while typed references to the same objects
 * let a test drive them.
 */
#include "platform/fake/FakePlatform.h"

namespace veltrane::platform::fake {
namespace {

template <typename T, typename Service, typename... Args>
T& install(std::unique_ptr<Service>& slot, Args&&... args)
{
    auto service = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move; the object keeps its address when the slot takes ownership, so the
    // reference holds until the slot is reset or replaced.
    T& ref = *service;
    slot = std::move(service);
    return ref;
}

} // namespace

// The references rely on platform being declared first: its slots must exist before install fills
// them.
FakePlatform::FakePlatform(const QString& root,
                           std::shared_ptr<FakeInstanceLock::Holder> lockHolder)
    : clipboard(install<FakeClipboard>(platform.clipboard)),
      hotkeys(install<FakeGlobalHotkeys>(platform.hotkeys)),
      userFolders(install<FakeUserFolders>(platform.userFolders, root)),
      autostart(install<FakeAutostartEntry>(platform.autostart)),
      instanceLock(install<FakeInstanceLock>(platform.instanceLock, std::move(lockHolder))),
      launcher(install<FakeProgramLauncher>(platform.launcher)),
      desktop(install<FakeDesktop>(platform.desktop)), tray(install<FakeSystemTray>(platform.tray)),
      memoryTrimmer(install<FakeMemoryTrimmer>(platform.memoryTrimmer)),
      fileProperties(install<FakeFileProperties>(platform.fileProperties))
{}

} // namespace veltrane::platform::fake
