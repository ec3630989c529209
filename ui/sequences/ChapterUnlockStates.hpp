#pragma once
// The chapter unlock celebration of a won level that completed a chapter: the HUD slides away, the
// chapter overview plays the unlock, the village switches platforms, the completed chapter's
// character is shown and flown to its target, the chapter bar switches chapter and the HUD comes
// back. The new level is CurrentLevel + 1 (CurrentLevel at the funnel's end), the completed level
// CurrentLevel (CurrentLevel - 1 at the funnel's end).
#include "platform/di/SignalBus.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace qb::ui::sequences {

// The village world as the unlock sequence drives it.
class IChapterEnvironment {
public:
    virtual ~IChapterEnvironment() = default;
    // The current chapter platform, looked up when a state acts; null when there is none.
    virtual metagame::IChapterPlatformView* ChapterPlatformView() = 0;
    // Spawns the new level's chapter platform and moves it in.
    virtual void TriggerChapterUnlockTransition(int level) = 0;
};

int NewChapterLevel(const Progress& progress);
int CompletedChapterLevel(const Progress& progress);

class ChapterUnlockHideUI final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    ChapterUnlockHideUI& Setup(IMetagameScreen& metagameCanvasController) {
        screen_ = &metagameCanvasController;
        return *this;
    }

protected:
    void Act() override;

private:
    IMetagameScreen* screen_ = nullptr;
};

// Opens the overview and waits until the player closes it.
class ChapterUnlockOverviewUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    explicit ChapterUnlockOverviewUpdateState(IChapterEnvironment& environment) : environment_(environment) {}
    ChapterUnlockOverviewUpdateState& Setup(IMetagameScreen& metagameCanvasController, IVillageCanvas& villageCanvasController) {
        screen_ = &metagameCanvasController;
        village_ = &villageCanvasController;
        return *this;
    }

protected:
    void Act() override;

private:
    void Configure(IChapterOverview& overview);

    IChapterEnvironment& environment_;
    IMetagameScreen* screen_ = nullptr;
    IVillageCanvas* village_ = nullptr;
};

class ChapterUnlockGrulkIntroState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    explicit ChapterUnlockGrulkIntroState(IChapterEnvironment& environment) : environment_(environment) {}

protected:
    void Act() override;

private:
    IChapterEnvironment& environment_;
};

class ChapterUnlockEnvironmentUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    static constexpr const char* TransitionSound = "ui_world_transition";
    ChapterUnlockEnvironmentUpdateState(IChapterEnvironment& environment, const Progress& playerProgress,
                                        di::SignalBus& signalBus)
        : environment_(environment), playerProgress_(playerProgress), signalBus_(signalBus) {}

protected:
    void Act() override;

private:
    IChapterEnvironment& environment_;
    const Progress& playerProgress_;
    di::SignalBus& signalBus_;
};

// Shows the completed chapter's character in a UI renderer and flies it to its target; finishes
// PostDelay after the flight started, whether or not the flight completes.
class ChapterUnlockGrulkOutroState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    static constexpr const char* RendererTemplate = "3DGrulkRendererChapterUnlock";
    static constexpr const char* SparkleSound = "ui_grulk_book_sparkle";
    ChapterUnlockGrulkOutroState(IChapterEnvironment& environment, doobering::DooberingService& dooberingService,
                                 const Progress& playerProgress, const metagame::IChaptersService& chaptersService,
                                 di::SignalBus& signalBus)
        : environment_(environment),
          dooberingService_(dooberingService),
          playerProgress_(playerProgress),
          chaptersService_(chaptersService),
          signalBus_(signalBus) {}
    ChapterUnlockGrulkOutroState& Setup(IVillageCanvas& villageCanvasController, IMetagameScreen& metagameCanvasController) {
        village_ = &villageCanvasController;
        screen_ = &metagameCanvasController;
        return *this;
    }

protected:
    void Act() override;

private:
    IChapterEnvironment& environment_;
    doobering::DooberingService& dooberingService_;
    const Progress& playerProgress_;
    const metagame::IChaptersService& chaptersService_;
    di::SignalBus& signalBus_;
    IVillageCanvas* village_ = nullptr;
    IMetagameScreen* screen_ = nullptr;
};

// The chapter bar: starts from the completed chapter when nothing was stored, then switches to the
// new chapter's character and shows itself again.
class ChapterUnlockProgressUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    ChapterUnlockProgressUpdateState(const Progress& playerProgress, const metagame::IChaptersService& chaptersService,
                                     const metagame::IGrulksCollectionService& collection, di::SignalBus& signalBus)
        : playerProgress_(playerProgress), chaptersService_(chaptersService), collection_(collection), signalBus_(signalBus) {}
    ~ChapterUnlockProgressUpdateState() override;
    ChapterUnlockProgressUpdateState& Setup(IChapterProgressView& view);

protected:
    void Act() override;

private:
    const Progress& playerProgress_;
    const metagame::IChaptersService& chaptersService_;
    const metagame::IGrulksCollectionService& collection_;
    di::SignalBus& signalBus_;
    IChapterProgressView* view_ = nullptr;
};

class ChapterUnlockShowUI final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    ChapterUnlockShowUI& Setup(IMetagameScreen& metagameCanvasController, IVillageCanvas& villageCanvasController) {
        screen_ = &metagameCanvasController;
        village_ = &villageCanvasController;
        return *this;
    }

protected:
    void Act() override;

private:
    IMetagameScreen* screen_ = nullptr;
    IVillageCanvas* village_ = nullptr;
};

}  // namespace qb::ui::sequences
