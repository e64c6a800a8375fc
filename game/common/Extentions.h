#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

namespace detail {

template <class T>
struct IsNullable : std::is_pointer<T> {};
template <class T>
struct IsNullable<engine::Handle<T>> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};

}  // namespace detail

// List helpers shared across the game.
class Extentions {
  public:
    // True when the first element that satisfies the predicate exists and is not null.
    template <class T, class Predicate>
    static bool Contains(const std::vector<T>& list, Predicate&& predicate) {
        auto found = std::find_if(list.begin(), list.end(), predicate);
        if (found == list.end()) {
            return false;
        }
        if constexpr (detail::IsNullable<T>::value) {
            return static_cast<bool>(*found);
        } else {
            return true;
        }
    }

    // The element at a uniformly drawn index; std::out_of_range for an empty list.
    template <class List>
    static decltype(auto) RandomValue(List& list) {
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        return list.at(static_cast<size_t>(index));
    }

    // A pointer movement in pixels as fractions of the screen's width and height.
    static engine::Vector2 ScreenToPoint(const engine::Vector2& data);

    // For each element of excluded, in order, removes the first equal element of list.
    // Returns exactly the elements taken out, in the order of excluded.
    template <class T>
    static std::vector<T> RemoveSequence(std::vector<T>& list, const std::vector<T>& excluded) {
        std::vector<T> removed;
        for (const T& element : excluded) {
            auto found = std::find(list.begin(), list.end(), element);
            if (found != list.end()) {
                list.erase(found);
                removed.push_back(element);
            }
        }
        return removed;
    }

    // Appends every element of excluded to list, in order.
    template <class T>
    static void AddSequence(std::vector<T>& list, const std::vector<T>& excluded) {
        list.insert(list.end(), excluded.begin(), excluded.end());
    }

    // Destroys the scene object of each element, last to first (at the end of the frame),
    // then clears the list. Elements whose object is already gone are passed over.
    template <class T>
    static void RemoveAllFromScene(std::vector<engine::Handle<T>>& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it) {
                engine::Destroy((*it)->GameObject());
            }
        }
        list.clear();
    }
};

}  // namespace game
