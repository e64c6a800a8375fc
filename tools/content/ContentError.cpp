/*
 * Builds the text of a content error while keeping its pieces readable on their own.
 */
#include "tools/content/ContentError.h"

namespace content {
namespace {

std::string Describe(const std::string& file, int line, const std::string& message) {
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + message;
    }
    return file + ": " + message;
}

}  // namespace

// The base class is initialised first, so Describe reads `file` before it is moved into the
// member.
ContentError::ContentError(std::string file, int line, const std::string& message)
    : std::runtime_error(Describe(file, line, message)),
      file(std::move(file)),
      line(line),
      message(message) {}

}  // namespace content
