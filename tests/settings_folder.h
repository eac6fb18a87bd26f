// A game folder in /tmp that holds a settings file, for tests that run the
// real loadSettings: while it lives, the hook it gives points the plug-in's
// executable path into it.
#pragma once

#include <string>

#include "platform/posix_overrides.h"

namespace flintcache_test {

class SettingsFolder {
  public:
    explicit SettingsFolder(const std::string& settingsBytes);
    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // The executable-path hook; the other hooks are left alone.
    platform::Overrides overrides() const;

    // The settings file's path.
    std::string settingsFile() const;

  private:
    std::string folder_;
};

}  // namespace flintcache_test
