#pragma once
// The animator's name hash: parameters and states are addressed by the hash of their name.
// FNV-1a over the name's bytes, 32 bits, so hashes are the same on every run and machine.
#include <cstdint>
#include <string_view>

namespace anim {

constexpr uint32_t Fnv1a32(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The hash of a parameter or state name, as the animator stores it.
constexpr int32_t StringToHash(std::string_view name) { return static_cast<int32_t>(Fnv1a32(name)); }

}  // namespace anim
