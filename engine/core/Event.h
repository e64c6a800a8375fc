#pragma once

#include <cstdint>
#include <functional>

#include <utility>
#include <vector>
#include "engine/core/CallbackGuard.h"

namespace engine {

// A multicast event. Handlers run in the order they were added. A handler may add or
// remove handlers (itself included) while the event is being raised: removed handlers
// that have not run yet are skipped, added ones run from the next raise on. A handler that
// throws is logged and the remaining handlers still run (the engine's error rule, Engine.h).
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++lastToken;
        entries.push_back({token, std::move(handler)});
        return token;
    }

    // Removes the handler added under this token; unknown tokens are ignored.
    void Remove(Token token) {
        for (auto& entry : entries) {
            if (entry.token == token) {
                entry.token = 0;
                entry.handler = nullptr;
            }
        }
        if (raising == 0) {
            Compact();
        }
    }

    void Clear() {
        for (auto& entry : entries) {
            entry.token = 0;
        }
        if (raising == 0) {
            entries.clear();
        }
    }

    bool HasSubscribers() const {
        for (const auto& entry : entries) {
            if (entry.token != 0) {
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        ++raising;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].token == 0) {
                continue;
            }
            // Copy: the handler may remove itself, which clears the stored function.
            Handler handler = entries[i].handler;
            RunGuarded([&] { handler(args...); }, [] { return "an event handler"; });
        }
        if (--raising == 0) {
            Compact();
        }
    }

    // True only while a Raise is running.
    bool IsRaising() const { return raising != 0; }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  private:
    struct Entry {
        Token token;
        Handler handler;
    };

    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries;
    Token lastToken = 0;
    int raising = 0;
};

// Removes its handler from the event when it goes out of scope.
template <class... Args>
class Subscription {
  public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event(&event), token(event.Add(std::move(handler))) {}
    Subscription(Subscription&& other) noexcept
        : event(std::exchange(other.event, nullptr)), token(other.token) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event = std::exchange(other.event, nullptr);
            token = other.token;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (event) {
            event->Remove(token);
            event = nullptr;
        }
    }

  private:
    Event<Args...>* event = nullptr;
    typename Event<Args...>::Token token = 0;
};

}  // namespace engine
