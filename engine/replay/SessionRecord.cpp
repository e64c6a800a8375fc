/*
 * Turns session records into bytes and back. A record is a magic and format version, a start item,
 * then tagged items for frames, inputs, answers and level starts, one closing item and a CRC-32 of
 * all that precedes it. The Append functions build it piece by piece and WriteRecord calls them
 * for a whole SessionRecord. ReadRecord checks header and checksum first, then parses through
 * Reader, whose exceptions it turns into an error text. Writer and reader must agree on each
 * field's order and width.
 */
#include "engine/replay/SessionRecord.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine::replay {

namespace {

// Input event kinds as the file names them; the enum's order is not the file's.
enum class EventKind : std::uint8_t {
    // These numbers are stored in records, so changing one would make existing records read
    // wrongly. ReadInput also compares the raw values 1, 2 and 4.
    PointerDown = 1,
    PointerMove = 2,
    PointerUp = 3,
    KeyDown = 4,
    KeyUp = 5,
};

// Limits on what a record holds, so a damaged one cannot ask for more than it could carry.
constexpr std::size_t MAX_SETTINGS = 1u << 20;
constexpr std::size_t MAX_FILES = 64;
constexpr std::size_t MAX_LEVEL_STARTS = 1u << 20;
// Bounds the unpacked size a level start may claim, before memory is set aside for it.
constexpr std::size_t MAX_LEVEL_START_BYTES = std::size_t{16} << 20;

void Byte(std::string& out, std::uint8_t value) {
    out += static_cast<char>(value);
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void U32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        Byte(out, static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void U64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        Byte(out, static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The bit pattern is stored, so the reader gets back exactly the same float, with no rounding
// through text.
void F32(std::string& out, float value) {
    U32(out, std::bit_cast<std::uint32_t>(value));
}

void F64(std::string& out, double value) {
    U64(out, std::bit_cast<std::uint64_t>(value));
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02,
// and values below 128 take one byte.
void Count(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        Byte(out, static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(out, static_cast<std::uint8_t>(value));
}

// The length goes first, so the text may hold any bytes, NUL included.
void Text(std::string& out, std::string_view text) {
    Count(out, text.size());
    out.append(text);
}

void OptionalText(std::string& out, const std::optional<std::string>& text) {
    Byte(out, text ? 1 : 0);
    if (text) {
        Text(out, *text);
    }
}

void Settings(std::string& out, const SettingsSnapshot& settings) {
    Count(out, settings.size());
    for (const auto& entry : settings) {
        Text(out, entry.key);
        // The enum's own value goes into the file here; ReadSettings expects 0 for Int, 1 for
        // Float and 2 for String, so the enum must keep those values.
        Byte(out, static_cast<std::uint8_t>(entry.value.type));
        switch (entry.value.type) {
            case StoredValue::Type::Int:
                U32(out, static_cast<std::uint32_t>(entry.value.intValue));
                break;
            case StoredValue::Type::Float:
                F32(out, entry.value.floatValue);
                break;
            case StoredValue::Type::String:
                Text(out, entry.value.stringValue);
                break;
        }
    }
}

void Files(std::string& out, const std::vector<DataFile>& files) {
    Count(out, files.size());
    for (const auto& file : files) {
        Text(out, file.name);
        Text(out, file.bytes);
    }
}

// Reads the bytes of a record front to back; any read past the end or any value out of its
// range throws, and the caller turns it into the error.
class Reader {
  public:
    // Keeps a view, not a copy: the bytes must outlive the reader and every reader made by Sub.
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    bool AtEnd() const { return at == bytes.size(); }
    std::size_t Left() const { return bytes.size() - at; }

    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // The inner cast to an unsigned byte matters where char is signed: without it 0x80
            // would widen to 0xFFFFFF80 and spoil the higher bytes.
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at++])) << (8 * i);
        }
        return value;
    }
    std::uint64_t U64() {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation, and each U32 call moves the position.
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    // Reverses the writer's Count: AC 02 gives 0x2C + (2 << 7) = 300. Shifts run from 0 to 63, so
    // a number may take ten bytes; if the tenth still says more follow, it throws.
    std::uint64_t Count() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        throw std::runtime_error("a number is too long");
    }
    // A count of things that each take at least `minBytes` of what is left.
    std::size_t CountOf(std::size_t minBytes, std::size_t limit, const char* what) {
        const std::uint64_t n = Count();
        // The limit is tested first, which keeps the product small enough not to overflow. Callers
        // size a vector by the result, so a count the remaining bytes cannot hold must fail here:
        // 1000 settings of at least 3 bytes do not fit in 100 bytes.
        if (n > limit || n * minBytes > Left()) {
            throw std::runtime_error(std::string("too many ") + what);
        }
        return static_cast<std::size_t>(n);
    }
    std::string Text() {
        const std::uint64_t n = Count();
        // Compared at 64 bits before the cast to size_t, so a huge length cannot be shortened into
        // one that seems to fit.
        if (n > Left()) {
            throw std::runtime_error("a text runs past the end");
        }
        std::string text(bytes.substr(at, static_cast<std::size_t>(n)));
        at += static_cast<std::size_t>(n);
        return text;
    }
    std::optional<std::string> OptionalText() {
        const std::uint8_t present = Byte();
        if (present > 1) {
            throw std::runtime_error("a flag is neither 0 nor 1");
        }
        return present ? std::optional<std::string>(Text()) : std::nullopt;
    }
    bool Flag() {
        const std::uint8_t value = Byte();
        if (value > 1) {
            throw std::runtime_error("a flag is neither 0 nor 1");
        }
        return value == 1;
    }
    // Moves this reader past all n bytes at once, however many of them the returned reader goes on
    // to use.
    Reader Sub(std::size_t n) {
        Need(n);
        Reader sub(bytes.substr(at, n));
        at += n;
        return sub;
    }

  private:
    // Each read checks here or against Left before it moves, so the position stays within the
    // bytes and Left cannot wrap below zero.
    void Need(std::size_t n) const {
        if (n > Left()) {
            throw std::runtime_error("an item runs past the end");
        }
    }

    std::string_view bytes;
    std::size_t at = 0;
};

SettingsSnapshot ReadSettings(Reader& in) {
    // The smallest setting takes 3 bytes: a length of 0 for an empty key, the type, and a length
    // of 0 for an empty string value.
    SettingsSnapshot settings(in.CountOf(3, MAX_SETTINGS, "settings"));
    for (auto& entry : settings) {
        entry.key = in.Text();
        const std::uint8_t type = in.Byte();
        switch (type) {
            case 0:
                entry.value.type = StoredValue::Type::Int;
                entry.value.intValue = static_cast<std::int32_t>(in.U32());
                break;
            case 1:
                entry.value.type = StoredValue::Type::Float;
                entry.value.floatValue = in.F32();
                break;
            case 2:
                entry.value.type = StoredValue::Type::String;
                entry.value.stringValue = in.Text();
                break;
            default:
                throw std::runtime_error("a setting has an unknown type " + std::to_string(type));
        }
    }
    return settings;
}

std::vector<DataFile> ReadFiles(Reader& in) {
    // The smallest file takes 2 bytes, the lengths of an empty name and empty contents. The name
    // check below then refuses the empty name.
    std::vector<DataFile> files(in.CountOf(2, MAX_FILES, "files"));
    for (auto& file : files) {
        file.name = in.Text();
        file.bytes = in.Text();
        // A name must be a single path component: "a/b", "." and ".." are refused along with the
        // empty name.
        if (file.name.empty() || file.name.find('/') != std::string::npos || file.name == "." ||
            file.name == "..") {
            throw std::runtime_error("a data file has no plain name");
        }
    }
    return files;
}

// Reads what AppendLevelStart writes after its tag: the unpacked size, then the packed payload.
// The frame index is not in the bytes; ReadRecord fills it in.
LevelStart ReadLevelStart(Reader& packedIn) {
    const std::uint64_t size = packedIn.Count();
    const std::string packed = packedIn.Text();
    // Deflate packs at most 1032 to 1: a size beyond that is not what these bytes hold.
    if (size > MAX_LEVEL_START_BYTES || size > 1032 * static_cast<std::uint64_t>(packed.size())) {
        throw std::runtime_error("a level start is larger than one can be");
    }
    std::string payload(static_cast<std::size_t>(size), '\0');
    // Goes in as the room available and comes out as the bytes written. A payload shorter than
    // claimed still unpacks with Z_OK, hence the extra comparison with size.
    uLongf unpacked = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef*>(payload.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpacked != size) {
        throw std::runtime_error("a level start does not unpack");
    }
    Reader in(payload);
    LevelStart start;
    start.level = static_cast<std::int32_t>(in.U32());
    start.sessionFrame = static_cast<std::int64_t>(in.U64());
    start.time = in.F64();
    start.unscaledTime = in.F64();
    start.timeScale = in.F32();
    start.screen.width = static_cast<std::int32_t>(in.U32());
    start.screen.height = static_cast<std::int32_t>(in.U32());
    start.screen.dpi = in.F32();
    if (start.screen.width < 0 || start.screen.height < 0 || start.screen.width > 65536 ||
        start.screen.height > 65536) {
        throw std::runtime_error("a level start's screen size is out of range");
    }
    // The conditions on the floating-point values are written as !(x >= 0) rather than x < 0, so
    // that NaN, for which each comparison is false, is refused too.
    if (start.level < 1 || start.sessionFrame < 0 || !(start.time >= 0.0) ||
        !(start.unscaledTime >= 0.0) || !(start.timeScale >= 0.0f && start.timeScale <= 100.0f)) {
        throw std::runtime_error("a level start is out of range");
    }
    start.randomState = in.Text();
    start.settings = ReadSettings(in);
    start.files = ReadFiles(in);
    start.kitState = in.Text();
    start.flowState = in.Text();
    // Leftover bytes mean that the payload was laid out differently from what was just read.
    if (!in.AtEnd()) {
        throw std::runtime_error("a level start has bytes after its end");
    }
    return start;
}

// The tag has already been taken by ReadRecord; the fields follow in the order AppendStart writes
// them.
SessionStart ReadStart(Reader& in) {
    SessionStart start;
    start.gameVersion = in.Text();
    start.seed = in.U32();
    start.wallClock = in.F64();
    start.headless = in.Flag();
    start.width = static_cast<std::int32_t>(in.U32());
    start.height = static_cast<std::int32_t>(in.U32());
    start.dpi = in.F32();
    start.configUrl = in.OptionalText();
    start.collectorUrl = in.OptionalText();
    start.settings = ReadSettings(in);
    start.files = ReadFiles(in);
    start.cut = in.Flag();
    return start;
}

InputEvent ReadInput(Reader& in) {
    const std::uint8_t kind = in.Byte();
    // The payload has its own length byte, and the event is read from that slice alone. A payload
    // too short for its kind throws, while bytes beyond the known fields are passed over.
    Reader payload = in.Sub(in.Byte());
    InputEvent event;
    switch (static_cast<EventKind>(kind)) {
        case EventKind::PointerDown:
        case EventKind::PointerMove:
        case EventKind::PointerUp:
            // 1 and 2 are the file's PointerDown and PointerMove; the case labels leave only
            // PointerUp for the rest.
            event.kind = kind == 1   ? InputEvent::Kind::PointerDown
                         : kind == 2 ? InputEvent::Kind::PointerMove
                                     : InputEvent::Kind::PointerUp;
            event.button = payload.Byte();
            event.hasPosition = payload.Flag();
            event.position.x = payload.F32();
            event.position.y = payload.F32();
            if (event.button >= InputQueue::BUTTON_COUNT) {
                throw std::runtime_error("a pointer event has button " +
                                         std::to_string(event.button));
            }
            break;
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            event.kind = kind == 4 ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            const std::uint32_t key = payload.U32();
            // Checked while still a plain number, so that only codes from 1 up to the limit,
            // exclusive, become a KeyCode.
            if (key == 0 || key >= static_cast<std::uint32_t>(KEY_CODE_LIMIT)) {
                throw std::runtime_error("a key event has key code " + std::to_string(key));
            }
            event.key = static_cast<KeyCode>(key);
            break;
        }
        default:
            throw std::runtime_error("an input event of kind " + std::to_string(kind) +
                                     " that this version does not know");
    }
    return event;
}

}  // namespace

// Passing an earlier result as crc continues that sum: "ab" and then "cd" gives the same value as
// "abcd" in one call. RecordBuffer and HashContent rely on this to sum data in pieces; a new sum
// starts from 0.
std::uint32_t Crc32(std::uint32_t crc, const void* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(
        crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
}

void AppendHeader(std::string& out) {
    out.append(MAGIC, sizeof(MAGIC));
    U32(out, FORMAT_VERSION);
}

// The field order here is the file format: a change must be matched in ReadStart and calls for a
// new FORMAT_VERSION, since the fields carry no names or tags of their own.
void AppendStart(std::string& out, const SessionStart& start) {
    Byte(out, static_cast<std::uint8_t>(Tag::Start));
    Text(out, start.gameVersion);
    U32(out, start.seed);
    F64(out, start.wallClock);
    Byte(out, start.headless ? 1 : 0);
    U32(out, static_cast<std::uint32_t>(start.width));
    U32(out, static_cast<std::uint32_t>(start.height));
    F32(out, start.dpi);
    OptionalText(out, start.configUrl);
    OptionalText(out, start.collectorUrl);
    Settings(out, start.settings);
    Files(out, start.files);
    Byte(out, start.cut ? 1 : 0);
}

// The payload is built in a string of its own because its unpacked size and its packed form must
// be known before either is written to out. start.frameIndex is not written: the item's place
// among the frames tells it.
void AppendLevelStart(std::string& out, const LevelStart& start) {
    std::string payload;
    U32(payload, static_cast<std::uint32_t>(start.level));
    U64(payload, static_cast<std::uint64_t>(start.sessionFrame));
    F64(payload, start.time);
    F64(payload, start.unscaledTime);
    F32(payload, start.timeScale);
    U32(payload, static_cast<std::uint32_t>(start.screen.width));
    U32(payload, static_cast<std::uint32_t>(start.screen.height));
    F32(payload, start.screen.dpi);
    Text(payload, start.randomState);
    Settings(payload, start.settings);
    Files(payload, start.files);
    Text(payload, start.kitState);
    Text(payload, start.flowState);
    // Mostly text (the configuration, the generator's state): it packs to a third or less.
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    // compressBound gives the worst case, so the output fits. compress2 then sets packedSize to
    // the bytes really used, and the resize cuts off the rest.
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(payload.data()),
                  static_cast<uLong>(payload.size()), Z_BEST_SPEED) != Z_OK) {
        // Leaves an empty packed text, which ReadLevelStart refuses, since any size above 1032 * 0
        // is too large.
        packedSize = 0;
    }
    packed.resize(packedSize);
    Byte(out, static_cast<std::uint8_t>(Tag::LevelStart));
    Count(out, payload.size());
    Text(out, packed);
}

// A repeated step costs one byte in place of five. The caller must pass sameStep as false for the
// first frame and for the first one after a level start, as ReadRecord refuses a SameFrame there.
void AppendFrame(std::string& out, float step, bool sameStep) {
    if (sameStep) {
        Byte(out, static_cast<std::uint8_t>(Tag::SameFrame));
        return;
    }
    Byte(out, static_cast<std::uint8_t>(Tag::Frame));
    F32(out, step);
}

void AppendInput(std::string& out, const InputEvent& event) {
    Byte(out, static_cast<std::uint8_t>(Tag::Input));
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            Byte(out, static_cast<std::uint8_t>(
                          event.kind == InputEvent::Kind::PointerDown   ? EventKind::PointerDown
                          : event.kind == InputEvent::Kind::PointerMove ? EventKind::PointerMove
                                                                        : EventKind::PointerUp));
            // The payload's length: button 1, position flag 1 and two floats of 4 bytes each. It
            // must change with the fields below, because ReadInput cuts the payload by it.
            Byte(out, 10);
            Byte(out, static_cast<std::uint8_t>(event.button));
            Byte(out, event.hasPosition ? 1 : 0);
            F32(out, event.position.x);
            F32(out, event.position.y);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            Byte(out, static_cast<std::uint8_t>(event.kind == InputEvent::Kind::KeyDown
                                                    ? EventKind::KeyDown
                                                    : EventKind::KeyUp));
            // The payload is just the key code as a U32.
            Byte(out, 4);
            U32(out, static_cast<std::uint32_t>(event.key));
            break;
    }
}

void AppendScreen(std::string& out, const ScreenChange& screen) {
    Byte(out, static_cast<std::uint8_t>(Tag::Screen));
    U32(out, static_cast<std::uint32_t>(screen.width));
    U32(out, static_cast<std::uint32_t>(screen.height));
    F32(out, screen.dpi);
}

void AppendHttp(std::string& out, const HttpAnswer& answer) {
    Byte(out, static_cast<std::uint8_t>(Tag::Http));
    Text(out, answer.target);
    // Written in the variable-length form, but ReadRecord refuses a value above UINT32_MAX.
    Count(out, answer.sequence);
    Byte(out, answer.result.ok ? 1 : 0);
    U32(out, static_cast<std::uint32_t>(answer.result.status));
    Text(out, answer.result.body);
    Text(out, answer.result.error);
}

void AppendAnswer(std::string& out, const OutsideAnswer& answer) {
    Byte(out, static_cast<std::uint8_t>(Tag::Answer));
    Text(out, answer.question);
    Text(out, answer.answer);
}

void AppendContentHash(std::string& out, std::uint64_t hash) {
    Byte(out, static_cast<std::uint8_t>(Tag::ContentHash));
    U64(out, hash);
}

// Closes a record with its final settings; AppendStop closes one with a reason instead. ReadRecord
// needs one of the two and accepts no item after it.
void AppendEnd(std::string& out, const SettingsSnapshot& settings) {
    Byte(out, static_cast<std::uint8_t>(Tag::End));
    Settings(out, settings);
}

void AppendStop(std::string& out, std::string_view reason) {
    Byte(out, static_cast<std::uint8_t>(Tag::Stop));
    Text(out, reason);
}

// Has no tag: the reader finds it as the last 4 bytes. The sum must cover everything from the
// magic to the closing item.
void AppendChecksum(std::string& out, std::uint32_t crc) {
    U32(out, crc);
}

// Writes the whole record in the order ReadRecord expects. The level starts must be sorted by
// frameIndex, because they are merged into the frames in a single pass.
std::string WriteRecord(const SessionRecord& record) {
    std::string out;
    AppendHeader(out);
    AppendStart(out, record.start);
    if (record.contentHash) {
        AppendContentHash(out, *record.contentHash);
    }
    auto items = [&out](const std::vector<FrameItem>& list) {
        for (const auto& item : list) {
            std::visit(
                [&out](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, InputEvent>) {
                        AppendInput(out, value);
                    } else if constexpr (std::is_same_v<T, ScreenChange>) {
                        AppendScreen(out, value);
                    } else if constexpr (std::is_same_v<T, HttpAnswer>) {
                        AppendHttp(out, value);
                    } else {
                        // Takes whatever the branches above did not, which is OutsideAnswer; a new
                        // kind of item needs a branch of its own before this one.
                        AppendAnswer(out, value);
                    }
                },
                item);
        }
    };
    items(record.beforeFirstFrame);
    // Equal to no step the reader accepts (0 to 3600), so the next frame is written with its step
    // in full.
    float previous = -1.0f;
    size_t nextStart = 0;
    // Writes the level starts due at or before the given frame. nextStart lives outside the
    // lambda, so each start is written once across the calls.
    auto startsAt = [&](size_t frame) {
        for (; nextStart < record.levelStarts.size() &&
               record.levelStarts[nextStart].frameIndex <= frame;
             ++nextStart) {
            AppendLevelStart(out, record.levelStarts[nextStart]);
            previous = -1.0f;  // a replay from here needs the step itself
        }
    };
    for (size_t i = 0; i < record.frames.size(); ++i) {
        startsAt(i);
        const auto& frame = record.frames[i];
        // Steps of 0.02, 0.02 and 0.03 become Frame, SameFrame, Frame. With a level start at frame
        // 1, the second is a full Frame as well.
        AppendFrame(out, frame.step, frame.step == previous);
        previous = frame.step;
        items(frame.items);
    }
    // Writes the starts that remain after the last frame, such as a level that began but ran no
    // frame.
    startsAt(SIZE_MAX);
    if (record.endSettings) {
        AppendEnd(out, *record.endSettings);
    } else {
        AppendStop(out, record.stopReason);
    }
    // The sum is taken before its own 4 bytes are appended, so it does not cover itself.
    AppendChecksum(out, Crc32(0, out.data(), out.size()));
    return out;
}

// On failure error is set and no record is handed out. The cheap checks come first and the
// checksum before any item is parsed, so that plain damage is reported as such and not as some odd
// item.
ReadResult ReadRecord(std::string_view bytes) {
    ReadResult result;
    constexpr std::size_t HEADER = sizeof(MAGIC) + 4;
    if (bytes.size() < HEADER || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0) {
        result.error = "not a session record";
        return result;
    }
    if (bytes.size() > MAX_RECORD_BYTES) {
        result.error = "larger than a session record can be";
        return result;
    }
    Reader header(bytes.substr(sizeof(MAGIC), 4));
    const std::uint32_t version = header.U32();
    // Tested before the checksum, so that a record of another format is reported by its version
    // and not as damaged.
    if (version != FORMAT_VERSION) {
        result.error = "a session record of format version " + std::to_string(version) +
                       ", which this game (format " + std::to_string(FORMAT_VERSION) +
                       ") does not read";
        return result;
    }
    // Ensures there are 4 bytes beyond the header for the checksum, so the body split off below
    // still holds the full header.
    if (bytes.size() < HEADER + 4) {
        result.error = "the record is truncated";
        return result;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (Crc32(0, body.data(), body.size()) != tail.U32()) {
        result.error = "the record is damaged or truncated (its checksum does not match)";
        return result;
    }
    SessionRecord record;
    Reader in(body.substr(HEADER));
    try {
        if (in.Byte() != static_cast<std::uint8_t>(Tag::Start)) {
            throw std::runtime_error("it does not begin with its start");
        }
        record.start = ReadStart(in);
        // Where the next inputs, screen changes and answers go: the list before the first frame,
        // then the items of the latest frame. It is set again after each push_back, which may move
        // the frames and leave the old pointer dangling.
        std::vector<FrameItem>* items = &record.beforeFirstFrame;
        float step = 0.0f;
        bool ended = false;
        while (!in.AtEnd()) {
            if (ended) {
                throw std::runtime_error("something follows its end");
            }
            const std::uint8_t tag = in.Byte();
            switch (static_cast<Tag>(tag)) {
                case Tag::Frame:
                    step = in.F32();
                    // Written as a negated range so that NaN is refused along with negative and
                    // overlong steps.
                    if (!(step >= 0.0f && step <= 3600.0f)) {
                        throw std::runtime_error("a frame has a step of " + std::to_string(step));
                    }
                    [[fallthrough]];
                case Tag::SameFrame:
                    // A SameFrame needs a step written since the last level start, matching the
                    // reset of previous in WriteRecord. The tag is tested again because full
                    // frames fall through to here and are exempt.
                    if (static_cast<Tag>(tag) == Tag::SameFrame &&
                        (record.frames.empty() ||
                         (!record.levelStarts.empty() &&
                          record.levelStarts.back().frameIndex == record.frames.size()))) {
                        throw std::runtime_error("the first frame has no step");
                    }
                    // A cut record must have a level start before its first frame.
                    if (record.start.cut && record.levelStarts.empty()) {
                        throw std::runtime_error("it was cut but has no level start");
                    }
                    record.frames.push_back({step, {}});
                    items = &record.frames.back().items;
                    break;
                case Tag::Input:
                    items->emplace_back(ReadInput(in));
                    break;
                case Tag::Screen: {
                    ScreenChange screen;
                    screen.width = static_cast<std::int32_t>(in.U32());
                    screen.height = static_cast<std::int32_t>(in.U32());
                    screen.dpi = in.F32();
                    if (screen.width < 1 || screen.height < 1 || screen.width > 65536 ||
                        screen.height > 65536) {
                        throw std::runtime_error("a screen size is out of range");
                    }
                    items->emplace_back(screen);
                    break;
                }
                case Tag::Http: {
                    HttpAnswer answer;
                    answer.target = in.Text();
                    const std::uint64_t sequence = in.Count();
                    if (sequence > UINT32_MAX) {
                        throw std::runtime_error("a request number is out of range");
                    }
                    answer.sequence = static_cast<std::uint32_t>(sequence);
                    answer.result.ok = in.Flag();
                    answer.result.status = static_cast<int>(in.U32());
                    answer.result.body = in.Text();
                    answer.result.error = in.Text();
                    items->emplace_back(std::move(answer));
                    break;
                }
                case Tag::Answer: {
                    OutsideAnswer answer;
                    answer.question = in.Text();
                    answer.answer = in.Text();
                    items->emplace_back(std::move(answer));
                    break;
                }
                case Tag::LevelStart:
                    if (record.levelStarts.size() >= MAX_LEVEL_STARTS) {
                        throw std::runtime_error("too many level starts");
                    }
                    record.levelStarts.push_back(ReadLevelStart(in));
                    // The count of frames read so far is the index of the next one: a start met
                    // after three frames gets 3, and WriteRecord puts it back ahead of frame 3.
                    record.levelStarts.back().frameIndex = record.frames.size();
                    break;
                case Tag::ContentHash:
                    if (record.contentHash) {
                        throw std::runtime_error("it has two content hashes");
                    }
                    record.contentHash = in.U64();
                    break;
                case Tag::End:
                    record.endSettings = ReadSettings(in);
                    ended = true;
                    break;
                case Tag::Stop:
                    record.stopReason = in.Text();
                    ended = true;
                    break;
                default:
                    throw std::runtime_error("an item of unknown kind " + std::to_string(tag));
            }
        }
        if (!ended) {
            throw std::runtime_error("it has no end");
        }
        // Catches a cut record without any frames, which the same test in the loop does not reach.
        if (record.start.cut && record.levelStarts.empty()) {
            throw std::runtime_error("it was cut but has no level start");
        }
    } catch (const std::exception& error) {
        // Exceptions from the standard library, such as a failed allocation, end up here too, not
        // only those thrown by Reader.
        result.error = std::string("the record is damaged: ") + error.what();
        return result;
    }
    result.record = std::move(record);
    return result;
}

}  // namespace engine::replay
