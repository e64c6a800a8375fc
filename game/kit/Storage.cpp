/*
 * Keeps one record in memory and mirrors its four plain fields to a JSON file. The first Data()
 * call makes a fresh record, clears leftover temporaries and swaps in the file's contents when
 * they can be used. Changes made through the returned reference reach the file only at save(),
 * which compares the record's text with the last known text before it writes. Holder() and
 * SavedText() carry this state between calls without a lock, so calls must not overlap on several
 * threads.
 */
#include "game/kit/Storage.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/DataFiles.h"
#include "game/common/CustomDebug.h"
#include "game/kit/KitJson.h"

namespace game {

namespace {

std::unique_ptr<StorageData>& Holder() {
    static std::unique_ptr<StorageData> data;
    return data;
}

// The text last written or read, so that an unchanged record is not written again.
std::string& SavedText() {
    static std::string text;
    return text;
}

// The text is also what save() compares, so a field that must persist belongs both here and in
// Read(). Changing only the two maps never causes a write. nlohmann's default object sorts its
// keys, so equal fields give equal text.
std::string TextOf(const StorageData& data) {
    const nlohmann::json json = {{"idfv", data.idfv},
                                 {"consetWasGranted", data.consetWasGranted},
                                 {"rateAppPopupWasShowed", data.rateAppPopupWasShowed},
                                 {"isPremium", data.isPremium}};
    return json.dump();
}

// Removes "<file>.tmp-<pid>" files whose process is gone: a run killed while saving.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    // With an error code the iteration does not throw: a folder that is missing or cannot be
    // listed just ends the loop.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        // At most 9 digits keeps std::stol and a 32-bit pid from overflowing: 999999999 is below
        // 2147483647. A suffix such as "12a" is no pid, so that file stays.
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH means it is
        // gone; EPERM would mean it runs under another user, so its file is kept.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Another instance on the same folder may be saving right now: its file stays.
        if (pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code removed;
            std::filesystem::remove(it->path(), removed);
        }
    }
}

// The record in the file, or none with the reason.
std::unique_ptr<StorageData> Read(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto data = std::make_unique<StorageData>();
    KitJsonReader in(json, "");
    in.Text("idfv", data->idfv);
    in.Bool("consetWasGranted", data->consetWasGranted);
    in.Bool("rateAppPopupWasShowed", data->rateAppPopupWasShowed);
    in.Bool("isPremium", data->isPremium);
    // One bad field rejects the whole record, so Data() never takes over a half-filled one.
    if (in.Failed()) {
        error = in.Problem();
        return nullptr;
    }
    if (data->idfv.size() > Storage::MAX_IDFV_CHARS) {
        // Every analytics record carries it: a new one is made rather than sending this.
        CustomDebug::LogWarning("TavKit storage: the stored device identifier has " +
                                std::to_string(data->idfv.size()) + " characters, more than " +
                                std::to_string(Storage::MAX_IDFV_CHARS) + "; a new one is made");
        data->idfv.clear();
    }
    return data;
}

}  // namespace

std::filesystem::path Storage::File() {
    const auto folder = engine::PersistentDataPath();
    return folder.empty() ? std::filesystem::path() : folder / FILE_NAME;
}

StorageData& Storage::Data() {
    auto& data = Holder();
    if (data) {
        return *data;
    }
    // Stored before anything can fail, so every return below has a record to refer to, and a
    // failed load is not repeated on the next call.
    data = std::make_unique<StorageData>();
    const auto file = File();
    if (file.empty()) {
        return *data;
    }
    RemoveStaleTemporaries(file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return *data;
    }
    std::string error;
    // The size is checked before reading, so an oversized file is never loaded: 65536 bytes pass,
    // 65537 do not.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
    } else if (size > MAX_FILE_BYTES) {
        error = file.string() + " has " + std::to_string(size) + " bytes, more than " +
                std::to_string(MAX_FILE_BYTES);
    } else if (auto text = engine::ReadTextFile(file, &error)) {
        if (auto loaded = Read(*text, error)) {
            CustomDebug::Log("Loaded TavKit storage config " + *text);
            data = std::move(loaded);
            // When the file's text differs from what save() would write (other spacing, or an
            // identifier dropped as too long), the saved text stays empty, so the next save()
            // rewrites the file.
            SavedText() = *text == TextOf(*data) ? *text : std::string();
            return *data;
        }
    }
    engine::Log::Error("TavKit storage: " + error + "; starting with a fresh record");
    return *data;
}

// Data() runs first, so a save() before any other use loads the file and compares against it.
void Storage::save() {
    const std::string text = TextOf(Data());
    const auto file = File();
    if (file.empty()) {
        // No data folder (a session-less test): the record lives in memory only.
        return;
    }
    if (text == SavedText()) {
        return;
    }
    CustomDebug::Log("Saving TavKit storage config " + text + " to " + file.string());
    std::string error;
    if (!engine::WriteTextFileAtomically(file, text, &error)) {
        CustomDebug::LogError("TavKit storage save exception: " + error);
        return;
    }
    // Set only after a successful write: after a failure the old text remains and the next save()
    // tries again.
    SavedText() = text;
}

// Unsaved changes are lost, and references handed out earlier by Data() become invalid.
void Storage::Reset() {
    Holder().reset();
    SavedText().clear();
}

}  // namespace game
