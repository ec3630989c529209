/*
 * Serves assets to tests from a map filled through Put and PutBytes, and keeps a separate count of
 * requests that Remove leaves untouched.
 */
#pragma once
// Assets held in memory by name, counting how often each was asked for.
#include <map>
#include <string>
#include <vector>

#include "foundation/assets/IAssetSource.hpp"

namespace kq::test {

class MemoryAssetSource final : public lib::assetbundles::IAssetSource {
public:
    void Put(const std::string& name, const std::string& text) { assets_[name].assign(text.begin(), text.end()); }
    void PutBytes(const std::string& name, std::vector<std::uint8_t> bytes) { assets_[name] = std::move(bytes); }
    void Remove(const std::string& name) { assets_.erase(name); }

    std::optional<std::vector<std::uint8_t>> GetBytes(const std::string& assetName) const override {
        // Counted before the lookup, so a request for an absent asset counts too.
        ++requests_[assetName];
        const auto it = assets_.find(assetName);
        if (it == assets_.end()) return std::nullopt;
        return it->second;
    }
    int Requests(const std::string& name) const {
        const auto it = requests_.find(name);
        // Uses find because operator[] would insert an entry and does not compile in a const
        // method.
        return it == requests_.end() ? 0 : it->second;
    }
    void ClearRequests() { requests_.clear(); }

private:
    std::map<std::string, std::vector<std::uint8_t>> assets_;
    // Mutable because GetBytes is const in the interface yet has to count.
    mutable std::map<std::string, int> requests_;
};

}  // namespace kq::test
