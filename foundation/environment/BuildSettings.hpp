#pragma once
// The protected build settings (chosen in the build configuration, not in code). They keep
// local records from casual editing only; never log them and never protect a secret with them.
#include <string>

#include "platform/crypto/Bytes.hpp"

namespace kq::lib {

class BuildSettings {
public:
    // The fixed 8-byte key-derivation salt shared by every encrypted file.
    static crypto::Bytes FileSalt();
    // The password of the clock state file.
    static std::string ClockPassword();
    // The 17-character text after the type name in the prefix of a kept backend request.
    static std::string RequestRecordPrefix();
    // The 20-character prefix of the player account record.
    static std::string PlayerDataPrefix();
    // The application's package identifier.
    static std::string PackageIdentifier();
    // The comma-separated hosts whose https addresses the game may open (not protected).
    static std::string UrlAllowedHosts();
};

}  // namespace kq::lib
