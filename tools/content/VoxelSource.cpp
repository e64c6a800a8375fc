/*
 * Turns voxel source text into VoxelSource values. A Parser reads the text line by line as header
 * settings, then palette, then layers; settings and palette go straight into the result, while
 * layer rows are kept in blocks. After the last line, Finish fills in defaults and checks rules
 * between settings, and BuildGrid resolves the blocks into the voxel grid. The loaders on top read
 * files, and the folder loader also sets resource names from paths, demands unique names and
 * sorts. The first fault ends the work with a ContentError.
 */
#include "tools/content/VoxelSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "tools/content/ContentError.h"

namespace content {
namespace {

// Also strips a trailing '\r', so files with Windows line endings parse the same. The cast matters
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The words are views into the given text and must not outlive it.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The whole text must be the number: "12a", " 12" and "+12" all give nullopt, as does a value that
// does not fit T.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RGB".
std::optional<engine::Color> ParseHexColor(std::string_view text) {
    // Lengths include the '#': 7 for two digits per channel, 4 for one.
    if (text.size() != 7 && text.size() != 4) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    std::vector<int> digits;
    for (char c : text.substr(1)) {
        const int d = HexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        digits.push_back(d);
    }
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        // Multiplying by 17 doubles a single digit: 'a' is 10, and 10 * 17 = 170 = 0xaa, so "#fa0"
        // equals "#ffaa00".
        const int v = text.size() == 7 ? digits[i * 2] * 16 + digits[i * 2 + 1] : digits[i] * 17;
        channel[i] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color(channel[0], channel[1], channel[2], 1.0f);
}

bool IsNameText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Wider than IsNameText: asset names may have capitals and '/' for folders.
bool IsAssetName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
    });
}

// Mixes in one byte at a time with unsigned arithmetic, which wraps the same everywhere; std::hash
// gives no such promise. Default seeds come from here, so changing the constants changes the seed
// of every source without a 'seed' line.
std::uint64_t HashName(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// One layer header and the rows under it. It covers depths first to last, both included. A block
// with copyOf set has no rows. rowLines runs parallel to rows and holds the source line of each,
// for error messages.
struct LayerBlock {
    int first = 0;
    int last = 0;
    int line = 0;
    std::optional<int> copyOf;
    std::vector<std::string> rows;
    std::vector<int> rowLines;
};

// Parses one text and is used once, since Run moves the result out. It keeps only a view of the
// text, so the caller's buffer must live until Run returns.
class Parser {
  public:
    Parser(std::string_view text, std::string file) : text(text), file(std::move(file)) {}

    VoxelSource Run();

  private:
    // The section only moves forward, from Header to Palette to Layer.
    enum class Section { Header, Palette, Layer };

    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ContentError(file, line, message);
    }

    void ParseLine(std::string_view line);
    bool TryLayerHeader(std::string_view line);
    void ParseSetting(std::string_view line);
    void ParsePaletteEntry(std::string_view line);
    void ParseRow(std::string_view line);
    void Finish();
    void BuildGrid();

    float Float(std::string_view value, const std::string& key) const;
    std::vector<float> Floats(std::string_view value, const std::string& key,
                              std::size_t count) const;
    float Seconds(std::string_view value, const std::string& key) const;
    std::vector<int> Ints(std::string_view value, const std::string& key) const;
    // Asset names separated by ','.
    std::vector<std::string> Names(std::string_view value, const std::string& key) const;

    std::string_view text;
    std::string file;
    VoxelSource source;
    Section section = Section::Header;
    int lineNumber = 0;
    // Maps each setting to the line it was set on. Finish uses it to tell a written setting from a
    // default and to point at the right line.
    std::map<std::string, int> seenKeys;
    std::vector<LayerBlock> blocks;
    // Lines count from 1, so 0 means that no 'palette:' line has been read.
    int paletteLine = 0;
};

VoxelSource Parser::Run() {
    source.file = file;
    std::size_t start = 0;
    // The <= gives a text that ends in a newline one last empty line, which ParseLine skips. It
    // ends the loop too, because start is then past the size.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        ParseLine(text.substr(start, end - start));
        start = end + 1;
    }
    Finish();
    // A member is not moved on return by itself; without std::move the whole source, voxels
    // included, would be copied.
    return std::move(source);
}

void Parser::ParseLine(std::string_view raw) {
    const std::string_view line = Trim(raw);
    // This test comes before any section is considered, so a layer row that began with '#' would
    // vanish as a comment. That is why '#' is barred as a palette symbol.
    if (line.empty() || line.front() == '#') {
        return;
    }
    if (line == "palette:") {
        if (section != Section::Header || paletteLine != 0) {
            Fail(lineNumber, paletteLine != 0 ? "second 'palette:' section"
                                              : "'palette:' must come before the layers");
        }
        section = Section::Palette;
        paletteLine = lineNumber;
        return;
    }
    // Layer headers are tried in every section, because one ends the palette and also ends the
    // layer before it.
    if (TryLayerHeader(line)) {
        return;
    }
    switch (section) {
        case Section::Header:
            ParseSetting(line);
            break;
        case Section::Palette:
            ParsePaletteEntry(line);
            break;
        case Section::Layer:
            ParseRow(line);
            break;
    }
}

// "layer 3:", "layer 1-4:" (the same slice for several depths) or "layer 5 = 2" (a copy).
bool Parser::TryLayerHeader(std::string_view line) {
    // The space after "layer" is required, so a key such as "layers" falls through to the parser
    // of the current section. The size test comes before line[5] is read.
    if (line.substr(0, 5) != "layer" || line.size() < 6 ||
        !std::isspace(static_cast<unsigned char>(line[5]))) {
        return false;
    }
    if (section == Section::Header) {
        Fail(lineNumber, "layers need a 'palette:' section before them");
    }
    std::string_view rest = Trim(line.substr(5));
    LayerBlock block;
    block.line = lineNumber;
    std::string_view range;
    if (!rest.empty() && rest.back() == ':') {
        range = Trim(rest.substr(0, rest.size() - 1));
    } else if (const auto eq = rest.find('='); eq != std::string_view::npos) {
        range = Trim(rest.substr(0, eq));
        // Only the number is checked here. The copied layer may stand further down in the file, so
        // BuildGrid checks that it exists.
        const auto from = ParseNumber<int>(Trim(rest.substr(eq + 1)));
        if (!from || *from < 0) {
            Fail(lineNumber, "expected 'layer N = M' with M the layer to copy");
        }
        block.copyOf = *from;
    } else {
        Fail(lineNumber, "expected 'layer N:', 'layer N-M:' or 'layer N = M'");
    }
    const auto dash = range.find('-');
    // Without a dash, substr takes the whole range and first equals last: "3" gives 3 and 3, "1-4"
    // gives 1 and 4. "-1" splits at its dash into an empty first number and is rejected.
    const auto first = ParseNumber<int>(Trim(range.substr(0, dash)));
    const auto last =
        dash == std::string_view::npos ? first : ParseNumber<int>(Trim(range.substr(dash + 1)));
    // With 255 as the highest layer number, a grid is at most 256 deep.
    if (!first || !last || *first < 0 || *last < *first || *last > 255) {
        Fail(lineNumber, "bad layer number '" + std::string(range) + "'");
    }
    block.first = *first;
    block.last = *last;
    blocks.push_back(std::move(block));
    section = Section::Layer;
    return true;
}

float Parser::Float(std::string_view value, const std::string& key) const {
    const auto number = ParseNumber<float>(value);
    if (!number) {
        Fail(lineNumber, "'" + key + "' expects a number, got '" + std::string(value) + "'");
    }
    return *number;
}

std::vector<float> Parser::Floats(std::string_view value, const std::string& key,
                                  std::size_t count) const {
    const auto words = SplitWords(value);
    if (words.size() != count) {
        Fail(lineNumber, "'" + key + "' expects " + std::to_string(count) + " numbers, got '" +
                             std::string(value) + "'");
    }
    std::vector<float> numbers;
    for (auto word : words) {
        numbers.push_back(Float(word, key));
    }
    return numbers;
}

float Parser::Seconds(std::string_view value, const std::string& key) const {
    const float seconds = Float(value, key);
    if (seconds < 0.0f) {
        Fail(lineNumber, "'" + key + "' cannot be negative");
    }
    return seconds;
}

std::vector<std::string> Parser::Names(std::string_view value, const std::string& key) const {
    std::vector<std::string> names;
    std::size_t start = 0;
    // As in Run, <= makes a trailing comma yield one empty item. IsAssetName rejects it, so "a,
    // b," is an error rather than two names.
    while (start <= value.size()) {
        auto comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            comma = value.size();
        }
        const auto item = Trim(value.substr(start, comma - start));
        if (!IsAssetName(item)) {
            Fail(lineNumber, key + " expects names separated by ','");
        }
        names.emplace_back(item);
        start = comma + 1;
    }
    return names;
}

std::vector<int> Parser::Ints(std::string_view value, const std::string& key) const {
    std::vector<int> numbers;
    for (auto word : SplitWords(value)) {
        const auto number = ParseNumber<int>(word);
        if (!number) {
            Fail(lineNumber,
                 "'" + key + "' expects whole numbers, got '" + std::string(word) + "'");
        }
        numbers.push_back(*number);
    }
    if (numbers.empty()) {
        Fail(lineNumber, "'" + key + "' needs at least one number");
    }
    return numbers;
}

void Parser::ParseSetting(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        Fail(lineNumber, "expected 'key = value', got '" + std::string(line) + "'");
    }
    const std::string key(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key.empty()) {
        Fail(lineNumber, "missing key before '='");
    }
    if (value.empty()) {
        Fail(lineNumber, "'" + key + "' has no value");
    }

    using Handler = std::function<void(std::string_view)>;
    // One handler per setting, each checking its value and storing it in source. The keys of this
    // table are also the list shown for an unknown setting, so a new setting needs an entry here,
    // plus a rule in Finish if only some roles may use it.
    const std::map<std::string, Handler> handlers{
        {"name",
         [&](std::string_view v) {
             if (!IsNameText(v)) {
                 Fail(lineNumber, "name may hold only a-z, 0-9, '_' and '-'");
             }
             source.name = v;
         }},
        {"role",
         [&](std::string_view v) {
             const auto role = ParseRole(v);
             if (!role) {
                 Fail(lineNumber, "role must be level, start, end or decoration");
             }
             source.role = *role;
         }},
        {"type",
         [&](std::string_view v) {
             const auto type = ParseChunkType(v);
             if (!type) {
                 Fail(lineNumber, "type must be game or bonus");
             }
             source.type = *type;
         }},
        {"group",
         [&](std::string_view v) {
             // "none" clears the group, which Finish then accepts for decorations only.
             if (v == "none") {
                 source.group.reset();
                 return;
             }
             // Upper-cased first, so 'b' and 'B' name the same group.
             std::string upper(v);
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             const auto group = ParseChunkGroup(upper);
             if (!group) {
                 Fail(lineNumber, "group must be A, B, C, D, E or none");
             }
             source.group = *group;
         }},
        {"complexity",
         [&](std::string_view v) {
             const auto complexity = ParseComplexity(v);
             if (!complexity) {
                 Fail(lineNumber, "complexity must be none, easy, medium or hard");
             }
             source.complexity = *complexity;
         }},
        {"board",
         [&](std::string_view v) {
             // Spaces are dropped before the split at 'x', so "3 x 4" and "3x4" both give 3
             // columns and 4 rows.
             std::string compact;
             for (char c : v) {
                 if (!std::isspace(static_cast<unsigned char>(c))) {
                     compact += c;
                 }
             }
             const auto x = compact.find('x');
             // Without an 'x', the substr takes the whole text and rows is empty, so the value is
             // refused below.
             const auto columns = ParseNumber<int>(std::string_view(compact).substr(0, x));
             const auto rows = x == std::string::npos
                                   ? std::nullopt
                                   : ParseNumber<int>(std::string_view(compact).substr(x + 1));
             if (!columns || !rows) {
                 Fail(lineNumber, "board expects 'columns x rows', e.g. '3 x 3'");
             }
             if (*columns < 1 || *rows < 1 || *columns > 8 || *rows > 8) {
                 Fail(lineNumber, "board sides must be 1 to 8");
             }
             source.columns = *columns;
             source.rows = *rows;
         }},
        {"gap",
         [&](std::string_view v) {
             const auto words = SplitWords(v);
             // One number serves both axes, because front and back are then the same element:
             // "0.2" gives 0.2 and 0.2. Three or more words are checked against a count of 2 and
             // fail.
             const auto numbers = Floats(v, "gap", words.size() == 1 ? 1 : 2);
             source.distanceBetweenParts = {numbers.front(), numbers.back()};
             if (numbers.front() < 0.0f || numbers.back() < 0.0f) {
                 Fail(lineNumber, "gap cannot be negative");
             }
             // Marks the gap as the chunk's own; the values alone could not tell a written gap
             // from a default one.
             source.isOverrideDistanceBetweenParts = true;
         }},
        {"win.rotation",
         [&](std::string_view v) {
             const auto n = Floats(v, "win.rotation", 3);
             source.winRotation = {n[0], n[1], n[2]};
         }},
        {"win.rotation.duration",
         [&](std::string_view v) {
             source.winRotationTiming.duration = Seconds(v, "win.rotation.duration");
         }},
        {"win.rotation.delay",
         [&](std::string_view v) {
             source.winRotationTiming.delay = Seconds(v, "win.rotation.delay");
         }},
        {"win.rise", [&](std::string_view v) { source.yOffset = Float(v, "win.rise"); }},
        {"win.rise.duration",
         [&](std::string_view v) {
             source.winYOffsetTiming.duration = Seconds(v, "win.rise.duration");
         }},
        {"win.rise.delay",
         [&](std::string_view v) { source.winYOffsetTiming.delay = Seconds(v, "win.rise.delay"); }},
        {"background",
         [&](std::string_view v) {
             if (!IsAssetName(v)) {
                 Fail(lineNumber, "background must be one asset name");
             }
             source.backgroundSprite = v;
         }},
        {"decorations",
         [&](std::string_view v) { source.backgroundObjects = Names(v, "decorations"); }},
        {"frames", [&](std::string_view v) { source.framedBackgrounds = Names(v, "frames"); }},
        {"seed",
         [&](std::string_view v) {
             const auto seed = ParseNumber<std::uint64_t>(v);
             if (!seed) {
                 Fail(lineNumber, "seed expects a whole number of 0 or more");
             }
             source.seed = *seed;
         }},
        {"cut.columns", [&](std::string_view v) { source.columnCuts = Ints(v, "cut.columns"); }},
        {"cut.rows", [&](std::string_view v) { source.rowCuts = Ints(v, "cut.rows"); }},
        {"voxel.size",
         [&](std::string_view v) {
             const float size = Float(v, "voxel.size");
             if (size <= 0.0f) {
                 Fail(lineNumber, "voxel.size must be above 0");
             }
             source.voxelSize = size;
         }},
        {"ground",
         [&](std::string_view v) {
             const auto color = ParseHexColor(v);
             if (!color) {
                 Fail(lineNumber, "ground expects a colour like #6fae4f");
             }
             source.groundColor = *color;
             // Keeps TakeGroundsFromScenery from replacing this colour with that of the scenery.
             source.hasOwnGround = true;
         }},
    };

    // The key is looked up before the duplicate test, so a misspelled key is reported as unknown
    // even when it appears twice.
    const auto handler = handlers.find(key);
    if (handler == handlers.end()) {
        std::string known;
        for (const auto& [name, unused] : handlers) {
            known += (known.empty() ? "" : ", ") + name;
        }
        Fail(lineNumber, "unknown setting '" + key + "' (known: " + known + ")");
    }
    if (const auto seen = seenKeys.find(key); seen != seenKeys.end()) {
        Fail(lineNumber,
             "'" + key + "' is set twice (first at line " + std::to_string(seen->second) + ")");
    }
    seenKeys[key] = lineNumber;
    handler->second(value);
}

void Parser::ParsePaletteEntry(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        Fail(lineNumber, "expected a palette entry 'c = #rrggbb name'");
    }
    const auto symbol = Trim(line.substr(0, eq));
    // A longer text here is often a setting written below 'palette:', hence the hint in the
    // message. The size counts bytes, so a character outside ASCII in UTF-8 is refused too.
    if (symbol.size() != 1) {
        Fail(lineNumber, "palette symbol must be one character, got '" + std::string(symbol) +
                             "' (settings go before 'palette:')");
    }
    const char c = symbol.front();
    // These have meanings elsewhere: '.' is an empty cell, '#' starts a comment line, '=' splits
    // settings and ':' ends headers.
    if (c == '.' || c == '#' || c == '=' || c == ':') {
        Fail(lineNumber, std::string("'") + c + "' cannot be a palette symbol");
    }
    for (const auto& entry : source.palette) {
        if (entry.symbol == c) {
            Fail(lineNumber, std::string("palette symbol '") + c + "' is defined twice");
        }
    }
    // A grid cell is one byte and 0 means empty, which leaves the values 1 to 255 for colours.
    if (source.palette.size() >= 255) {
        Fail(lineNumber, "a palette holds at most 255 colours");
    }
    const auto words = SplitWords(line.substr(eq + 1));
    const auto color = words.empty() ? std::nullopt : ParseHexColor(words.front());
    if (!color) {
        Fail(lineNumber, "palette entry needs a colour like #ff8800 after '='");
    }
    PaletteEntry entry{c, *color, {}};
    // The words after the colour form the name, joined by single spaces whatever the spacing in
    // the file.
    for (std::size_t i = 1; i < words.size(); ++i) {
        entry.name += (i > 1 ? " " : "") + std::string(words[i]);
    }
    source.palette.push_back(std::move(entry));
}

void Parser::ParseRow(std::string_view line) {
    // There is a block to take, because the section becomes Layer only after TryLayerHeader has
    // pushed one.
    LayerBlock& block = blocks.back();
    if (std::any_of(line.begin(), line.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || c == '=';
        })) {
        Fail(lineNumber, "rows hold palette symbols and '.' only (settings go at the top)");
    }
    if (block.copyOf) {
        Fail(lineNumber, "layer " + std::to_string(block.first) + " is a copy and takes no rows");
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '.') {
            continue;
        }
        // Checked while the row is read, so the error can give line and column. BuildGrid relies
        // on it when it looks symbols up without testing the result. The column counts from the
        // first character after any indentation.
        const bool known = std::any_of(source.palette.begin(), source.palette.end(),
                                       [c](const PaletteEntry& e) { return e.symbol == c; });
        if (!known) {
            Fail(lineNumber, std::string("'") + c + "' at column " + std::to_string(i + 1) +
                                 " is not in the palette");
        }
    }
    block.rows.emplace_back(line);
    block.rowLines.push_back(lineNumber);
}

// Runs once all lines are read, because settings may come in any order and these rules compare
// them with each other. The name is settled first, as the default seed is made from it.
void Parser::Finish() {
    const auto has = [&](const char* key) { return seenKeys.count(key) != 0; };
    if (source.name.empty()) {
        std::string stem = std::filesystem::path(file).filename().string();
        // The file name without its extension stands in for a missing name. It must pass the same
        // test as a written one, so a file name with capitals needs a 'name' line.
        if (stem.size() > VOXEL_SOURCE_EXTENSION.size() &&
            stem.substr(stem.size() - VOXEL_SOURCE_EXTENSION.size()) == VOXEL_SOURCE_EXTENSION) {
            stem.resize(stem.size() - VOXEL_SOURCE_EXTENSION.size());
        }
        if (!IsNameText(stem)) {
            Fail(0, "no 'name' setting, and the file name '" + stem + "' is not a usable name");
        }
        source.name = stem;
    }
    // Holds for a source parsed alone; LoadVoxelSources replaces it with the path inside the
    // folder.
    source.resourceName = source.name;
    if (!has("seed")) {
        // The seed follows the name, so renaming a source that has no 'seed' line changes its
        // seed.
        source.seed = HashName(source.name);
    }

    if (source.role == SourceRole::Level) {
        if (!has("board")) {
            Fail(0, "a level source needs 'board = columns x rows'");
        }
        // Each side may be 1, so 1 x 1 is the one board refused here.
        if (source.columns * source.rows < 2) {
            Fail(seenKeys["board"], "a level board needs at least 2 parts");
        }
    } else {
        // These settings shape the puzzle board, so other roles may not carry them. has() looks at
        // written lines only, and the seed derived above does not trip the test.
        for (const char* key : {"board", "gap", "cut.columns", "cut.rows", "seed"}) {
            if (has(key)) {
                Fail(seenKeys[key], std::string("'") + key + "' applies to level sources only");
            }
        }
        if (source.type == ChunkType::Bonus) {
            Fail(seenKeys["type"], "only level sources can be bonus chunks");
        }
    }
    if (source.role != SourceRole::Start && source.role != SourceRole::End && has("frames")) {
        Fail(seenKeys["frames"], "'frames' applies to start and end scenery only");
    }
    if (source.role != SourceRole::Decoration && !source.group) {
        // 'group = none' is reported at its own line; a group that was left out has no line, so
        // the file as a whole is named.
        Fail(has("group") ? seenKeys["group"] : 0,
             "a chunk needs 'group = A..E' (bonus chunks too: the group picks the scenery)");
    }
    if (paletteLine == 0) {
        Fail(0, "no 'palette:' section");
    }
    if (source.palette.empty()) {
        Fail(paletteLine, "the palette is empty");
    }
    if (blocks.empty()) {
        Fail(0, "no layers ('layer 0:' followed by rows, front layer first)");
    }
    BuildGrid();
}

void Parser::BuildGrid() {
    // The first block with rows fixes the size of every slice.
    const LayerBlock* sizing = nullptr;
    for (const auto& block : blocks) {
        if (!block.copyOf) {
            if (block.rows.empty()) {
                Fail(block.line, "layer " + std::to_string(block.first) + " has no rows");
            }
            if (!sizing) {
                // Pointers into blocks stay valid throughout, since no block is added after the
                // last line is read.
                sizing = &block;
            }
        }
    }
    if (!sizing) {
        Fail(blocks.front().line, "every layer is a copy; at least one needs rows");
    }
    const int width = static_cast<int>(sizing->rows.front().size());
    const int height = static_cast<int>(sizing->rows.size());
    int depth = 0;
    for (const auto& block : blocks) {
        // Copies count as well: 'layer 5 = 2' makes the grid at least 6 deep.
        depth = std::max(depth, block.last + 1);
        if (block.copyOf) {
            continue;
        }
        if (static_cast<int>(block.rows.size()) != height) {
            Fail(block.line, "layer " + std::to_string(block.first) + " has " +
                                 std::to_string(block.rows.size()) + " rows, layer " +
                                 std::to_string(sizing->first) + " has " + std::to_string(height));
        }
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            if (static_cast<int>(block.rows[r].size()) != width) {
                Fail(block.rowLines[r], "row is " + std::to_string(block.rows[r].size()) +
                                            " wide, the rows of layer " +
                                            std::to_string(sizing->first) + " are " +
                                            std::to_string(width) + " wide");
            }
        }
    }

    // Which block gives each depth.
    std::vector<const LayerBlock*> owner(depth, nullptr);
    for (const auto& block : blocks) {
        // Overlaps show up here: after 'layer 1-4:', a 'layer 3:' finds depth 3 taken, and the
        // message gives the lines of both blocks.
        for (int z = block.first; z <= block.last; ++z) {
            if (owner[z]) {
                Fail(block.line, "layer " + std::to_string(z) + " is given twice (first at line " +
                                     std::to_string(owner[z]->line) + ")");
            }
            owner[z] = &block;
        }
    }
    // Past this loop every depth has a block, so the copy loop below can follow owner without null
    // checks.
    for (int z = 0; z < depth; ++z) {
        if (!owner[z]) {
            Fail(0,
                 "layer " + std::to_string(z) + " is missing (layers count from 0 at the front)");
        }
    }
    // Resolve copies, following chains; a chain longer than the depth is a cycle.
    std::vector<const LayerBlock*> rowsOf(depth, nullptr);
    for (int z = 0; z < depth; ++z) {
        const LayerBlock* block = owner[z];
        int hops = 0;
        while (block->copyOf) {
            const int from = *block->copyOf;
            // Copy numbers below 0 were refused in TryLayerHeader, so only the upper end needs a
            // test.
            if (from >= depth || !owner[from]) {
                Fail(block->line, "layer " + std::to_string(from) + " to copy does not exist");
            }
            // A chain without a cycle visits each depth at most once. With depth 3, 'layer 1 = 2'
            // and 'layer 2 = 1' send the walk back and forth until the fourth hop exceeds 3 and
            // fails.
            if (++hops > depth) {
                Fail(block->line, "layer copies go round in a circle");
            }
            block = owner[from];
        }
        rowsOf[z] = block;
    }

    source.voxels = VoxelGrid(width, height, depth);
    for (int z = 0; z < depth; ++z) {
        const auto& rows = rowsOf[z]->rows;
        for (int r = 0; r < height; ++r) {
            for (int x = 0; x < width; ++x) {
                const char c = rows[r][x];
                if (c == '.') {
                    continue;
                }
                const auto it = std::find_if(source.palette.begin(), source.palette.end(),
                                             [c](const PaletteEntry& e) { return e.symbol == c; });
                // Rows are written top first but y grows upward, so r is flipped: with height 4,
                // row 0 lands at y = 3 and row 3 at y = 0. The palette position is raised by 1
                // because 0 means empty; the first colour is stored as 1.
                source.voxels.Set(x, height - 1 - r, z,
                                  static_cast<std::uint8_t>(it - source.palette.begin() + 1));
            }
        }
    }
    // Catches layers made of '.' alone, which pass all the size checks.
    if (source.voxels.FilledCount() == 0) {
        Fail(0, "the object has no voxels");
    }
}

}  // namespace

// Reads nothing from disk: file is a label for error messages and the fallback for a missing name.
VoxelSource ParseVoxelSource(std::string_view text, const std::string& file) {
    return Parser(text, file).Run();
}

VoxelSource LoadVoxelSource(const std::filesystem::path& path) {
    // Binary mode leaves line endings as they are; Trim removes the '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(path.string(), 0, "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, which is as long as the parser's view
    // needs it. An empty file gives an empty text, which Finish refuses.
    return ParseVoxelSource(text.str(), path.string());
}

// Loads every source below the folder, subfolders included. The first faulty file ends the load
// with its error, so no partial list is returned.
std::vector<VoxelSource> LoadVoxelSources(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw ContentError(folder.string(), 0, "is not a folder");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A file called just the extension has no name left, so it is passed over.
        if (entry.is_regular_file() && name.size() > VOXEL_SOURCE_EXTENSION.size() &&
            name.ends_with(VOXEL_SOURCE_EXTENSION)) {
            files.push_back(entry.path());
        }
    }
    std::vector<VoxelSource> sources;
    std::set<std::string> names;
    for (const auto& path : files) {
        VoxelSource source = LoadVoxelSource(path);
        // generic_string writes '/' on every platform, which FolderOf in the catalogue looks for.
        // A file barn in folder a becomes "a/barn".
        std::string relative = std::filesystem::relative(path, folder).generic_string();
        relative.resize(relative.size() - VOXEL_SOURCE_EXTENSION.size());
        source.resourceName = relative;
        // Names must be unique across all folders, not just within one: a/barn and b/barn clash
        // unless one sets its own 'name'. Decorations are looked up by this name alone.
        if (!names.insert(source.name).second) {
            throw ContentError(path.string(), 0, "name '" + source.name + "' is used twice");
        }
        sources.push_back(std::move(source));
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It also settles
    // which start scenery comes first when TakeGroundsFromScenery finds two that frame the same
    // background.
    std::sort(sources.begin(), sources.end(), [](const VoxelSource& a, const VoxelSource& b) {
        return a.resourceName < b.resourceName;
    });
    return sources;
}

}  // namespace content
