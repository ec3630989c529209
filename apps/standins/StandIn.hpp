#pragma once
// Stand-ins of services, signals and screens that later parts of the game build. A stand-in has
// the real one's name, contracts and lifetime, logs once per run what it stands for, and does
// nothing else: a start-up item succeeds at once, a lifecycle call does nothing. Each is replaced
// in place, in its file, when its own part is built, so the installers never change order.
#include <string>
#include <string_view>

#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/TypeName.hpp"

namespace kq::standins {

namespace startup = kq::lib::startup;

// Writes "Stand-in <name>: <what>" to the log.
void AnnounceStandIn(std::string_view name, std::string_view what);

// Base of every stand-in class Self: announces Self the first time one is made.
template <class Self>
class StandIn {
protected:
    explicit StandIn(std::string_view what) {
        if (announced_) return;
        announced_ = true;
        AnnounceStandIn(di::TypeName<Self>(), what);
    }

private:
    static inline bool announced_ = false;
};

// A start-up item that succeeds as soon as it is started, with its boot-screen message.
class StandInInitItem : public startup::IOrderedInitItem {
public:
    explicit StandInInitItem(std::string message = {}) : message_(std::move(message)) {}
    float LoadingProgress() const override { return loaded_ ? 1.0f : 0.0f; }
    std::string LoadingMessage() const override { return message_; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure) override {
        loaded_ = true;
        onSuccess();
    }

private:
    std::string message_;
    bool loaded_ = false;
};

// A reset item whose reset succeeds at once.
class StandInResetItem : public startup::IOrderedResetItem {
public:
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure) override { onSuccess(); }
};

// Lifecycle contracts whose calls do nothing.
class StandInInitializable : public di::IInitializable {
public:
    void Initialize() override {}
};
class StandInTickable : public di::ITickable {
public:
    void Tick() override {}
};
class StandInDisposable : public di::IDisposable {
public:
    void Dispose() override {}
};

}  // namespace kq::standins
