#pragma once

#include <string>
#include <vector>

namespace engine {

// Opens a link with the platform (a browser, the store app). The window mode installs the
// real one; headless runs and tests get a recorder that opens nothing.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // False when the platform refused or could not open it.
    virtual bool Open(const std::string& url) = 0;

    // The opener set, or else a recorder made on first use.
    static UrlOpener& Current();
    // Does not take ownership; nullptr goes back to the recorder.
    static void SetCurrent(UrlOpener* opener);
};

// Keeps every link it is asked to open, in order, and opens none.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return opened; }
    void Clear() { opened.clear(); }

  private:
    std::vector<std::string> opened;
};

}  // namespace engine
