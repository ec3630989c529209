#pragma once
// The level scene's second installer in the full presentation: the entity views and their pools,
// the effect pools and services, the six board effect managers (made when the context starts),
// the two escort effect managers (made when the escort mode asks for them) and the view signals.
#include "platform/di/Container.hpp"

namespace kq::installers {

class EntityViewInstaller {
public:
    void InstallBindings(di::Container& container);
};

}  // namespace kq::installers
