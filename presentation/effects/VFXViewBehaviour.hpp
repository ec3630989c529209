#pragma once
// The base of the pooled effects with scripted behaviour. An effect writes its shader values into
// its own property block (made on first use, kept for the component's life), never into a copied
// material. Tweens and delayed calls an effect starts are linked to its spawn (Link()): the pool
// renews the link at every spawn and ends it at every return, so returned or destroyed effects run
// no leftover work.
#include <memory>

#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace kq::qb::bubbleshooter {

class VFXViewBehaviour : public engine::Component {
public:
    VFXViewBehaviour() : spawn_(std::make_unique<engine::Lifetime>()) {}

    render::MaterialPropertyBlock& PropBlock() { return *SharedPropBlock(); }
    // The same block, for tweens that keep it while they run.
    const std::shared_ptr<render::MaterialPropertyBlock>& SharedPropBlock() {
        if (!propBlock_) propBlock_ = std::make_shared<render::MaterialPropertyBlock>();
        return propBlock_;
    }
    // Called by the pool each time the effect is returned; the base does nothing.
    virtual void ResetView() {}

    // The lifetime of the current spawn.
    engine::LifetimeToken Link() const {
        linked_ = true;
        return spawn_->Token();
    }
    // The pool's side: a spawn starts a new lifetime when the last one was ended, and a return ends
    // it when work was linked to it (a spawn that linked nothing keeps its lifetime: no allocation).
    void BeginSpawn() {
        if (spawn_->Ended()) spawn_ = std::make_unique<engine::Lifetime>();
    }
    void EndSpawn() {
        if (!linked_) return;
        spawn_->End();
        linked_ = false;
    }

protected:
    void OnDestroy() override { EndSpawn(); }

private:
    std::shared_ptr<render::MaterialPropertyBlock> propBlock_;
    std::unique_ptr<engine::Lifetime> spawn_;
    mutable bool linked_ = false;
};

}  // namespace kq::qb::bubbleshooter
