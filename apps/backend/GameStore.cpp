/*
 * Derives the desktop store's address from the current backend endpoint and keeps a random account
 * id in the player prefs.
 */
#include "apps/backend/GameStore.hpp"

#include "apps/backend/GameBackend.hpp"
#include "platform/crypto/Hash.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::apps {

std::string DesktopStoreUrl() {
    std::string endpoint = GameBackendEndpoint();
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    return endpoint + "/Store";
}

std::string StoreAccountId() {
    std::string account = prefs::PlayerPrefs::GetString(kStoreAccountKey, "");
    // A missing, shortened or upper-case id is replaced by a new one; 16 random bytes make exactly
    // the 32 digits tested here.
    if (account.size() != 32 || account.find_first_not_of("0123456789abcdef") != std::string::npos) {
        account = crypto::Hash::ToHex(crypto::SecureRandom::GetBytes(16));
        prefs::PlayerPrefs::SetString(kStoreAccountKey, account);
        prefs::PlayerPrefs::Save();
    }
    return account;
}

}  // namespace kq::apps
