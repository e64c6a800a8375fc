/*
 * Keeps one StorageData in memory and mirrors part of it in a JSON file. Callers change the record
 * through the reference that Data returns and then call save themselves; a change without save is
 * lost at the end of the run.
 */
#include "game/kit/Storage.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/net/DataFiles.h"
#include "game/common/CustomDebug.h"
#include "game/kit/KitJson.h"

namespace game {

namespace {

// A null pointer means that nothing has been loaded yet. The static is local to the function, so
// it is built on the first call, whatever the start-up order of other statics.
std::unique_ptr<StorageData>& Holder() {
    static std::unique_ptr<StorageData> data;
    return data;
}

// The record in the file, or none with the reason.
std::unique_ptr<StorageData> Read(const std::string& text, std::string& error) {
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
    if (in.Failed()) {
        error = in.Problem();
        return nullptr;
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
    // The fresh record goes in before the file is touched, so each return below has something to
    // refer to, and a bad file is not read again until Reset.
    data = std::make_unique<StorageData>();
    const auto file = File();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        return *data;
    }
    std::string error;
    if (auto text = engine::ReadTextFile(file, &error)) {
        if (auto loaded = Read(*text, error)) {
            CustomDebug::Log("Loaded TavKit storage config " + *text);
            data = std::move(loaded);
            return *data;
        }
    }
    CustomDebug::LogError("TavKit storage init exception: " + error);
    return *data;
}

void Storage::save() {
    // Going through Data loads the file first if nothing has used the record yet, so defaults do
    // not overwrite it.
    const StorageData& data = Data();
    const nlohmann::json json = {{"idfv", data.idfv},
                                 {"consetWasGranted", data.consetWasGranted},
                                 {"rateAppPopupWasShowed", data.rateAppPopupWasShowed},
                                 {"isPremium", data.isPremium}};
    const std::string text = json.dump();
    const auto file = File();
    if (file.empty()) {
        // No data folder (a session-less test): the record lives in memory only.
        return;
    }
    CustomDebug::Log("Saving TavKit storage config " + text + " to " + file.string());
    std::string error;
    if (!engine::WriteTextFileAtomically(file, text, &error)) {
        CustomDebug::LogError("TavKit storage save exception: " + error);
    }
}

void Storage::Reset() {
    // Destroys the record, so a reference obtained from Data must not be kept across this call.
    Holder().reset();
}

}  // namespace game
