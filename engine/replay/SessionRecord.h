#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/InputQueue.h"
#include "engine/net/HttpClient.h"

namespace engine::replay {

// A session record: how a run began and what came into it from outside, frame by frame, so
// that the run can be played again exactly. The file is binary:
//
//   "PWREPLAY" u32 version   then items, each a tag byte and its payload   then u32 CRC-32
//   of everything before it.
//
// Numbers are little-endian; counts and lengths are unsigned LEB128; strings are a length and
// their bytes. An input event carries its kind and a length, so kinds can be added (a
// reader that does not know a kind says so rather than guessing). The first item is the
// start; the last is the end (normal, with the settings at the end) or a stop (the game
// crashed or quit on broken content, with why).
//
// Between frames a record may hold level starts: everything a replay needs to begin at that
// level instead of at the session's start. A record that was cut (the game keeps only the
// level in play for its crash reports) has no frames before its first level start.
//
// A level start is packed with deflate (its size unpacked, then the packed bytes).
// Version 2 added the level starts and the cut flag; version 1 records are refused.
inline constexpr char MAGIC[8] = {'P', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint32_t FORMAT_VERSION = 2;
// No record is larger (the reader refuses more; the recorders stop before).
inline constexpr std::size_t MAX_RECORD_BYTES = std::size_t{256} << 20;

enum class Tag : std::uint8_t {
    Start = 'B',
    Frame = 'F',      // a frame with its own step (f32)
    SameFrame = 'f',  // a frame with the previous frame's step
    Input = 'I',
    Screen = 'S',
    Http = 'H',
    Answer = 'D',
    ContentHash = 'K',
    LevelStart = 'L',
    End = 'E',
    Stop = 'X',
};

struct StoredValue {
    enum class Type : std::uint8_t { Int, Float, String };
    Type type = Type::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

struct StoredEntry {
    std::string key;
    StoredValue value;
    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// Every stored setting, by key.
using SettingsSnapshot = std::vector<StoredEntry>;

// A file of the data folder the game reads at start (the kit's record, its cached
// configuration), by name.
struct DataFile {
    std::string name;
    std::string bytes;
};

struct SessionStart {
    std::string gameVersion;
    std::uint32_t seed = 0;
    // The kit's clock: seconds since 1970 when the session began.
    double wallClock = 0.0;
    bool headless = true;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float dpi = 0.0f;
    std::optional<std::string> configUrl;
    std::optional<std::string> collectorUrl;
    SettingsSnapshot settings;
    std::vector<DataFile> files;
    // The frames before the first level start were let go: a replay begins there.
    bool cut = false;
};

struct ScreenChange {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float dpi = 0.0f;
};

// A level about to be played, taken at the end of the frame in which it was made: the replay
// from it boots straight into the main scene with this state and plays the frames after it.
struct LevelStart {
    std::int32_t level = 0;  // its number (the last completed level + 1)
    // The frames of the session before it (the engine's frame count).
    std::int64_t sessionFrame = 0;
    // The engine's clock at the end of that frame.
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    ScreenChange screen;
    std::string randomState;
    SettingsSnapshot settings;
    std::vector<DataFile> files;
    // The kit's in-memory state and the game's flow state, each as its own text.
    std::string kitState;
    std::string flowState;
    // Set by the reader: where in the record's frames the replay from it begins.
    std::size_t frameIndex = 0;
};

// A request is known by its method and address without the query (a cache buster changes
// the query every time) and by how many such requests came before it.
struct HttpAnswer {
    std::string target;
    std::uint32_t sequence = 0;
    HttpResult result;
};

struct OutsideAnswer {
    std::string question;
    std::string answer;
};

// What came in during one frame, in the order the game took it.
using FrameItem = std::variant<InputEvent, ScreenChange, HttpAnswer, OutsideAnswer>;

struct RecordedFrame {
    float step = 0.0f;
    std::vector<FrameItem> items;
};

struct SessionRecord {
    SessionStart start;
    std::optional<std::uint64_t> contentHash;
    // What came in before the first frame (the kit's start asks the device).
    std::vector<FrameItem> beforeFirstFrame;
    std::vector<RecordedFrame> frames;
    std::vector<LevelStart> levelStarts;
    // A normal end has the settings as they were at the end; a stop says why it stopped.
    std::optional<SettingsSnapshot> endSettings;
    std::string stopReason;
};

// ---- writing: the recorder appends these to its buffer

void AppendHeader(std::string& out);
void AppendStart(std::string& out, const SessionStart& start);
void AppendFrame(std::string& out, float step, bool sameStep);
void AppendInput(std::string& out, const InputEvent& event);
void AppendScreen(std::string& out, const ScreenChange& screen);
void AppendHttp(std::string& out, const HttpAnswer& answer);
void AppendAnswer(std::string& out, const OutsideAnswer& answer);
void AppendContentHash(std::string& out, std::uint64_t hash);
void AppendLevelStart(std::string& out, const LevelStart& start);
void AppendEnd(std::string& out, const SettingsSnapshot& settings);
void AppendStop(std::string& out, std::string_view reason);
// The CRC-32 that closes a record, of the bytes before it.
void AppendChecksum(std::string& out, std::uint32_t crc);
std::uint32_t Crc32(std::uint32_t crc, const void* bytes, std::size_t size);

// A complete record in bytes (the tests build records with it). Level starts go before the
// frame at their frameIndex.
std::string WriteRecord(const SessionRecord& record);

// ---- reading: a record is outside input

struct ReadResult {
    std::optional<SessionRecord> record;
    std::string error;  // why there is none
};

// Parses the bytes of a record. Errors name what is wrong (an unknown version, a damaged or
// truncated record, an unknown event kind); nothing in the bytes can make it crash or
// allocate beyond the record's size (a level start, packed with deflate, unpacks to no more
// than deflate can pack into its bytes, 16 MiB at most).
ReadResult ReadRecord(std::string_view bytes);

}  // namespace engine::replay
