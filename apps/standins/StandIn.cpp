/*
 * Gives start-up items a scripted answer. StartLoading takes the script of the item's class, or
 * the default one, and then answers before it returns, stays silent, or puts the item on a waiting
 * list that AdvanceFrame counts down. Scripts and list are static and shared by all items, so they
 * outlast any one item until ForgetScripts clears them.
 */
#include "apps/standins/StandIn.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"

namespace kq::standins {

void AnnounceStandIn(std::string_view name, std::string_view what) {
    engine::Log::Info("Stand-in " + std::string(name) + ": " + std::string(what));
}

// The list holds raw pointers, so an item that dies while waiting must leave it before
// AdvanceFrame reaches it.
StandInInitItem::~StandInInitItem() {
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

// With 3 of 4 frames done this gives 0.75. With no frames needed it gives 0 instead of dividing by
// zero, so a failed or silent item stays at 0.
float StandInInitItem::LoadingProgress() const {
    if (loaded_) return 1.0f;
    return framesNeeded_ > 0 ? static_cast<float>(framesDone_) / static_cast<float>(framesNeeded_) : 0.0f;
}

void StandInInitItem::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // typeid of the object gives its most derived class, so a script set for a base class does not
    // reach its subclasses.
    const auto scripted = Scripts().find(std::type_index(typeid(*this)));
    const StandInScript script = scripted != Scripts().end() ? scripted->second : DefaultScript();
    loaded_ = false;
    framesDone_ = 0;
    framesNeeded_ = 0;
    // A restart drops the earlier wait, otherwise the item would be listed twice and count two
    // frames per call.
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    switch (script.kind) {
        case StandInScript::Kind::AtOnce:
            onSuccess_ = std::move(onSuccess);
            Succeed();
            return;
        case StandInScript::Kind::AfterFrames:
            if (script.frames <= 0) {
                onSuccess_ = std::move(onSuccess);
                Succeed();
                return;
            }
            framesNeeded_ = script.frames;
            onSuccess_ = std::move(onSuccess);
            waiting.push_back(this);
            return;
        case StandInScript::Kind::Fail:
            onFailure(script.message);
            return;
        case StandInScript::Kind::Never:
            return;
    }
}

// The callback is moved out before it runs, because it may start this same item again and store a
// new one.
void StandInInitItem::Succeed() {
    loaded_ = true;
    auto onSuccess = std::move(onSuccess_);
    onSuccess_ = nullptr;
    if (onSuccess) onSuccess();
}

void StandInInitItem::AdvanceFrame() {
    // A success may start the next item, which may join the waiting list: advance a copy.
    const std::vector<StandInInitItem*> waiting = Waiting();
    for (StandInInitItem* item : waiting) {
        auto& current = Waiting();
        // An earlier success in this pass may have destroyed or restarted this item, so its
        // pointer is only compared until it is found in the live list.
        if (std::find(current.begin(), current.end(), item) == current.end()) continue;
        // AfterFrames(3) counts 1 and 2 here and succeeds on the third call.
        if (++item->framesDone_ < item->framesNeeded_) continue;
        current.erase(std::remove(current.begin(), current.end(), item), current.end());
        item->Succeed();
    }
}

void StandInInitItem::ForgetScripts() {
    Scripts().clear();
    DefaultScript() = StandInScript::AtOnce();
    Waiting().clear();
}

std::unordered_map<std::type_index, StandInScript>& StandInInitItem::Scripts() {
    static std::unordered_map<std::type_index, StandInScript> scripts;
    return scripts;
}

StandInScript& StandInInitItem::DefaultScript() {
    static StandInScript script;
    return script;
}

std::vector<StandInInitItem*>& StandInInitItem::Waiting() {
    static std::vector<StandInInitItem*> waiting;
    return waiting;
}

}  // namespace kq::standins
