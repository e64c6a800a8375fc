/*
 * Turns a JSON list of named sounds into audio clips. SynthesizeSounds checks the document and
 * each entry, ReadNote and Number convert the notes, and the engine's tone generator renders each
 * list of notes into one clip. The results keep the order of the source. The first problem throws
 * ContentError, so a caller gets either the full list or nothing.
 */
#include "tools/builder/Sounds.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/ToneGenerator.h"
#include "tools/content/ContentError.h"

namespace content::builder {

namespace {

float Number(const nlohmann::json& note, const char* key, float fallback,
             const std::string& where) {
    // The key is tested first because operator[] on a const json object must not be given a
    // missing key. A key that is present with another type, null included, is an error and does
    // not fall back.
    if (!note.contains(key)) {
        return fallback;
    }
    if (!note[key].is_number()) {
        throw ContentError(where, 0, std::string("'") + key + "' must be a number");
    }
    return note[key].get<float>();
}

engine::ToneNote ReadNote(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) {
        throw ContentError(where, 0, "a note must be an object");
    }
    // An untouched ToneNote supplies the fallbacks, so a note that leaves out a field gets the
    // engine's own default.
    engine::ToneNote defaults;
    engine::ToneNote note;
    note.start = Number(json, "start", defaults.start, where);
    note.duration = Number(json, "duration", defaults.duration, where);
    note.frequency = Number(json, "frequency", defaults.frequency, where);
    note.endFrequency = Number(json, "endFrequency", defaults.endFrequency, where);
    note.volume = Number(json, "volume", defaults.volume, where);
    note.attack = Number(json, "attack", defaults.attack, where);
    note.decay = Number(json, "decay", defaults.decay, where);
    note.overtone = Number(json, "overtone", defaults.overtone, where);
    // Checked after the defaults are filled in, so it covers the final values. A start of 0 is
    // allowed; the other fields are not range checked.
    if (note.duration <= 0 || note.frequency <= 0 || note.start < 0) {
        throw ContentError(where, 0, "a note needs a positive duration and frequency");
    }
    return note;
}

}  // namespace

std::vector<SynthesizedSound> SynthesizeSounds(const std::filesystem::path& sourceFile) {
    const std::string file = sourceFile.string();
    std::ifstream in(sourceFile);
    if (!in) {
        throw ContentError(file, 0, "cannot be read");
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value and is reported
    // below as a ContentError like any other bad source.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("sounds") ||
        !json["sounds"].is_array()) {
        throw ContentError(file, 0, "expected an object with a 'sounds' list");
    }
    std::vector<SynthesizedSound> sounds;
    std::set<std::string> names;
    for (const auto& sound : json["sounds"]) {
        if (!sound.is_object() || !sound.contains("name") || !sound["name"].is_string() ||
            !sound.contains("notes") || !sound["notes"].is_array() || sound["notes"].empty()) {
            throw ContentError(file, 0, "every sound needs a 'name' and a list of 'notes'");
        }
        const std::string name = sound["name"];
        const std::string where = file + ": sound '" + name + "'";
        // The name becomes a file name in the sounds folder, so separators and dots are refused:
        // "pop" passes, "ui/pop" and "pop.wav" do not.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
            throw ContentError(where, 0, "a sound name is a plain file name");
        }
        // insert reports false for a name already seen; two clips of one name would claim the same
        // file.
        if (!names.insert(name).second) {
            throw ContentError(where, 0, "is defined twice");
        }
        std::vector<engine::ToneNote> notes;
        for (const auto& note : sound["notes"]) {
            notes.push_back(ReadNote(note, where));
        }
        sounds.push_back({name, engine::SynthesizeTones(notes)});
    }
    return sounds;
}

}  // namespace content::builder
