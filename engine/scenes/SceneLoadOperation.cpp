#include "engine/scenes/SceneLoadOperation.h"

#include <utility>

namespace engine {

void SceneLoadOperation::OnCompleted(Callback callback) {
    if (!callback) {
        return;
    }
    if (done) {
        callback(*this);
    } else {
        callbacks.push_back(std::move(callback));
    }
}

void SceneLoadOperation::Complete(bool success) {
    if (done) {
        return;
    }
    done = true;
    succeeded = success;
    // Taken first: a callback may add another, which then runs at once.
    auto pending = std::exchange(callbacks, {});
    for (auto& callback : pending) {
        callback(*this);
    }
}

}  // namespace engine
