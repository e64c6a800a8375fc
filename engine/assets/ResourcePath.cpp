/*
 * Checks a resource path in two passes, first for forbidden characters and then folder by folder,
 * and reports the first problem found.
 */
#include "engine/assets/ResourcePath.h"

namespace engine {

std::string CheckResourcePath(std::string_view path) {
    if (path.empty()) {
        return "the resource path is empty";
    }
    if (path.front() == '/') {
        return "absolute paths are not resource paths";
    }
    for (char c : path) {
        if (c == '\\') {
            return "resource paths use '/' between folders, not '\\'";
        }
        if (c == '\0') {
            return "the resource path contains a NUL character";
        }
    }
    size_t start = 0;
    // The <= gives a trailing slash its own empty segment: for "UI/" start becomes 3, equal to the
    // size, and the path is refused. With < it would pass.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) {
            return "the resource path has an empty folder name";
        }
        if (segment == "." || segment == "..") {
            return "the resource path may not contain '.' or '..' (it must stay inside the "
                   "content root)";
        }
        start = end + 1;
    }
    return {};
}

}  // namespace engine
