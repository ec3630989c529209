/*
 * Converts prices between text and exact integers, without floating point, and collects the
 * configured products.
 */
#include "platform/iap/Purchasing.hpp"

#include <cctype>
#include <limits>

namespace iap {

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    Decimal value;
    bool dot = false;
    int digits = 0;
    int digitsAfter = 0;
    for (const char c : text) {
        if (c == '.' && !dot && digits > 0) {
            dot = true;
            continue;
        }
        // Eighteen digits keep units below 10^18, within the range of int64_t. Leading zeros count
        // towards the limit, and a sign is refused.
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 18) return std::nullopt;
        value.units = value.units * 10 + (c - '0');
        if (dot) ++digitsAfter;
    }
    if (digits == 0 || (dot && digitsAfter == 0)) return std::nullopt;
    value.scale = digitsAfter;
    return value;
}

std::string Decimal::ToString() const {
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (scale > 0) {
        // Pads with zeros so that a digit stands before the point: 5 at scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    }
    return units < 0 ? "-" + digits : digits;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    // An id added twice keeps its place and takes the new type.
    for (auto& product : products_) {
        if (product.id == id) {
            product.type = type;
            return *this;
        }
    }
    products_.push_back(ProductDefinition{std::move(id), type});
    return *this;
}

}  // namespace iap
