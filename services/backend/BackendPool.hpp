#pragma once
// Several backends, each over its own connection to one shared database, so that one service
// process serves that many calls at once (each LocalBackend runs one call at a time). A call goes
// to a free backend and waits for one while all are busy; the database keeps the calls of one
// player apart (see PostgresBackendStore).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/IRequestHandler.hpp"
#include "services/backend/LocalBackend.hpp"

namespace kq::qb::services {

class BackendPool final : public net::IRequestHandler {
public:
    // At least one backend, else std::invalid_argument.
    explicit BackendPool(std::vector<std::unique_ptr<LocalBackend>> backends);

    net::Response Handle(const net::Request& request) override;
    size_t Size() const { return backends_.size(); }

private:
    std::vector<std::unique_ptr<LocalBackend>> backends_;
    std::vector<LocalBackend*> free_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace kq::qb::services
