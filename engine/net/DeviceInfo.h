#pragma once

#include <string>

namespace engine {

// What the platform tells about the device, for the publisher kit.
class DeviceInfo {
  public:
    // The project's version ("1.0.0").
    static std::string ApplicationVersion();
    // The kernel's name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
    static std::string OperatingSystem();
    // The DMI product name when the system offers it, else "desktop".
    static std::string DeviceModel();
    // The two-letter language code of the user's locale (LC_ALL, LC_MESSAGES, LANG);
    // "en" for the C and POSIX locales or when none is set.
    static std::string LanguageCode();
    // A fresh random (version 4) UUID in lower-case text form.
    static std::string NewUuid();

    // The language code of one locale text ("de_DE.UTF-8" -> "de"); empty when it names none.
    static std::string LanguageOfLocale(const std::string& locale);

  private:
    static std::string LiveOperatingSystem();
    static std::string LiveDeviceModel();
    static std::string LiveLanguageCode();
    static std::string LiveNewUuid();
};

}  // namespace engine
