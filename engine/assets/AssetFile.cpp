/*
 * Reads files whole, parses JSON text and writes JSON back with short floats and compact lines.
 * Reading goes from ReadWhole through a nesting check into the parser, and failures come back as
 * nullopt. Writing runs the other way: WriteJsonFile tidies the floats of its own copy, lays out
 * the complete text in memory, and only then touches the disk, through a temporary file. Helpers
 * that know the AssetFile log failures themselves, while ParseJsonText only hands back a reason,
 * so each failure is logged once by ReadJsonFile.
 */
#include "engine/assets/AssetFile.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds "<path>: <pointer>: <message>", leaving out the middle part when the pointer is empty, as
// it is for problems that concern the file as a whole.
std::string Compose(const AssetFile& file, std::string_view pointer, std::string_view message) {
    std::string text = file.path.string();
    text += ": ";
    if (!pointer.empty()) {
        text += pointer;
        text += ": ";
    }
    text += message;
    return text;
}

// JsonFieldWriter stores floats as doubles; written as such they show float noise
// ("0.10000000149011612"). The double nearest the float's shortest decimal prints short
// and still reads back as the same float.
void TidyFloats(OrderedJson& json) {
    if (json.is_number_float()) {
        // Each float number is narrowed to float first, so a value that needs double precision is
        // rounded here. 0.1f arrives as 0.10000000149011612, becomes the text "0.1" and is stored
        // as the double 0.1.
        const float value = static_cast<float>(json.get<double>());
#if defined(__EMSCRIPTEN__)
        // emscripten's C++ library has no floating-point to_chars: the shortest %g that reads
        // back as the same float.
        if (std::isfinite(value)) {
            char buffer[64];
            // Nine significant digits are enough to tell any two floats apart, so for a finite
            // value the loop ends on a match at the latest with the ninth. For 0.1f the first try,
            // "0.1", already matches.
            for (int digits = 1; digits <= 9; ++digits) {
                std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
                if (std::strtof(buffer, nullptr) == value) {
                    break;
                }
            }
            json = std::strtod(buffer, nullptr);
        }
#else
        char buffer[64];
        auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        double tidy = 0.0;
        // The number is replaced only if both conversions succeed; otherwise it keeps its original
        // double.
        if (written.ec == std::errc() &&
            std::from_chars(buffer, written.ptr, tidy).ec == std::errc()) {
            json = tidy;
        }
#endif
    } else if (json.is_array() || json.is_object()) {
        for (auto& element : json) {
            TidyFloats(element);
        }
    }
}

// Indented like dump(2), but arrays of plain values and one-entry objects (references) stay
// on one line: vectors, colours and mesh data read better that way and take far less room.
void WritePretty(const OrderedJson& json, int indent, std::string& out) {
    // True when no element is an array or object. An empty array counts as flat too, but the
    // branches below test for emptiness themselves.
    const auto flat = [](const OrderedJson& array) {
        for (const auto& element : array) {
            if (element.is_structured()) {
                return false;
            }
        }
        return true;
    };
    // The order of the branches matters: a one-entry object with a plain value has to be caught
    // before the general object branch. One whose entry is an array or object goes on to that
    // branch and is spread over several lines.
    if (json.is_object() && json.size() == 1 && !json.begin().value().is_structured()) {
        // References: {"ref": 3}, {"asset": "Meshes/house_0"}.
        out += '{';
        // Going through a JSON string and dump() adds the quotes and escapes the key, which plain
        // appending would not do.
        out += OrderedJson(json.begin().key()).dump();
        out += ": ";
        out += json.begin().value().dump();
        out += '}';
    } else if (json.is_object() && !json.empty()) {
        out += "{\n";
        size_t index = 0;
        for (const auto& [key, value] : json.items()) {
            out.append(static_cast<size_t>(indent + 2), ' ');
            out += OrderedJson(key).dump();
            out += ": ";
            WritePretty(value, indent + 2, out);
            // The index is raised before the comparison, so the last entry gets a newline without
            // a comma; JSON allows no trailing comma.
            out += ++index < json.size() ? ",\n" : "\n";
        }
        out.append(static_cast<size_t>(indent), ' ');
        out += '}';
    } else if (json.is_array() && !json.empty() && !flat(json)) {
        out += "[\n";
        for (size_t i = 0; i < json.size(); ++i) {
            out.append(static_cast<size_t>(indent + 2), ' ');
            WritePretty(json[i], indent + 2, out);
            out += i + 1 < json.size() ? ",\n" : "\n";
        }
        out.append(static_cast<size_t>(indent), ' ');
        out += ']';
    } else if (json.is_array()) {
        out += '[';
        for (size_t i = 0; i < json.size(); ++i) {
            out += i > 0 ? ", " : "";
            out += json[i].dump();
        }
        out += ']';
    } else {
        // Plain values and empty objects end up here; the latter come out as {}.
        out += json.dump();
    }
}

}  // namespace

void AssetFile::Error(std::string_view pointer, std::string_view message) const {
    Log::Error(Compose(*this, pointer, message));
}

void AssetFile::Warning(std::string_view pointer, std::string_view message) const {
    Log::Warning(Compose(*this, pointer, message));
}

namespace {

// The whole file in one read.
template <class Buffer>
std::optional<Buffer> ReadWhole(const AssetFile& file) {
    // Opening at the end makes tellg() report the file's size, so the buffer can be allocated
    // once. Binary mode keeps that size equal to the bytes read on platforms that translate line
    // ends.
    std::ifstream in(file.path, std::ios::binary | std::ios::ate);
    if (!in) {
        file.Error("", "cannot open the file");
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        file.Error("", "cannot read the file");
        return std::nullopt;
    }
    // The parentheses matter: they ask for `size` zero elements, where braces would make a buffer
    // holding the two values. An empty file gives an empty buffer, not nullopt.
    Buffer buffer(static_cast<size_t>(size), 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(buffer.data()), size);
    // A file that became shorter after its size was taken fails here instead of being returned
    // with a tail of zeros.
    if (!in || in.gcount() != size) {
        file.Error("", "cannot read the file");
        return std::nullopt;
    }
    return buffer;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const AssetFile& file) {
    return ReadWhole<std::vector<std::uint8_t>>(file);
}

std::optional<std::string> ReadFileText(const AssetFile& file) {
    return ReadWhole<std::string>(file);
}

namespace {
// The deepest nesting of arrays and objects, strings skipped. Read before parsing: the parser
// and everything that walks the tree afterwards would otherwise recurse as deep as the file.
size_t NestingDepth(std::string_view text) {
    // Counts brackets without checking that they match, since malformed text is left for the
    // parser to report. For {"a":[1,"]"]} the result is 2: the bracket inside the string is
    // skipped.
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth check in the next branch keeps a stray closing bracket from wrapping the
            // unsigned count below zero.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error) {
    // Exactly MAX_JSON_DEPTH levels still pass. The check has to stay ahead of the parse, and it
    // also bounds the recursion in functions such as ToOrderedJson.
    if (NestingDepth(text) > MAX_JSON_DEPTH) {
        error = "arrays and objects nest deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& failure) {
        // The parser's message names the line and column.
        error = std::string("invalid JSON: ") + failure.what();
    } catch (const Json::exception& failure) {
        // A number too large for any type (1e400) is an out_of_range, not a parse error.
        error = std::string("invalid JSON: ") + failure.what();
    }
    return std::nullopt;
}

std::optional<Json> ReadJsonFile(const AssetFile& file) {
    auto text = ReadFileText(file);
    // ReadFileText has already logged the reason, so nothing is added here.
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto json = ParseJsonText(*text, error);
    if (!json) {
        file.Error("", error);
    }
    return json;
}

// Copies the tree recursively into the ordered type. Keys arrive in the order in which Json
// iterates them, so an order the source file had is not recovered here.
OrderedJson ToOrderedJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::object: {
            OrderedJson out = OrderedJson::object();
            for (const auto& [key, value] : json.items()) {
                out[key] = ToOrderedJson(value);
            }
            return out;
        }
        case Json::value_t::array: {
            OrderedJson out = OrderedJson::array();
            for (const auto& value : json) {
                out.push_back(ToOrderedJson(value));
            }
            return out;
        }
        case Json::value_t::boolean:
            return json.get<bool>();
        case Json::value_t::number_integer:
            return json.get<std::int64_t>();
        // Kept apart from the signed case so that values above the int64 maximum survive the copy.
        case Json::value_t::number_unsigned:
            return json.get<std::uint64_t>();
        case Json::value_t::number_float:
            return json.get<double>();
        case Json::value_t::string:
            return json.get<std::string>();
        default:
            return nullptr;
    }
}

// Takes the JSON by value because TidyFloats changes it in place; the caller's document stays as
// it was.
bool WriteJsonFile(const std::filesystem::path& path, OrderedJson json) {
    TidyFloats(json);
    std::string text;
    // The text is completed before any file is opened, so a string that cannot be encoded leaves
    // the disk untouched.
    try {
        WritePretty(json, 0, text);
    } catch (const OrderedJson::type_error& error) {
        // Strings that are not UTF-8 cannot be written as JSON.
        Log::Error(path.string() + ": cannot write: " + error.what());
        return false;
    }
    text += '\n';
    std::error_code ec;
    // A bare file name has no parent to create. The result in `ec` is not examined: if the
    // directory is still missing, opening the temporary file fails and is reported below.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // The temporary file sits beside the target, which keeps the rename within one directory.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so a full disk may only show up now; the stream has
        // to be tested after this, not before.
        out.close();
        if (!out) {
            Log::Error(path.string() + ": cannot write the file");
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is taken from `ec` before the removal below overwrites it.
        Log::Error(path.string() + ": cannot write the file: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
