/*
 * Enters the bootstrap scene, then switches to the metagame and twice to the level, and checks
 * whether the two levels got different score and lives objects. Each switch is asked of
 * SceneService and carried out by running frames until its callback arrives, while SwitchPrinter
 * writes the bus signals in between. The addresses from the first level are kept for comparison
 * with the second, which is why memory is held back when a scene context ends.
 */
#include "apps/ContextsDemo.hpp"

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "apps/EmbeddedStore.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/InputManager.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

using kq::lib::scenes::SceneIndex;
namespace scenes = kq::lib::scenes;
namespace signals = kq::lib::signals;

// Prints the project signals of a switch as they arrive.
class SwitchPrinter {
public:
    SwitchPrinter(engine::FrameLoop& loop, kq::standins::InputManager& input) : loop_(loop), input_(input) {}

    void OnLoadingScreen(const signals::LoadingScreenSignal& s) {
        Print("LoadingScreenSignal " + std::string(engine::EnumNames<signals::LoadingScreenSignal::Event>::Name(s.GetEvent())));
    }
    // Takes no signal argument: it prints the input manager's current state and request counts, so
    // what is shown is the total result and not the single request that was fired.
    void OnInput() {
        Print(std::string("input ") + (input_.IsUiEnabled() ? "on" : "off") + " (ui requests " +
              std::to_string(input_.UiDisableRequests()) + ", gesture requests " +
              std::to_string(input_.GesturesDisableRequests()) + ")");
    }
    void OnUnload(const scenes::UnloadSceneStartSignal& s) { Print("UnloadSceneStartSignal " + s.Scene().Name()); }
    void OnLoaded(const scenes::SceneLoadedSignal& s) { Print("SceneLoadedSignal " + s.Scene().Name()); }
    void Print(const std::string& line) { std::cout << "  frame " << loop_.FramesRun() << ": " << line << "\n"; }

private:
    engine::FrameLoop& loop_;
    kq::standins::InputManager& input_;
};

// Memory blocks held until the end of the demo.
struct HeldBlocks {
    // Raw memory from operator new with no objects built in it, so it is given back with operator
    // delete and no destructor runs.
    std::vector<void*> blocks;
    ~HeldBlocks() {
        for (void* block : blocks) ::operator delete(block);
    }
};

}  // namespace

bool RunContextsDemo() {
    std::cout << "== contexts: the project context and three scene switches ==\n";
    // Freed level objects keep their memory taken, so that a new object cannot reuse an old
    // address and pass for the old object.
    HeldBlocks busy;
    // The held blocks are declared before the loop and the project, so they outlive both; the
    // project's callback below still refers to them.
    engine::FrameLoop loop(engine::ClockMode::FixedStep);
    tween::TweenManager tweens(loop);
    kq::contexts::ProjectContext project(loop);
    auto& container = project.Container();
    // The bootstrap's first step reads the bundle list from the embedded store, as the game does;
    // without it the start-up would stop and the restart popup would load bootstrap mid-demo.
    MountEmbeddedObjectStore(container.Resolve<net::WebClient>(),
                             kq::lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
    auto& bus = container.Bus();
    SwitchPrinter printer(loop, container.Resolve<kq::standins::InputManager>());
    bus.Subscribe<signals::LoadingScreenSignal>(&printer, &SwitchPrinter::OnLoadingScreen);
    bus.Subscribe<signals::ChangeInputStateSignal>(&printer, &SwitchPrinter::OnInput);
    bus.Subscribe<scenes::UnloadSceneStartSignal>(&printer, &SwitchPrinter::OnUnload);
    bus.Subscribe<scenes::SceneLoadedSignal>(&printer, &SwitchPrinter::OnLoaded);

    // Each ended scene context takes 64 blocks of exactly ScoreService's size. An allocator tends
    // to hand out a freed slot for the next request of equal size, so these blocks fill such slots
    // before the next level is built.
    project.OnSceneContextEnded([&busy] {
        for (int i = 0; i < 64; ++i) busy.blocks.push_back(::operator new(sizeof(kq::standins::ScoreService)));
    });

    // The start-up waits at its first step, and entering the metagame does not start a level by
    // itself: the switches below are the demo's own.
    kq::standins::StandInInitItem::ScriptAll(kq::standins::StandInScript::Never());
    // Loaded by name through the project's scenes, before the scene service is asked for anything;
    // the two frames let the entry take place.
    project.Scenes().LoadScene("bootstrap");
    loop.RunFrames(2);
    std::cout << "entered " << project.Scenes().GetActiveScene().Name() << "\n";

    auto& service = container.Resolve<scenes::SceneService>();
    auto& loadingScreen = container.Resolve<kq::lib::scenes::ILoadingScreen>();
    bool allCompleted = true;
    // Performs one switch from request to faded canvas. The callback sets completed, and the
    // frames stop as soon as it does or after 90 of them. The canvas is then hidden on behalf of
    // the new scene, and 20 more frames run before the next switch begins.
    auto switchTo = [&](SceneIndex target) {
        std::cout << "LoadScene(" << engine::EnumNames<SceneIndex>::Name(target) << ")\n";
        bool completed = false;
        service.LoadScene(target, [&] {
            completed = true;
            printer.Print("completed; active scene " + project.Scenes().GetActiveScene().Name());
        });
        for (int frame = 0; frame < 90 && !completed; ++frame) loop.RunFrame();
        // One failed switch stays recorded: with results true, false, true the value ends as
        // false.
        allCompleted = allCompleted && completed;
        std::cout << "the new scene hides the loading canvas\n";
        loadingScreen.HideLoadingScreen();
        loop.RunFrames(20);  // the canvas fades out
    };

    switchTo(SceneIndex::metagame);
    // Kept as plain addresses because the objects of the first level may be gone by the second
    // round; they are compared and not followed.
    const void* score = nullptr;
    const void* lives = nullptr;
    // The second round asks for the level while the level is already active, so the scene is
    // replaced by a fresh load of itself.
    for (int round = 1; round <= 2; ++round) {
        switchTo(SceneIndex::bubbleshooter);
        // The active scene may have no context, and its container may lack a service; either case
        // leaves a null pointer and ends the demo below with false.
        di::Container* level = project.ContextOf(project.Scenes().GetActiveScene());
        auto* scoreService = level == nullptr ? nullptr : level->TryResolve<kq::standins::ScoreService>();
        auto* livesService = level == nullptr ? nullptr : level->TryResolve<kq::standins::LivesService>();
        if (scoreService == nullptr || livesService == nullptr) {
            std::cout << "the level scene is not active (active scene " << project.Scenes().GetActiveScene().Name()
                      << ")\n";
            kq::standins::StandInInitItem::ForgetScripts();
            return false;
        }
        const void* newScore = scoreService;
        const void* newLives = livesService;
        // The first round has nothing to compare with and only stores its addresses.
        if (round == 2) {
            std::cout << "ScoreService is " << (newScore == score ? "the same object" : "a new object")
                      << "; LivesService is " << (newLives == lives ? "the same object" : "a new object") << "\n";
        }
        score = newScore;
        lives = newLives;
    }
    // The scripts were set through a static call and would outlast this function, so both this
    // path and the early return clear them.
    kq::standins::StandInInitItem::ForgetScripts();
    std::cout << (allCompleted ? "every switch completed" : "a switch did not complete") << "\n";
    return allCompleted;
}
