#pragma once
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Ostrel {

class CollectionExtensions {
public:
    // The element at a uniformly random index in [min, max); max 0 stands for
    // the list's count. Throws on an empty list or an empty range.
    template <class T>
    static const T& GetRandom(std::span<const T> list, int min = 0, int max = 0) {
        if (list.empty()) throw std::out_of_range("GetRandom on an empty list");
        if (max == 0) max = int(list.size());
        if (min < 0 || max > int(list.size()) || min >= max)
            throw std::out_of_range("GetRandom range is outside the list");
        return list[size_t(engine::Random::Range(min, max))];
    }
    template <class T>
    static const T& GetRandom(const std::vector<T>& list, int min = 0, int max = 0) {
        return GetRandom(std::span<const T>(list), min, max);
    }
};

}  // namespace Ostrel
