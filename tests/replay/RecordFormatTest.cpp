/*
 * Checks that a session record survives being written and read back, and that damaged bytes are
 * turned down with an error. One sample record feeds the tests: WriteRecord turns it into bytes, a
 * test compares or edits them, and ReadRecord gives back either a record or an error text. The
 * expected messages show an order in the reader: the format version is judged before the checksum,
 * and the checksum before the contents. Edits meant to reach the contents therefore need a new
 * checksum first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/replay/SessionRecord.h"

namespace {

using namespace engine::replay;

// The tests rely on this layout: four frames, three items in the first one, one level start. The
// byte searches in the damage tests rely on its text too, so a change here can move what they hit.
SessionRecord Sample() {
    SessionRecord record;
    record.start.gameVersion = "1.0.0";
    record.start.seed = 77;
    // The quarter second needs a double: near 1.7e9 neighbouring floats lie 128 apart, so a clock
    // narrowed to float would fail the exact comparison.
    record.start.wallClock = 1.7e9 + 0.25;
    record.start.headless = false;
    record.start.width = 540;
    record.start.height = 960;
    record.start.dpi = 160.0f;
    record.start.configUrl = "http://127.0.0.1:1";
    // The "name" value has a zero byte inside. Its length 3 is given because a plain literal would
    // end at "a", and reading it back equal shows that text is not cut at a zero.
    record.start.settings = {
        {"coins", {StoredValue::Type::Int, 40, 0.0f, ""}},
        {"volume", {StoredValue::Type::Float, 0, 0.5f, ""}},
        {"name", {StoredValue::Type::String, 0, 0.0f, std::string("a\0b", 3)}}};
    record.start.files = {{"tavkit.json", "{\"idfv\":\"x\"}"}};
    // All eight bytes differ, so a lost or swapped byte changes the value.
    record.contentHash = 0x1234567890abcdefull;
    record.beforeFirstFrame.push_back(OutsideAnswer{"os", "Linux 6 x86_64"});
    RecordedFrame first{1.0f / 60.0f, {}};
    first.items.push_back(ScreenChange{600, 1000, 96.0f});
    engine::InputEvent down;
    down.kind = engine::InputEvent::Kind::PointerDown;
    down.position = {10.5f, 20.25f};
    down.hasPosition = true;
    first.items.push_back(down);
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::KeyUp;
    key.key = engine::KeyCode::LeftArrow;
    first.items.push_back(key);
    record.frames.push_back(first);
    RecordedFrame second{1.0f / 60.0f, {}};
    engine::HttpResult result;
    result.ok = true;
    result.status = 200;
    result.body = "{}";
    second.items.push_back(HttpAnswer{"GET http://127.0.0.1:1/config/pcwpzle", 0, result});
    record.frames.push_back(second);
    LevelStart level;
    level.level = 4;
    level.sessionFrame = 2;
    level.time = 12.5;
    level.unscaledTime = 12.75;
    level.screen = {600, 1000, 96.0f};
    level.randomState = "1 2 3";
    level.settings = {{"last_completed_level", {StoredValue::Type::Int, 3, 0.0f, ""}}};
    level.files = {{"tavkit.json", "{}"}};
    level.kitState = "{\"config\":\"\"}";
    level.flowState = "{}";
    // Two frames are already pushed, so index 2 names the next one, the first with the 0.031 step.
    level.frameIndex = 2;
    record.levelStarts.push_back(level);
    record.frames.push_back({0.031f, {}});
    record.frames.push_back({0.031f, {}});
    record.endSettings = SettingsSnapshot{{"coins", {StoredValue::Type::Int, 45, 0.0f, ""}}};
    return record;
}

// The bytes with their checksum made right again, so that the reader looks further in.
std::string Resealed(std::string bytes) {
    // The last four bytes are the old checksum. The input must have at least four, or the unsigned
    // subtraction wraps round to a huge size.
    bytes.resize(bytes.size() - 4);
    AppendChecksum(bytes, Crc32(0, bytes.data(), bytes.size()));
    return bytes;
}

TEST(RecordFormatTest, WhatIsWrittenIsReadBack) {
    const SessionRecord sample = Sample();
    const auto read = ReadRecord(WriteRecord(sample));
    ASSERT_TRUE(read.record) << read.error;
    const SessionRecord& record = *read.record;
    EXPECT_EQ(record.start.seed, 77u);
    EXPECT_EQ(record.start.wallClock, sample.start.wallClock);
    EXPECT_FALSE(record.start.headless);
    EXPECT_EQ(record.start.configUrl, sample.start.configUrl);
    // Sample leaves this unset, and it must come back unset.
    EXPECT_FALSE(record.start.collectorUrl);
    EXPECT_EQ(record.start.settings, sample.start.settings);
    ASSERT_EQ(record.start.files.size(), 1u);
    EXPECT_EQ(record.start.files[0].bytes, sample.start.files[0].bytes);
    EXPECT_EQ(record.contentHash, sample.contentHash);
    ASSERT_EQ(record.beforeFirstFrame.size(), 1u);
    ASSERT_EQ(record.frames.size(), 4u);
    ASSERT_EQ(record.levelStarts.size(), 1u);
    const LevelStart& level = record.levelStarts[0];
    EXPECT_EQ(level.level, 4);
    EXPECT_EQ(level.frameIndex, 2u);
    EXPECT_EQ(level.sessionFrame, 2);
    EXPECT_EQ(level.unscaledTime, 12.75);
    EXPECT_EQ(level.screen.width, 600);
    EXPECT_EQ(level.randomState, "1 2 3");
    EXPECT_EQ(level.settings, sample.levelStarts[0].settings);
    EXPECT_EQ(level.kitState, sample.levelStarts[0].kitState);
    EXPECT_EQ(record.frames[3].step, 0.031f);
    EXPECT_EQ(record.frames[0].step, 1.0f / 60.0f);
    EXPECT_EQ(record.frames[1].step, 1.0f / 60.0f);  // written as "the same step"
    EXPECT_EQ(record.frames[2].step, 0.031f);
    ASSERT_EQ(record.frames[0].items.size(), 3u);
    // std::get throws if the item is of another type, so these lines also check that items keep
    // their order.
    const auto& down = std::get<engine::InputEvent>(record.frames[0].items[1]);
    EXPECT_EQ(down.kind, engine::InputEvent::Kind::PointerDown);
    EXPECT_EQ(down.position.x, 10.5f);
    EXPECT_TRUE(down.hasPosition);
    EXPECT_EQ(std::get<engine::InputEvent>(record.frames[0].items[2]).key,
              engine::KeyCode::LeftArrow);
    const auto& answer = std::get<HttpAnswer>(record.frames[1].items[0]);
    EXPECT_EQ(answer.result.body, "{}");
    EXPECT_EQ(answer.result.status, 200);
    EXPECT_EQ(record.endSettings, sample.endSettings);
}

// A record is outside input: each of these is an error that says what is wrong.
TEST(RecordFormatTest, BadRecordsAreErrorsThatSayWhy) {
    const std::string good = WriteRecord(Sample());
    // A place to start the later search for 'I', so that an equal byte nearer the front is not
    // taken for an input event.
    const size_t frames = good.find('F', good.find('B'));
    std::string otherVersion = good;
    // Byte 8 holds the version number. The checksum is left wrong on purpose: the case still
    // expects the version message, not "damaged or truncated".
    otherVersion[8] = 3;
    std::string olderVersion = good;
    olderVersion[8] = 1;
    // A record that says it was cut (a crash's) but has no level start to begin at.
    SessionRecord cutSample = Sample();
    cutSample.start.cut = true;
    cutSample.levelStarts.clear();
    const std::string cutWithoutStart = WriteRecord(cutSample);
    // A level start whose level number is 0.
    SessionRecord badLevel = Sample();
    badLevel.levelStarts[0].level = 0;
    const std::string levelZero = WriteRecord(badLevel);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    // An input event of a kind this version does not know, checksum intact.
    std::string unknownKind = good;
    unknownKind[good.find('I', frames) + 1] = 99;
    std::string longText = good;
    // The byte just ahead of the text belongs to its length, so the text now claims far more than
    // its five characters.
    longText[good.find("1.0.0") - 1] = 0x7F;
    // Cutting at the last 'E' also removes the old checksum, so a new one is simply appended;
    // Resealed would take four more bytes of content.
    std::string noEnd = good.substr(0, good.rfind('E'));
    AppendChecksum(noEnd, Crc32(0, noEnd.data(), noEnd.size()));
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a session record"},
        {"another file", "\x89PNG\r\n\x1a\n....", "not a session record"},
        {"another version", otherVersion, "format version 3"},
        {"the first version", olderVersion, "format version 1, which this game (format 2)"},
        {"cut without a level start", cutWithoutStart, "no level start"},
        {"level 0", levelZero, "level start is out of range"},
        {"truncated", good.substr(0, good.size() - 9), "damaged or truncated"},
        {"header only", good.substr(0, 12), "truncated"},
        {"a byte changed", flipped, "damaged or truncated"},
        {"unknown event kind", Resealed(unknownKind), "kind 99"},
        {"text past the end", Resealed(longText), "damaged"},
        {"no end", noEnd, "no end"},
    };
    for (const auto& c : cases) {
        const auto read = ReadRecord(c.bytes);
        EXPECT_FALSE(read.record) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
    }
}

// Every cut of a record is refused, never read past.
TEST(RecordFormatTest, EveryTruncationIsRefused) {
    const std::string good = WriteRecord(Sample());
    for (size_t size = 0; size < good.size(); ++size) {
        EXPECT_FALSE(ReadRecord(good.substr(0, size)).record) << size;
    }
    // Cut before its end, even with a checksum that fits.
    for (size_t size = 0; size + 4 < good.rfind('E'); ++size) {
        // "1234" is filler for Resealed to strip, so the checksum covers exactly the first `size`
        // bytes, even when `size` is 0.
        EXPECT_FALSE(ReadRecord(Resealed(good.substr(0, size) + "1234")).record) << size;
    }
}

// Damage that keeps the checksum right (a record written wrong): changed, dropped and added
// bytes are refused or read, never read past. A fixed seed, so that a failure repeats.
TEST(RecordFormatTest, DamageWithARightChecksumIsSafe) {
    const std::string good = WriteRecord(Sample());
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Spares the first 12 bytes and the four of the checksum: with 100 bytes, `at` runs
            // from 12 to 95. The string must stay longer than 16 bytes; a round erases at most 4 *
            // 8 = 32.
            const size_t at = 12 + random() % (bytes.size() - 16);
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    // Near the end erase stops at the last byte, so it may take checksum bytes as
                    // well; Resealed then strips content in their place.
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1 + random() % 8, static_cast<char>(random()));
                    break;
            }
        }
        const auto read = ReadRecord(Resealed(bytes));
        // Some edits leave a readable record, so either outcome passes; only a refusal without a
        // message fails.
        EXPECT_TRUE(read.record || !read.error.empty()) << round;
    }
}

}  // namespace
