/*
 * Swaps process-wide engine state, the resource root or the log sink, for the life of an object
 * and restores the old value in the destructor, so nested scopes have to end in reverse order.
 */
#include "tools/builder/ResourceScope.h"

#include "engine/assets/Resources.h"

namespace content::builder {

ResourceRootScope::ResourceRootScope(const std::filesystem::path& root)
    : previous(engine::Resources::Root()) {
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(root);
}

ResourceRootScope::~ResourceRootScope() {
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(previous);
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, so it must be replaced before the object goes.
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Info) {
            lines.emplace_back(message);
        }
    });
}

LogCapture::~LogCapture() {
    engine::Log::SetSink(previous);
}

std::string LogCapture::Take() {
    std::string text;
    for (const auto& line : lines) {
        text += (text.empty() ? "" : "\n    ") + line;
    }
    lines.clear();
    return text;
}

}  // namespace content::builder
