#pragma once
// Lifetime tokens: an owner holds a Lifetime; callbacks that may outlive it (routines, tweens,
// delayed calls, posted completions) hold its LifetimeToken and do nothing once it has ended.
#include <memory>

namespace engine {

class LifetimeToken {
public:
    // An unbound token belongs to no owner and never expires.
    LifetimeToken() = default;

    bool IsBound() const { return bound_; }
    // True once the owner this token was taken from has ended.
    bool Expired() const { return bound_ && alive_.expired(); }
    bool Alive() const { return !Expired(); }

private:
    friend class Lifetime;
    explicit LifetimeToken(std::weak_ptr<const int> alive) : alive_(std::move(alive)), bound_(true) {}

    std::weak_ptr<const int> alive_;
    bool bound_ = false;
};

// The owner side: ends when destroyed or when End() is called; safe to check from any thread.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<const int>(0)) {}
    ~Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeToken Token() const { return LifetimeToken(alive_); }
    void End() { alive_.reset(); }
    bool Ended() const { return alive_ == nullptr; }

private:
    std::shared_ptr<const int> alive_;
};

}  // namespace engine
