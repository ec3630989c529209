#pragma once
// A template factory over a template instantiator: for pages and tests that make screens without
// a context's asset factory.
#include "foundation/engine/ITemplateFactory.hpp"
#include "platform/engine/TemplateInstantiator.hpp"

namespace kq::lib::utils {

class InstantiatingTemplateFactory final : public ITemplateFactory {
public:
    explicit InstantiatingTemplateFactory(engine::TemplateInstantiator& instantiator) : instantiator_(instantiator) {}
    engine::GameObject& Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        return instantiator_.Instantiate(prefab, position, rotation, parent);
    }

private:
    engine::TemplateInstantiator& instantiator_;
};

}  // namespace kq::lib::utils
