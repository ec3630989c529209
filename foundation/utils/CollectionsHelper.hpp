#pragma once
// Collection helpers. (The class-name lists come with the class registry.)
#include <span>

namespace kq::lib {

class CollectionsHelper {
public:
    // The median of a sorted copy: the middle value, or the mean of the two middle values;
    // 0 for no values.
    static float Median(std::span<const int> values);
    static float Median(std::span<const float> values);
};

}  // namespace kq::lib
