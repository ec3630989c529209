#pragma once
// Stand-ins of services, signals and screens that later parts of the game build. A stand-in has
// the real one's name, contracts and lifetime, logs once per run what it stands for, and does
// nothing else: a start-up item succeeds at once, a lifecycle call does nothing. Each is replaced
// in place, in its file, when its own part is built, so the installers never change order.
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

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

// How a stand-in start-up item answers when it is started: at once (the default), after a number
// of frames, with a failure message, or never.
struct StandInScript {
    enum class Kind { AtOnce, AfterFrames, Fail, Never };
    Kind kind = Kind::AtOnce;
    int frames = 0;
    std::string message;

    static StandInScript AtOnce() { return {}; }
    static StandInScript AfterFrames(int frames) { return {Kind::AfterFrames, frames, {}}; }
    static StandInScript Fail(std::string message) { return {Kind::Fail, 0, std::move(message)}; }
    static StandInScript Never() { return {Kind::Never, 0, {}}; }
};

// A start-up item that answers as its class's script says (by default it succeeds as soon as it
// is started), with its boot-screen message. Items waiting for frames advance once per
// AdvanceFrame, which the game calls every frame.
class StandInInitItem : public startup::IOrderedInitItem {
public:
    explicit StandInInitItem(std::string message = {}) : message_(std::move(message)) {}
    ~StandInInitItem() override;
    StandInInitItem(const StandInInitItem&) = delete;
    StandInInitItem& operator=(const StandInInitItem&) = delete;

    float LoadingProgress() const override;
    std::string LoadingMessage() const override { return message_; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

    // The script of every item of class Item from its next start on.
    template <class Item>
    static void Script(StandInScript script) {
        Scripts()[std::type_index(typeid(Item))] = std::move(script);
    }
    // The script of every item without one of its own.
    static void ScriptAll(StandInScript script) { DefaultScript() = std::move(script); }
    // Back to success at once for every class.
    static void ForgetScripts();
    // One frame for every item that is waiting for frames.
    static void AdvanceFrame();

private:
    static std::unordered_map<std::type_index, StandInScript>& Scripts();
    static StandInScript& DefaultScript();
    static std::vector<StandInInitItem*>& Waiting();
    void Succeed();

    std::string message_;
    bool loaded_ = false;
    int framesDone_ = 0;
    int framesNeeded_ = 0;
    startup::OnSuccess onSuccess_;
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
