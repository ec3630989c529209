#pragma once
// Raises a configured event when called and at a point of its object's life: at creation
// (OnAwake), at each enable (OnEnable) or once before its first frame (OnStart); nothing while
// no event is set.
#include <functional>

#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class BehaviourEventActor final : public engine::Component {
public:
    enum class Mode { OnAwake = 0, OnEnable = 1, OnStart = 2 };
    std::function<void()> customEvent;
    Mode mode = Mode::OnAwake;
    void InvokeEvent() {
        if (customEvent) customEvent();
    }

protected:
    void Awake() override {
        if (mode == Mode::OnAwake) InvokeEvent();
    }
    void OnEnable() override {
        if (mode == Mode::OnEnable) InvokeEvent();
    }
    void Start() override {
        if (mode == Mode::OnStart) InvokeEvent();
    }
};

}  // namespace kq::qb::bubbleshooter
