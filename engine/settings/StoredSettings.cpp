/*
 * Serves typed settings from a database and keeps the game running when that database is damaged,
 * read-only or locked. Opening works down a ladder: the file itself, a copy in memory if it cannot
 * be written, a fresh file once a corrupt one is set aside, and finally an empty store in memory.
 * Setters and deletes build a Write and hand it to Submit, which applies it at once or queues it
 * behind earlier busy ones. Getters ask the queue first and the database second, so callers see
 * their own writes in either case. A null database turns writes into no-ops and reads into
 * defaults.
 */
#include "engine/settings/StoredSettings.h"

#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/StoreFiles.h"

namespace engine {
namespace {
constexpr const char* IN_MEMORY_NOTE = "; the settings are kept in memory for this run";
// On the way out the pending writes get a last, longer chance.
constexpr int FINAL_BUSY_WAIT_MS = 2000;

// Hands out a reference, so the same function serves to read the pointer and to replace it.
StoredSettings*& CurrentSlot() {
    static StoredSettings* current = nullptr;
    return current;
}

// Only a regular file (or a link to one) is set aside: renaming a folder that happens to sit
// at the store's path would surprise the player more than losing this run's settings.
// Only a store that is really corrupt is set aside; one that cannot be written is left as is.
bool CanSetAside(const std::filesystem::path& file, StoreFailure failure) {
    if (failure != StoreFailure::Damaged) {
        return false;
    }
    std::error_code ec;
    // Links are followed here, and an error while looking counts as no, which leaves the file
    // where it is.
    return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file,
                               std::unique_ptr<SettingsDatabase> database, bool inMemory)
    : file(std::move(file)), database(std::move(database)), inMemory(inMemory) {}

StoredSettings::~StoredSettings() {
    // Clearing the slot keeps Current from returning a dangling reference; a different store that
    // has since become current is left alone.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
    if (!pending.empty() && database) {
        database->SetBusyTimeout(FINAL_BUSY_WAIT_MS);
        // The loop ends at the first Busy, so a store that stays locked costs one long wait rather
        // than one for each write. A write that ends as Failed is popped like a stored one, since
        // it was already logged.
        while (!pending.empty() && Apply(pending.front()) != WriteResult::Busy) {
            pending.pop_front();
        }
        if (!pending.empty()) {
            Log::Error("stored settings: " + file.string() + " stayed busy; " +
                       std::to_string(pending.size()) + " writes are lost");
        }
    }
}

std::unique_ptr<StoredSettings> StoredSettings::Open(const std::filesystem::path& file) {
    const std::string shown = file.string();
    // A path such as "saves/" has a folder but no file name, so it is turned down before any
    // folder is created.
    if (file.empty() || !file.has_filename()) {
        Log::Error("stored settings: \"" + shown + "\" does not name a file" + IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }
    // A bare file name has no parent path and needs no folder. A folder that already exists is not
    // an error for create_directories.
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
    // Must come before the set-aside check, which refuses everything but Damaged and would send a
    // readable store to an empty one in memory.
    if (opened.failure == StoreFailure::Unopenable) {
        return OpenReadOnly(file, opened.message);
    }
    if (!CanSetAside(file, opened.failure)) {
        Log::Error("stored settings: cannot open " + shown + ": " + opened.message +
                   IN_MEMORY_NOTE);
        return FallBackToMemory(file);
    }

    const MovedStore moved = MoveStoreAside(file);
    // The error is tested rather than the moved flag: the main file may have moved while an old
    // companion stayed behind, and a fresh store opened beside it would pick up that WAL.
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

// Second rung for a store that exists but cannot be opened for writing. The reason from the first
// attempt comes in as why, so that the log can name it beside the outcome of the copy.
std::unique_ptr<StoredSettings> StoredSettings::OpenReadOnly(const std::filesystem::path& file,
                                                             const std::string& why) {
    const std::string shown = file.string();
    SettingsDatabase::OpenResult copy = SettingsDatabase::OpenCopyInMemory(file);
    if (copy.database) {
        Log::Error("stored settings: cannot write " + shown + " (" + why +
                   "); playing from a copy in memory, this run's progress is not kept");
        return std::unique_ptr<StoredSettings>(
            new StoredSettings(file, std::move(copy.database), true));
    }
    // Opening failed before the content was judged, so corruption may first show up while copying;
    // the file is then set aside here instead of in Open.
    if (copy.failure == StoreFailure::Damaged && CanSetAside(file, copy.failure)) {
        const MovedStore moved = MoveStoreAside(file);
        if (moved.moved) {
            Log::Error("stored settings: " + shown + " is unusable (" + copy.message +
                       "); moved it to " + moved.file.string());
            SettingsDatabase::OpenResult fresh = SettingsDatabase::Open(file);
            if (fresh.database) {
                return std::unique_ptr<StoredSettings>(
                    new StoredSettings(file, std::move(fresh.database), false));
            }
        }
    }
    Log::Error("stored settings: cannot open " + shown + ": " + why + "; " + copy.message +
               IN_MEMORY_NOTE);
    return FallBackToMemory(file);
}

std::unique_ptr<StoredSettings> StoredSettings::OpenInMemory() {
    return FallBackToMemory({});
}

// The asked-for path is kept in the new object although nothing is written there, so File still
// reports it and log lines can name it.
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
    // Made once, on the first call with no store set, and never put in the slot. A later
    // SetCurrent therefore takes over, but values written to this fallback are not carried across.
    static const std::unique_ptr<StoredSettings> fallback = OpenInMemory();
    return *fallback;
}

void StoredSettings::SetCurrent(StoredSettings* settings) {
    CurrentSlot() = settings;
}

// Searches from newest to oldest, so the last word on a key wins. With SetInt("a", 1), DeleteAll,
// SetInt("b", 2) queued, "b" finds its own write while "a" stops at the DeleteAll. The pointer
// refers into the queue and must not be kept across a change to it.
const StoredSettings::Write* StoredSettings::PendingFor(std::string_view key) const {
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (it->kind == Write::Kind::DeleteAll || it->key == key) {
            return &*it;
        }
    }
    return nullptr;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        // A pending write of another kind, deletes included, hides whatever the database still
        // holds. If "hp" is stored as 5 and a SetString for "hp" is pending, the result is the
        // default, just as it will be once the write lands.
        return write->kind == Write::Kind::Int ? write->intValue : defaultValue;
    }
    return database ? database->ReadInt(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    // The values follow the field order of Write: kind, key, int, float, string. Those the kind
    // does not use are left zero or empty.
    Submit({Write::Kind::Int, std::string(key), value, 0, {}});
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        return write->kind == Write::Kind::Float ? write->floatValue : defaultValue;
    }
    return database ? database->ReadFloat(key).value_or(defaultValue) : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Submit({Write::Kind::Float, std::string(key), 0, value, {}});
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Write* write = PendingFor(key)) {
        return write->kind == Write::Kind::String ? write->stringValue : std::string(defaultValue);
    }
    if (database) {
        if (std::optional<std::string> value = database->ReadString(key)) {
            return *std::move(value);
        }
    }
    return std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Submit({Write::Kind::String, std::string(key), 0, 0, std::string(value)});
}

bool StoredSettings::HasKey(std::string_view key) const {
    if (const Write* write = PendingFor(key)) {
        // A pending write decides the answer alone: a queued value makes the key exist before it
        // is stored, and a queued delete hides a stored one.
        return write->kind != Write::Kind::Delete && write->kind != Write::Kind::DeleteAll;
    }
    return database ? database->Has(key) : false;
}

std::vector<std::string> StoredSettings::Keys() const {
    std::vector<std::string> stored = database ? database->Keys() : std::vector<std::string>{};
    if (pending.empty()) {
        return stored;
    }
    // Replays the queue, oldest first, over the stored keys. Stored "a" and "b" with pending
    // Delete "a" and SetInt "c" give "b", "c". The set drops duplicates and keeps byte order,
    // matching what the database returns.
    std::set<std::string> keys(stored.begin(), stored.end());
    for (const Write& write : pending) {
        if (write.kind == Write::Kind::DeleteAll) {
            keys.clear();
        } else if (write.kind == Write::Kind::Delete) {
            keys.erase(write.key);
        } else {
            keys.insert(write.key);
        }
    }
    return {keys.begin(), keys.end()};
}

void StoredSettings::DeleteKey(std::string_view key) {
    Submit({Write::Kind::Delete, std::string(key), 0, 0, {}});
}

void StoredSettings::DeleteAll() {
    Submit({Write::Kind::DeleteAll, {}, 0, 0, {}});
}

// Needs a database; each caller checks for one before it gets here. The queue is not touched, so
// the caller decides from the result whether the write stays.
WriteResult StoredSettings::Apply(const Write& write) {
    switch (write.kind) {
        case Write::Kind::Int:
            return database->WriteInt(write.key, write.intValue);
        case Write::Kind::Float:
            return database->WriteFloat(write.key, write.floatValue);
        case Write::Kind::String:
            return database->WriteString(write.key, write.stringValue);
        case Write::Kind::Delete:
            return database->Delete(write.key);
        case Write::Kind::DeleteAll:
            return database->DeleteAll();
    }
    return WriteResult::Failed;
}

void StoredSettings::Submit(Write write) {
    if (!database) {
        return;
    }
    if (pending.empty()) {
        // Done and Failed both settle the write; only Busy is worth keeping. The warning below is
        // logged just when the queue starts, not for each write added to it.
        if (Apply(write) != WriteResult::Busy) {
            return;
        }
        Log::Warning("stored settings: " + file.string() +
                     " is busy (another process holds it); keeping writes in memory until it "
                     "is free");
        pending.push_back(std::move(write));
        return;
    }
    // Behind writes still pending: keep the order.
    pending.push_back(std::move(write));
    // The new write gets its turn in this same call if the lock has been released, after the older
    // ones have gone through.
    RetryPending();
}

void StoredSettings::RetryPending() {
    if (pending.empty() || !database) {
        return;
    }
    // Only a try: the lock is not waited for while writes are pending.
    database->SetBusyTimeout(0);
    // Stops at the first Busy instead of skipping ahead, because a later write to the same key
    // must not be overtaken by an older one. Failed writes are dropped so that they cannot block
    // the rest.
    while (!pending.empty() && Apply(pending.front()) != WriteResult::Busy) {
        pending.pop_front();
    }
    // Restores the normal wait, which the next direct write through Submit and reads from the
    // database rely on.
    database->SetBusyTimeout(SettingsDatabase::DEFAULT_BUSY_TIMEOUT_MS);
    if (pending.empty()) {
        Log::Info("stored settings: " + file.string() +
                  " is free again; the kept writes are stored");
    }
}

}  // namespace engine
