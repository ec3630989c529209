/*
 * Hangs simple drawn children on the bare parts of a level scene. Dress resolves what it needs
 * from the container and searches the active scene. Each part found is tested by Dressed, and a
 * bare one goes to AddChild, which marks it and creates the child on the requested layer. Because
 * of the mark, Dress can be called repeatedly while the scene fills up. The ring texture and the
 * gradient mesh are built on first use and shared afterwards.
 */
#include "apps/standins/LevelPlaceholderArt.hpp"

#include <cmath>
#include <memory>

#include "apps/standins/StandIn.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/headless/PlatformContainerView.hpp"
#include "level/hopper/HopperView.hpp"
#include "level/presentation/BackgroundManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture2D.hpp"

namespace kq::standins {
namespace {

namespace bs = qb::bubbleshooter;
using Layers = lib::utils::LayerUtils::Layers;

// Marks an object that has its placeholder shape.
class PlaceholderDressed final : public engine::Component {};

class PlaceholderArtNotice final : public StandIn<PlaceholderArtNotice> {
public:
    PlaceholderArtNotice() : StandIn("the level's background, platform and launcher art (plain shapes)") {}
};

// A ring: the launcher's base under its slots.
render::TextureHandle Ring() {
    static const render::TextureHandle ring = [] {
        constexpr int size = 128;
        auto texture = std::make_shared<render::Texture2D>(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Distance from the texture's centre to the pixel's centre, scaled so that 1 is
                // the edge of the inscribed circle. Pixel (0, 64) gives about 0.99 and is opaque,
                // pixel (64, 64) gives about 0.01 and gets alpha 0.35, and the corner (0, 0) gives
                // about 1.4 and is transparent.
                const float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) / (size * 0.5f);
                const float a = d > 1.0f ? 0.0f : (d > 0.78f ? 1.0f : 0.35f);
                texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
            }
        }
        return texture;
    }();
    return ring;
}

// A tall quad, sky blue at the top to dusk at the bottom.
render::MeshHandle Gradient() {
    static const render::MeshHandle mesh = [] {
        // The quad is copied before it is coloured, so the mesh that Mesh::Quad() returned keeps
        // its own colours.
        auto quad = std::make_shared<render::Mesh>(*render::Mesh::Quad());
        const engine::Color bottom{0.16f, 0.20f, 0.36f, 1.0f};
        const engine::Color top{0.42f, 0.68f, 0.90f, 1.0f};
        // One colour per vertex; the order relies on the quad listing its two bottom vertices
        // before the two top ones.
        quad->colors = {bottom, bottom, top, top};
        return quad;
    }();
    return mesh;
}

// Dressed already, or drawn by its template's own renderers.
bool Dressed(const engine::GameObject& object) {
    return object.GetComponent<PlaceholderDressed>() != nullptr || object.GetComponentInChildren<render::Renderer>(true) != nullptr;
}

engine::GameObject& AddChild(engine::GameObject& parent, const char* name, Layers layer) {
    // A local static, so the notice is constructed once, when a part is first dressed; a level
    // that brings all its own art never constructs it.
    static const PlaceholderArtNotice notice;
    // The mark goes on the parent, because that is the object Dressed is asked about.
    parent.AddComponent<PlaceholderDressed>();
    auto& child = parent.Manager().CreateObject(name, parent.GetTransform());
    lib::utils::LayerUtils::SetLayer(child, lib::utils::LayerUtils::IndexOf(layer));
    return child;
}

void DressBackground(bs::CameraRigView& rig) {
    render::Camera* camera = rig.Background();
    if (camera == nullptr || Dressed(camera->GetGameObject())) return;
    auto& sky = AddChild(camera->GetGameObject(), "PlaceholderBackground", Layers::BubbleShooterBG);
    // Far behind the board and larger than any view of it.
    sky.GetTransform().SetLocalPosition({0.0f, 0.0f, 200.0f});
    sky.GetTransform().SetLocalScale({600.0f, 600.0f, 1.0f});
    auto& mesh = sky.AddComponent<render::MeshRenderer>();
    mesh.SetMesh(Gradient());
    mesh.SetSharedMaterial(std::make_shared<render::Material>(render::ProgramId::Sprite));
}

void DressPlatform(engine::GameObject& platform, const bs::BubbleShooterConfiguration& config) {
    if (Dressed(platform)) return;
    auto& slab = AddChild(platform, "PlaceholderPlatform", Layers::BubbleShooterPlatform);
    // A configured width of zero or less falls back to 10 units, so the slab still has a visible
    // size.
    const float width = config.GameplayFieldSize().x > 0.0f ? config.GameplayFieldSize().x : 10.0f;
    // Its top edge sits under the launcher's ring, which the platform camera would cover.
    const float cell = config.HexCellSize().y > 0.0f ? config.HexCellSize().y : 1.0f;
    // The slab is width * 0.4 high, so lowering its centre by half of that puts the top edge at
    // the platform's origin, and the cell term lowers it further. With a width of 10 and a cell of
    // 1, the centre is at -3.2 and the top edge at -1.2.
    slab.GetTransform().SetLocalPosition({0.0f, -width * 0.2f - cell * 1.2f, 0.0f});
    auto& sprite = slab.AddComponent<render::SpriteRenderer>();
    sprite.SetSize({width * 1.2f, width * 0.4f});
    sprite.SetColor({0.45f, 0.33f, 0.22f, 1.0f});
}

void DressLauncher(engine::GameObject& launcher, const bs::BubbleShooterConfiguration& config) {
    if (Dressed(launcher)) return;
    auto& base = AddChild(launcher, "PlaceholderLauncher", Layers::BubbleShooterHopper);
    const float size = config.HexCellSize().x > 0.0f ? config.HexCellSize().x * 2.2f : 2.0f;
    // Larger z lies further back, as with the sky at 200, so this small step puts the ring just
    // behind the launcher's origin; the sorting order of -1 also places it below sprites of order
    // 0.
    base.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.05f});
    auto& sprite = base.AddComponent<render::SpriteRenderer>();
    sprite.SetSprite(Ring());
    sprite.SetSize({size, size});
    sprite.SetColor({0.92f, 0.90f, 0.84f, 1.0f});
    sprite.SetSortingOrder(-1);
}

template <class View>
void ForEachObjectWith(engine::SceneManager& scenes, const auto& action) {
    const engine::Scene scene = scenes.GetActiveScene();
    if (!scene.IsValid()) return;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        // The children added by the dressing actions carry no View, so they never become matches
        // themselves.
        for (View* view : root->GetComponentsInChildren<View>()) action(view->GetGameObject());
    }
}

}  // namespace

void LevelPlaceholderArt::Dress(di::Container& level) {
    auto* rigManager = level.TryResolve<bs::CameraRigManager>();
    auto* config = level.TryResolve<bs::BubbleShooterConfiguration>();
    auto* scenes = level.TryResolve<engine::SceneManager>();
    // All three are needed; if one cannot be resolved, nothing is dressed and a later call can try
    // again.
    if (rigManager == nullptr || config == nullptr || scenes == nullptr) return;
    bs::CameraRigView* rig = rigManager->GetCameraRigView();
    // This return also skips the platform and the launcher, so they stay bare until a rig view
    // exists.
    if (rig == nullptr) return;
    // The full presentation's background manager draws the level's own background.
    if (level.TryResolve<bs::BackgroundManager>() == nullptr) DressBackground(*rig);
    ForEachObjectWith<bs::PlatformContainerView>(*scenes, [&](engine::GameObject& o) { DressPlatform(o, *config); });
    ForEachObjectWith<bs::HopperView>(*scenes, [&](engine::GameObject& o) { DressLauncher(o, *config); });
}

}  // namespace kq::standins
