#pragma once
// The Village stand-in panel's return sequence: when the panel initialises it makes its stand-in
// views (play button, star chest, level chest), picks its builder (the win
// builder after a won main-funnel level whose result no chain has shown yet, else the lose
// builder), builds the chain into a machine bound to the panel and hands it to the village
// tutorial. When the scene ends before the chain's exit state, the chain's input locks are given
// back.
#include <memory>
#include <optional>

#include "apps/standins/GlitterFeverOverlayStandIn.hpp"
#include "apps/standins/VillageSequenceViews.hpp"
#include "level/input/InputManager.hpp"
#include "platform/di/Container.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/sequences/MetagameSequenceAccess.hpp"
#include "ui/sequences/PanelReturnSequence.hpp"

namespace kq::standins {

// The services a panel's return sequence reads, from the metagame scene's container.
seq::ReturnSequenceServices ReturnSequenceServicesOf(di::Container& container, seq::IChapterEnvironment& environment);

class VillageReturnSequence final : public seq::IVillageCanvas {
public:
    static constexpr const char* kChapterBarTemplate = "HudChapterBar";
    static constexpr const char* kChapterBarName = "ChapterBar";
    VillageReturnSequence(::qb::ui::metagame::PanelMenuCanvasController& panel,
                          ::qb::ui::metagame::MetagameCanvasController& mainScreen, di::Container& container);
    ~VillageReturnSequence() override;
    VillageReturnSequence(const VillageReturnSequence&) = delete;
    VillageReturnSequence& operator=(const VillageReturnSequence&) = delete;

    lib::fsm::FiniteStateMachine* StateMachine() const { return sequence_.StateMachine(); }
    PlayButtonView* PlayButton() const { return playButton_.Get(); }
    // Gives back the locks of an unfinished chain (the scene ends).
    void End() { sequence_.End(); }

    void HideUI(bool instantly) override;
    void ShowUI() override;
    bool OpenChaptersOverview(std::function<void(seq::IChapterOverview&)> onConfigure) override;
    seq::IGrulk3DRenderer* InstantiateRenderer(const std::string& templateName) override;

private:
    class NoChapterBar;
    ui::Label& MakeLabel(const char* name, engine::Vector2 offsetMin, engine::Vector2 offsetMax, float fontSize);
    void AddStorage(engine::GameObject& object);
    seq::IChapterProgressView& MakeChapterBar();
    void LogInputAtExit();

    ::qb::ui::metagame::PanelMenuCanvasController& panel_;
    ::qb::ui::metagame::MetagameCanvasController& mainScreen_;
    di::Container& container_;
    lib::input::InputManager* input_ = nullptr;
    seq::MetagameScreenAccess screen_;
    std::optional<seq::EnvironmentChapterAccess> environment_;
    std::unique_ptr<seq::IChapterProgressView> chapterBar_;
    GlitterFeverOverlay overlay_;
    engine::ObjectRef<PlayButtonView> playButton_;
    std::optional<seq::ReturnSequenceServices> services_;
    seq::PanelReturnSequence sequence_;
    bool exitLogged_ = false;
};

}  // namespace kq::standins
