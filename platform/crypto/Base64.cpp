/*
 * Converts bytes to Base64 text and back, three bytes against four characters, by way of a 24-bit
 * number. Encoding indexes the alphabet directly, and decoding uses a reverse table built from the
 * same alphabet at compile time, so the two stay in step. A bad group makes decoding return none,
 * never partial bytes.
 */
#include "platform/crypto/Base64.hpp"

#include <array>

namespace crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    // Minus one marks a byte outside the alphabet; zero would not do, since it is the value of
    // "A".
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
        const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // One left-over byte gives two characters and "==", two give three and "=": "M" becomes
        // "TQ==".
        uint32_t n = uint32_t{data[i]} << 16;
        if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // Padding is looked for only at the end of the last group. An "=" anywhere else
            // reaches the table, gets -1 and is refused.
            if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        }
        int v[4];
        for (int k = 0; k < 4; ++k) {
            if (k >= 4 - pad) {
                // Padded places count as zero bits, so the real bits keep their positions in n.
                v[k] = 0;
                continue;
            }
            v[k] = kDecode[static_cast<uint8_t>(text[i + static_cast<size_t>(k)])];
            if (v[k] < 0) return std::nullopt;  // outside the alphabet, or "=" out of place
        }
        const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
        // Canonical form only: the bits dropped by the padding must be zero.
        if (pad == 2 && (n & 0xffff) != 0) return std::nullopt;
        // "TWE=" gives 0x4D6100 and passes; "TWF=" gives 0x4D6140 and is refused, though both
        // would decode to the same two bytes.
        if (pad == 1 && (n & 0xff) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace crypto
