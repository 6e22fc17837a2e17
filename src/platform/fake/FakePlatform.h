#pragma once

#include "platform/Platform.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeServices.h"

namespace veltrane::platform::fake {

// A platform of fakes under one test root, with typed access to each fake for the test.
struct FakePlatform {
    explicit FakePlatform(const QString& root,
                          std::shared_ptr<FakeInstanceLock::Holder> lockHolder =
                              std::make_shared<FakeInstanceLock::Holder>());

    Platform platform;
    FakeClipboard& clipboard;
    FakeGlobalHotkeys& hotkeys;
    FakeUserFolders& userFolders;
    FakeAutostartEntry& autostart;
    FakeInstanceLock& instanceLock;
    FakeProgramLauncher& launcher;
    FakeDesktop& desktop;
    FakeSystemTray& tray;
    FakeMemoryTrimmer& memoryTrimmer;
    FakeFileProperties& fileProperties;
};

} // namespace veltrane::platform::fake
