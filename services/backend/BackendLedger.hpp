#pragma once
// The answered operations: a server function once per (player, function, operationUid), a
// mutating client call once per (player, call, request id). An entry is written in the
// transaction of the request's effects, so a retry after a crash finds either both or neither.
// Refusals change nothing and are never entered, so a later valid try under the same id is
// served. Level results stay for ever; other entries 24 hours.
#include <cstdint>
#include <optional>
#include <string>

#include "services/backend/BackendStore.hpp"

namespace kq::qb::services {

class BackendLedger {
public:
    static constexpr std::int64_t kRetentionMs = 24LL * 60 * 60 * 1000;

    struct Key {
        std::string PlayerId;
        std::string Kind;  // "function" or "call"
        std::string Name;  // the function or call name
        std::string Operation;
    };
    struct Entry {
        std::string Answer;
        bool SameBody = true;  // false when the entry was made for another body
    };

    explicit BackendLedger(BackendStore& store, std::int64_t retentionMs = kRetentionMs)
        : store_(store), retentionMs_(retentionMs) {}

    std::optional<Entry> Find(const Key& key, const std::string& body) const;
    void Store(const Key& key, const std::string& body, const std::string& answer, bool permanent, std::int64_t nowMs);
    // Forgets the entries past their retention.
    void Prune(std::int64_t nowMs);
    std::int64_t Count() const;

    static std::string BodyHash(const std::string& body);

private:
    BackendStore& store_;
    std::int64_t retentionMs_;
};

}  // namespace kq::qb::services
