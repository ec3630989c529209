#pragma once
// The tutorial's feature popup: a headline, a description, an animated content template placed
// under its content root, and a character that walks in (after introDelay) and out (on close,
// before the popup goes after outroDelay).
#include <memory>
#include <string>

#include "foundation/GrulkAnimationParameters.hpp"
#include "platform/di/Container.hpp"
#include "ui/popups/FTUEConfiguration.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace kq::lib::assetbundles {
class AssetFactory;
}
namespace kq::lib::configuration {
class ConfigsProvider;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kq::qb::ftue {

class FTUEPopupCanvasController : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.FTUE.FTUEPopupCanvasController";
    static constexpr bubbleshooter::GrulkAnimationParameters EnterTrigger = bubbleshooter::GrulkAnimationParameters::EnterFTUE;
    static constexpr bubbleshooter::GrulkAnimationParameters ExitTrigger = bubbleshooter::GrulkAnimationParameters::ExitFTUE;

    ::ui::Button* closeButton = nullptr;
    ::ui::Label* headline = nullptr;
    // The text key the headline was asked for.
    std::string headlineKey;
    ::ui::Label* description = nullptr;
    engine::GameObject* contentRoot = nullptr;
    // The character that walks in and out by animation trigger.
    ::qb::ui::sequences::IGrulk3DRenderer* grulkRenderer = nullptr;
    float introDelay = 0.3f;
    float outroDelay = 0.3f;

    using Inject = di::Deps<lib::assetbundles::AssetFactory*, lib::configuration::ConfigsProvider*>;
    void Construct(lib::assetbundles::AssetFactory* assetFactory, lib::configuration::ConfigsProvider* configsProvider);

    void SetHeadline(const std::string& text);
    void SetDescription(const std::string& text);
    // Places the content template of that name under the content root; false when none was made.
    bool SetContent(const std::string& templateName);
    // The close button's action: the character walks out, the popup goes after outroDelay.
    void Close();

    // The content placed by SetContent, or null.
    engine::GameObject* Content() const { return content_.Get(); }

    void CanvasWillAppear() override;

private:
    // Keeps the animator vendor alive while the screen uses it.
    std::shared_ptr<const ::qb::ui::popups::FTUEConfiguration> configuration_;
    lib::assetbundles::AssetFactory* assetFactory_ = nullptr;
    ::ui::Event<>::ListenerId closeListener_ = 0;
    bool closed_ = false;
    engine::ObjectRef<engine::GameObject> content_;
    // Both linked to the popup: they end with it.
    tween::Tween introCall_;
    tween::Tween outroCall_;
};

}  // namespace kq::qb::ftue
