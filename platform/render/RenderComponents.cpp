#include "platform/render/RenderComponents.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/render/Camera.hpp"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Camera>("Render.Camera", [](Camera& c, const nlohmann::json& f) {
        float size = c.OrthographicSize();
        TransparencySortMode mode = c.GetTransparencySortMode();
        engine::Vector3 axis = c.TransparencySortAxis();
        engine::ReadField(f, "orthographicSize", size);
        engine::ReadField(f, "transparencySortMode", mode);
        engine::ReadField(f, "transparencySortAxis", axis);
        c.SetOrthographicSize(size);
        c.SetTransparencySortMode(mode);
        c.SetTransparencySortAxis(axis);
    });
}

}  // namespace render
