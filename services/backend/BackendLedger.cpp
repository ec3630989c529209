/*
 * Keeps the answers of requests already served, so that a repeated request can be answered from
 * the table instead of being run again. Find looks an entry up by its four-part key, Store adds
 * one after the work is done, and Prune drops aged entries. The statements run on the caller's
 * store, inside whatever transaction it has open.
 */
#include "services/backend/BackendLedger.hpp"

#include "platform/crypto/Hash.hpp"

namespace kq::qb::services {

std::string BackendLedger::BodyHash(const std::string& body) {
    return crypto::Hash::Sha256Hex(crypto::Bytes(body.begin(), body.end()));
}

std::optional<BackendLedger::Entry> BackendLedger::Find(const Key& key, const std::string& body) const {
    auto find = store_.Prepare(
        "SELECT answer, body_hash FROM ledger WHERE player_id = ?1 AND kind = ?2 AND name = ?3 AND operation = ?4");
    find.Bind(1, key.PlayerId).Bind(2, key.Kind).Bind(3, key.Name).Bind(4, key.Operation);
    if (!find.Step()) return std::nullopt;
    // The body is not part of the key: another body still finds the entry, with SameBody false.
    return Entry{find.Text(0), find.Text(1) == BodyHash(body)};
}

void BackendLedger::Store(const Key& key, const std::string& body, const std::string& answer, bool permanent,
                          std::int64_t nowMs) {
    auto insert = store_.Prepare(
        "INSERT INTO ledger (player_id, kind, name, operation, body_hash, answer, created_ms, permanent) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.Bind(1, key.PlayerId).Bind(2, key.Kind).Bind(3, key.Name).Bind(4, key.Operation);
    insert.Bind(5, BodyHash(body)).Bind(6, answer).Bind(7, nowMs).Bind(8, std::int64_t{permanent ? 1 : 0});
    insert.Run();
}

void BackendLedger::Prune(std::int64_t nowMs) {
    // With 24 hours kept, an entry exactly 86,400,000 ms old stays.
    auto prune = store_.Prepare("DELETE FROM ledger WHERE permanent = 0 AND created_ms < ?1");
    prune.Bind(1, nowMs - retentionMs_).Run();
}

std::int64_t BackendLedger::Count() const {
    auto count = store_.Prepare("SELECT COUNT(*) FROM ledger");
    return count.Step() ? count.Int(0) : 0;
}

}  // namespace kq::qb::services
