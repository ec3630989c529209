/*
 * Places a template unrotated at the given position; a failed lookup is only logged, so the caller
 * goes on stacking the remaining pieces.
 */
#include "level/presentation/AssetBackgroundSectionFactory.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

void AssetBackgroundSectionFactory::InstantiateSection(const std::string& prefab, engine::Vector3 position) {
    if (!assets_.Instantiate(prefab, position, engine::Quaternion::Identity(), nullptr))
        engine::Log::Error(lib::Format("Background section template {0} not found", prefab));
}

}  // namespace kq::qb::bubbleshooter
