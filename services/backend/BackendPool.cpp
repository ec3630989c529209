/*
 * Lends each call an idle backend and takes it back afterwards. Handle removes a pointer from
 * free_ under mutex_, serves the request outside the lock, and returns the pointer on leaving.
 * backends_ keeps the ownership throughout.
 */
#include "services/backend/BackendPool.hpp"

#include <stdexcept>

namespace kq::qb::services {

BackendPool::BackendPool(std::vector<std::unique_ptr<LocalBackend>> backends) : backends_(std::move(backends)) {
    if (backends_.empty()) throw std::invalid_argument("a backend pool needs a backend");
    for (auto& backend : backends_) free_.push_back(backend.get());
}

net::Response BackendPool::Handle(const net::Request& request) {
    LocalBackend* backend = nullptr;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !free_.empty(); });
        backend = free_.back();
        free_.pop_back();
    }
    // The destructor gives the backend back even when Handle throws, so none is lost to the pool.
    struct GiveBack {
        BackendPool& pool;
        LocalBackend* backend;
        ~GiveBack() {
            {
                std::lock_guard lock(pool.mutex_);
                pool.free_.push_back(backend);
            }
            pool.freed_.notify_one();
        }
    } giveBack{*this, backend};
    return backend->Handle(request);
}

}  // namespace kq::qb::services
