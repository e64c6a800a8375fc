#include "engine/settings/StoredSettings.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/StoreFiles.h"

namespace engine {
namespace {
constexpr const char* IN_MEMORY_NOTE = "; the settings are kept in memory for this run";

StoredSettings*& CurrentSlot() {
    static StoredSettings* current = nullptr;
    return current;
}

// Only a regular file (or a link to one) is set aside: renaming a folder that happens to sit
// at the store's path would surprise the player more than losing this run's settings.
bool CanSetAside(const std::filesystem::path& file, StoreFailure failure) {
    if (failure != StoreFailure::Damaged && failure != StoreFailure::Unopenable) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file,
                               std::unique_ptr<SettingsDatabase> database, bool inMemory)
    : file(std::move(file)), database(std::move(database)), inMemory(inMemory) {}

StoredSettings::~StoredSettings() {
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

std::unique_ptr<StoredSettings> StoredSettings::Open(const std::filesystem::path& file) {
    const std::string shown = file.string();
    if (file.empty() || !file.has_filename()) {
        Log::Error("stored settings: \"" + shown + "\" does not name a file" + IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }
    if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error("stored settings: cannot create the folder " + folder.string() + ": " +
                       ec.message() + IN_MEMORY_NOTE);
            return FallBackToMemory(file);
        }
    }

    SettingsDatabase::OpenResult opened = SettingsDatabase::Open(file);
    if (opened.database) {
        return std::unique_ptr<StoredSettings>(
            new StoredSettings(file, std::move(opened.database), false));
    }
    if (!CanSetAside(file, opened.failure)) {
        Log::Error("stored settings: cannot open " + shown + ": " + opened.message +
                   IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }

    const MovedStore moved = MoveStoreAside(file);
    if (!moved.error.empty()) {
        Log::Error("stored settings: " + shown + " is unusable (" + opened.message +
                   ") and cannot be moved aside: " + moved.error + IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }
    Log::Error("stored settings: " + shown + " is unusable (" + opened.message + "); moved it to " +
               moved.file.string() + " and started a fresh store");

    SettingsDatabase::OpenResult fresh = SettingsDatabase::Open(file);
    if (fresh.database) {
        return std::unique_ptr<StoredSettings>(
            new StoredSettings(file, std::move(fresh.database), false));
    }
    Log::Error("stored settings: cannot start a fresh store at " + shown + ": " + fresh.message +
               IN_MEMORY_NOTE);
    return FallBackToMemory(file);
}

std::unique_ptr<StoredSettings> StoredSettings::OpenInMemory() {
    return FallBackToMemory({});
}

std::unique_ptr<StoredSettings> StoredSettings::FallBackToMemory(
    const std::filesystem::path& file) {
    SettingsDatabase::OpenResult opened = SettingsDatabase::OpenInMemory();
    if (!opened.database) {
        // Every call then gives its default; still better than no game.
        Log::Error("stored settings: cannot make an in-memory store: " + opened.message +
                   "; settings are not kept");
    }
    return std::unique_ptr<StoredSettings>(
        new StoredSettings(file, std::move(opened.database), true));
}

StoredSettings& StoredSettings::Current() {
    if (StoredSettings* current = CurrentSlot()) {
        return *current;
    }
    static const std::unique_ptr<StoredSettings> fallback = OpenInMemory();
    return *fallback;
}

void StoredSettings::SetCurrent(StoredSettings* settings) {
    CurrentSlot() = settings;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    return database ? database->ReadInt(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (database) {
        database->WriteInt(key, value);
    }
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    return database ? database->ReadFloat(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (database) {
        database->WriteFloat(key, value);
    }
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (database) {
        if (std::optional<std::string> value = database->ReadString(key)) {
            return *std::move(value);
        }
    }
    return std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (database) {
        database->WriteString(key, value);
    }
}

bool StoredSettings::HasKey(std::string_view key) const {
    return database ? database->Has(key) : false;
}

std::vector<std::string> StoredSettings::Keys() const {
    return database ? database->Keys() : std::vector<std::string>{};
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (database) {
        database->Delete(key);
    }
}

void StoredSettings::DeleteAll() {
    if (database) {
        database->DeleteAll();
    }
}

}  // namespace engine
