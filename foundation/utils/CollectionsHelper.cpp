/*
 * Computes medians through one shared template and passes the conversions between class names and
 * types on to the registry.
 */
#include "foundation/utils/CollectionsHelper.hpp"

#include <algorithm>
#include <vector>

namespace kq::lib {
namespace {

// Floats must not include NaN, which breaks the ordering std::sort relies on.
template <class T>
float MedianOf(std::span<const T> values) {
    if (values.empty()) return 0.0f;
    std::vector<T> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    const size_t mid = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return static_cast<float>(sorted[mid]);
    // Summing as double keeps two large ints from overflowing. For 4, 1, 3, 2 the sorted middle
    // values are 2 and 3, giving 2.5.
    return static_cast<float>((static_cast<double>(sorted[mid - 1]) + static_cast<double>(sorted[mid])) / 2.0);
}

}  // namespace

float CollectionsHelper::Median(std::span<const int> values) { return MedianOf(values); }
float CollectionsHelper::Median(std::span<const float> values) { return MedianOf(values); }

std::vector<std::optional<registry::TypeId>> CollectionsHelper::StringsToTypes(
    const std::vector<std::string>& typeNames, const registry::ClassRegistry& classes) {
    return classes.ResolveAll(typeNames);
}

std::vector<std::string> CollectionsHelper::TypesToStrings(const std::vector<registry::TypeId>& types,
                                                           const registry::ClassRegistry& classes) {
    return classes.NamesOf(types);
}

}  // namespace kq::lib
