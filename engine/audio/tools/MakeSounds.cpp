// piecewise-make-sounds [folder]: synthesizes the placeholder sound effects into the
// folder (content/Sounds by default). The files are committed; run this again only
// after changing a sound below.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/ToneGenerator.h"
#include "engine/audio/WavWriter.h"

namespace {

// One file to produce: its name inside the output folder and the notes mixed into it. The name
// points at a string literal, so nothing has to own it.
struct Sound {
    const char* file;
    std::vector<engine::ToneNote> notes;
};

// Note frequencies, Hz.
constexpr float C4 = 261.63f, DS4 = 311.13f, G4 = 392.0f, C5 = 523.25f, E5 = 659.25f, G5 = 783.99f,
                B5 = 987.77f, C6 = 1046.5f, E6 = 1318.51f;

// The table of effects, built afresh on each call. Fields left out take ToneNote's defaults, such
// as an attack of 0.005 s, and those given must follow the order in which ToneNote declares them.
std::vector<Sound> Sounds() {
    using engine::ToneNote;
    // A clip lasts until its latest note ends: win.wav runs 0.3 + 0.55 = 0.85 s. Overlapping notes
    // add up, so check the sum when changing volumes or decays. When the last note of win.wav
    // enters at 0.3 s, the earlier three have decayed to about 0.07, 0.11 and 0.18, which with its
    // 0.35 makes about 0.71, below full scale. In swap.wav the second note doubles both
    // frequencies of the first, so it stays an octave above through the whole glide.
    return {
        {"click.wav",
         {ToneNote{.duration = 0.04f,
                   .frequency = 1800,
                   .endFrequency = 1200,
                   .volume = 0.45f,
                   .attack = 0.001f,
                   .decay = 60,
                   .overtone = 0.3f}}},
        {"button.wav",
         {ToneNote{.duration = 0.09f,
                   .frequency = 880,
                   .endFrequency = 660,
                   .volume = 0.5f,
                   .attack = 0.002f,
                   .decay = 30,
                   .overtone = 0.2f}}},
        {"swap.wav",
         {ToneNote{.duration = 0.18f,
                   .frequency = 320,
                   .endFrequency = 760,
                   .volume = 0.45f,
                   .attack = 0.02f,
                   .decay = 6,
                   .overtone = 0.15f},
          ToneNote{.duration = 0.18f,
                   .frequency = 640,
                   .endFrequency = 1520,
                   .volume = 0.12f,
                   .attack = 0.03f,
                   .decay = 10}}},
        {"coin.wav",
         {ToneNote{.duration = 0.08f,
                   .frequency = B5,
                   .volume = 0.4f,
                   .attack = 0.002f,
                   .overtone = 0.4f},
          ToneNote{.start = 0.08f,
                   .duration = 0.35f,
                   .frequency = E6,
                   .volume = 0.45f,
                   .attack = 0.002f,
                   .decay = 8,
                   .overtone = 0.4f}}},
        {"win.wav",
         {ToneNote{
              .duration = 0.35f, .frequency = C5, .volume = 0.3f, .decay = 5, .overtone = 0.25f},
          ToneNote{.start = 0.1f,
                   .duration = 0.35f,
                   .frequency = E5,
                   .volume = 0.3f,
                   .decay = 5,
                   .overtone = 0.25f},
          ToneNote{.start = 0.2f,
                   .duration = 0.35f,
                   .frequency = G5,
                   .volume = 0.3f,
                   .decay = 5,
                   .overtone = 0.25f},
          ToneNote{.start = 0.3f,
                   .duration = 0.55f,
                   .frequency = C6,
                   .volume = 0.35f,
                   .decay = 4,
                   .overtone = 0.25f}}},
        {"lose.wav",
         {ToneNote{.duration = 0.18f,
                   .frequency = G4,
                   .volume = 0.4f,
                   .attack = 0.01f,
                   .decay = 4,
                   .overtone = 0.1f},
          ToneNote{.start = 0.18f,
                   .duration = 0.18f,
                   .frequency = DS4,
                   .volume = 0.4f,
                   .attack = 0.01f,
                   .decay = 4,
                   .overtone = 0.1f},
          ToneNote{.start = 0.36f,
                   .duration = 0.4f,
                   .frequency = C4,
                   .endFrequency = 247,
                   .volume = 0.4f,
                   .attack = 0.01f,
                   .decay = 4,
                   .overtone = 0.1f}}},
    };
}

}  // namespace

// Exits with 2 for wrong usage, 1 when the folder or a file can't be written, and 0 when all files
// are done. The first failure ends the run, and files written before it stay.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output-folder]\n", argv[0]);
        return 2;
    }
    // An argument replaces the whole default path; "Sounds" is not added to it.
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1])
                  : std::filesystem::path(PW_SOURCE_CONTENT_DIR) / "Sounds";
    std::error_code code;
    // Creates missing parent folders as well. A folder that already exists is no error, so the
    // tool can be run again over its earlier output.
    std::filesystem::create_directories(folder, code);
    if (code) {
        std::fprintf(stderr, "error: cannot create '%s': %s\n", folder.c_str(),
                     code.message().c_str());
        return 1;
    }
    // The returned table lives until the loop ends, so the reference stays valid.
    for (const Sound& sound : Sounds()) {
        // Uses the default sample rate, at which the 0.04 s click becomes 882 samples.
        const auto clip = engine::SynthesizeTones(sound.notes);
        const auto path = folder / sound.file;
        std::string error;
        if (!engine::WriteWav(*clip, path, &error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
        // The click takes 44 header bytes plus 882 * 2, so 1808 bytes. Passing the error code
        // keeps a failed size query from throwing.
        std::printf("%s (%.2f s, %zu bytes)\n", path.c_str(), clip->Length(),
                    std::filesystem::file_size(path, code));
    }
    return 0;
}
