/*
 * Looks up the creator registered for a class and runs it on the container, so a rule is built
 * with its injected arguments; a class without a creator raises InvalidOperationException naming
 * it.
 */
#include "board/resolution/ResolutionSystemFactory.hpp"

#include <string>

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "foundation/InvalidOperationException.hpp"

namespace kq::lib::rack::systems {

std::unique_ptr<IResolutionSystem> ResolutionSystemFactory::Create(registry::TypeId type) {
    const ResolutionSystemCreator* creator = FindResolutionSystemCreator(type);
    if (creator == nullptr) {
        throw InvalidOperationException(std::string("ResolutionSystemFactory: class ") + type.name() +
                                        " is not a registered resolution system");
    }
    return (*creator)(container_);
}

}  // namespace kq::lib::rack::systems
