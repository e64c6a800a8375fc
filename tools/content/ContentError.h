#pragma once

#include <stdexcept>
#include <string>

namespace content {

// A fault in a content source. Line 0 means the file as a whole.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, int line, const std::string& message);

    const std::string& File() const { return file; }
    int Line() const { return line; }
    const std::string& Message() const { return message; }

  private:
    std::string file;
    int line;
    std::string message;
};

}  // namespace content
