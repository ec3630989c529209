#pragma once
// The level's top bar: the game mode's counter (bubbles left on the board, critters freed, the
// escort's position), the event collectibles counter, and a transparency that fades the HUD while
// the player aims. A counter bounces when its text changes.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/GameModeType.hpp"
#include <optional>
#include <string>

#include "level/services/ICollectibleCounterTarget.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace kq::qb::level_ui {

class TopBarView : public ::qb::ui::framework::BaseView, public bubbleshooter::ICollectibleCounterTarget {
public:
    static constexpr float TransparencySnap = 0.002f;

    float targetedTransparency = 1.0f;
    ::ui::CanvasGroup* hudContainer = nullptr;
    float transparencyChangeTime = 0.2f;
    float transparencyAmount = 0.4f;
    engine::GameObject* gameModePopEmAllContainer = nullptr;
    ::ui::Label* rackEntitiesCounter = nullptr;
    engine::GameObject* gameModeFreeTheCrittersContainer = nullptr;
    ::ui::Label* crittersCounter = nullptr;
    engine::GameObject* eventCollectiblesContainer = nullptr;
    ::ui::Label* collectiblesCounter = nullptr;
    engine::GameObject* escortObjectPositionUI = nullptr;
    // The canvas scaler's reference height (the layout's units).
    float referenceHeight = 1920.0f;

    // The anchored y that lowers the bar by half the screen height the playing field leaves free;
    // none when the screen is not narrower than the field.
    static std::optional<float> AlignedY(float fieldAspectRatio, float screenWidth, float screenHeight, float referenceHeight);
    void AllignToTheScreenSize(const bubbleshooter::BubbleShooterConfiguration& configuration);
    void SetHudTransparency(bool transparent) { targetedTransparency = transparent ? transparencyAmount : 1.0f; }
    void UpdateRackEntitiesCounter(const std::string& text) { UpdateCounter(rackEntitiesCounter, text); }
    void UpdateCrittersCounter(const std::string& text) { UpdateCounter(crittersCounter, text); }
    void UpdateEventCollectiblesCounter(const std::string& text);
    // Sets the text and bounces the label, only when the text changes.
    void UpdateCounter(::ui::Label* label, const std::string& text);
    void SetGameMode(GameModeType mode);
    // Where collectibles fly: the collectibles counter (the bar itself without one).
    engine::Vector3 CollectibleCounterPosition() const override;
    render::Camera* CanvasCamera() const override;
    // Bounces (a counter whose text changed).
    int Bounces() const { return bounces_; }

protected:
    void Update() override;

private:
    float transparencyChangeCurrentSpeed_ = 0.0f;
    int bounces_ = 0;
};

}  // namespace kq::qb::level_ui
