/*
 * Describes the device and its user from what the operating system offers, with fixed fallbacks
 * for the system, model and language. The public methods hand AskOutside a name and a lambda, and
 * the private Live methods behind those lambdas do the reading. ApplicationVersion is fixed at
 * build time and skips that route.
 */
#include "engine/net/DeviceInfo.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/OutsideAnswers.h"

namespace engine {

namespace {

constexpr const char* DMI_PRODUCT_NAME = "/sys/class/dmi/id/product_name";

std::string Trim(std::string text) {
    // The cast matters: isspace is undefined for a negative char, which a byte above 0x7F can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return text.substr(start);
}

}  // namespace

std::string DeviceInfo::ApplicationVersion() {
    return PW_APP_VERSION;
}

// Each answer passes through AskOutside, so a session record keeps it and a replay gives it
// back without asking the device.

std::string DeviceInfo::OperatingSystem() {
    return AskOutside("os", [] { return LiveOperatingSystem(); });
}

std::string DeviceInfo::DeviceModel() {
    return AskOutside("model", [] { return LiveDeviceModel(); });
}

std::string DeviceInfo::LanguageCode() {
    return AskOutside("language", [] { return LiveLanguageCode(); });
}

std::string DeviceInfo::NewUuid() {
    return AskOutside("uuid", [] { return LiveNewUuid(); });
}

std::string DeviceInfo::LiveOperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "unknown";
    }
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string DeviceInfo::LiveDeviceModel() {
    std::ifstream in(DMI_PRODUCT_NAME);
    std::string model;
    if (in && std::getline(in, model)) {
        model = Trim(model);
        if (!model.empty()) {
            return model;
        }
    }
    return "desktop";
}

std::string DeviceInfo::LanguageOfLocale(const std::string& locale) {
    // The prefix test catches forms such as "C.UTF-8", whose single letter names no language.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return {};
    }
    std::string code;
    for (const char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "de_DE.UTF-8" stops at the underscore and gives "de"; "german" yields six letters and is
    // dropped, so LiveLanguageCode falls back to "en".
    return code.size() == 2 || code.size() == 3 ? code : std::string{};
}

std::string DeviceInfo::LiveLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        // The first set variable decides, as it does for the C library.
        const std::string code = LanguageOfLocale(value);
        return code.empty() ? "en" : code;
    }
    return "en";
}

std::string DeviceInfo::LiveNewUuid() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    // Four draws fill the 16 bytes, 32 bits from each, lowest byte first.
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned value = device();
        for (size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<unsigned char>(value >> (8 * k));
        }
    }
    // The high four bits become the version, 4, and the next line sets the top two bits of byte 8
    // to the variant, binary 10: 0xAB turns into 0x4B here, and 0xFF into 0xBF there.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        std::array<char, 3> hex{};
        std::snprintf(hex.data(), hex.size(), "%02x", bytes[i]);
        text += hex.data();
    }
    return text;
}

}  // namespace engine
