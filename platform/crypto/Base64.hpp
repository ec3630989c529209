#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.hpp"

namespace crypto {

class Base64 {
public:
    static std::string Encode(const Bytes& data);
    // The decoded bytes, or none for anything that is not strict standard Base64:
    // a length that is not a multiple of 4, a character outside the alphabet, white space,
    // misplaced padding, or padding bits that are not zero.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace crypto
