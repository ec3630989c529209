#pragma once
// The byte buffer every crypto primitive takes and returns.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

using Bytes = std::vector<uint8_t>;

// Raised by the primitives when the library fails or the input cannot be decrypted.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a text as stored (our texts are UTF-8 already).
inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace crypto
