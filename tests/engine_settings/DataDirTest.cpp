/*
 * Checks which directory DefaultDataDir picks: XDG_DATA_HOME when it is an absolute path,
 * otherwise .local/share under HOME. Unset, empty and relative values take the second way.
 */
#include "engine/settings/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is changed.
            previous = old;
        }
        Apply(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Apply(previous ? previous->c_str() : nullptr); }

  private:
    void Apply(const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    // Only the pointer is kept, so the name must outlive this object, as string literals do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DefaultDataDirTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/xdg/data/piecewise"},
        {nullptr, "/home/player/.local/share/piecewise"},
        {"", "/home/player/.local/share/piecewise"},
        {"relative/data", "/home/player/.local/share/piecewise"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::DefaultDataDir(), std::filesystem::path(c.expected));
    }
}

}  // namespace
