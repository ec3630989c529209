#pragma once
// Equality and hash of BubbleColor keys for colour sets and colour-keyed maps: two colours are equal
// when their values are; a colour's hash is its integer value. One object serves as both the Hash
// and the KeyEqual of an unordered container.
#include <cstddef>

#include "board/BubbleColor.hpp"

namespace kq::lib::rack::utils {

struct BubbleColorComparer {
    static bool Equals(BubbleColor x, BubbleColor y) { return static_cast<int>(x) == static_cast<int>(y); }
    static int GetHashCode(BubbleColor x) { return static_cast<int>(x); }

    bool operator()(BubbleColor x, BubbleColor y) const { return Equals(x, y); }
    std::size_t operator()(BubbleColor x) const { return static_cast<std::size_t>(GetHashCode(x)); }
};

}  // namespace kq::lib::rack::utils
