#pragma once
// Stands in for the character choice inside the pregame screen until the collection is built: one
// button per bubble colour of the level, each choosing the one playable stand-in character, and
// that character chosen at once when the screen appears.
#include <memory>
#include <vector>

#include "apps/standins/StandIn.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/metagame/IGrulkSelectionController.hpp"

namespace ui {
class Image;
}

namespace kq::standins {

class GrulkSelectionController final : public engine::Component,
                                       public ::qb::ui::metagame::IGrulkSelectionController,
                                       public StandIn<GrulkSelectionController> {
public:
    static constexpr const char* FullName = "KQ.QB.UI.GrulkSelectionController";
    GrulkSelectionController()
        : StandIn("the character choice (one button per level colour; the one stand-in character)") {}

    void Initialize(std::shared_ptr<const qb::level::LevelModel> level) override;
    void InstantGrulkSelectionOnCanvasAppear() override;
    void OnGrulkSelected(GrulkSelectedHandler handler) override { onGrulkSelected_ = std::move(handler); }
    int ChoiceCount() const { return static_cast<int>(choices_.size()); }

private:
    void Select(int index);

    GrulkSelectedHandler onGrulkSelected_;
    std::vector<::ui::Image*> choices_;
};

void RegisterGrulkSelectionControllerStandIn(engine::ComponentRegistry& registry);

}  // namespace kq::standins
