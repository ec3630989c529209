#pragma once
// The game as `./play` starts it: the project context, then the bootstrap scene, whose start-up
// runs the eight steps and loads the first game scene.
#include <optional>
#include <string>
#include <vector>

namespace kq::apps {
class GameView;
}

struct GameStartOptions {
    // Frames to keep running once the first game scene has loaded.
    int framesAfterStart = 0;
    // The backend to use ("https://…", or "http://" on loopback); empty: the game starts its own
    // (qb_services over backend.sqlite in the data folder) as a child and stops it at the end.
    std::string backend;
    // The qb_services executable of the game's own backend; empty for the one beside the game.
    std::string servicesProgram;
    // With the game's own backend: the main-sequence level its accounts are set to before it
    // serves (a developer shortcut; none keeps the stored progress).
    std::optional<int> playerLevel;
    // When above 0: the simulated player plays this many levels from the first game scene on,
    // each backend answer printed, and the run ends (instead of running framesAfterStart frames).
    int autoplayLevels = 0;
    // The simulated player's first seed (the next levels take the following ones).
    int autoplaySeed = 1;
    // Press the restart popup once after the first game scene has loaded.
    bool restartOnce = false;
    // Frames each stand-in start-up member takes before it succeeds.
    int standInFrames = 2;
    // The persistent data folder; empty for the default one.
    std::string dataDir;
    // The object store to fetch the bundle list and bundles from; empty for the embedded one.
    std::string objectStore;
    // With the game's own backend: the title data file its login hands out; empty for none.
    std::string titleData;
    // With the game's own backend: the content folder it reads its rules, catalogue and stores
    // from; empty for the built-in one.
    std::string backendContent;
    // When given: after the start-up, buy this catalogue item (a store product through the store,
    // anything else for coins), print what changed, and end the run (instead of framesAfterStart).
    std::string buyItem;
    // Tutorial steps switched off for this run (as title data may switch them off). Empty: none,
    // except that a run without the window's player has the first start's two popups off.
    std::vector<std::string> disabledTutorialSteps;
    // The level tutorial (its locks, lessons and first-level flow) rewrites every level of the run
    // unless switched off here; the simulated player's levels play without it.
    bool levelTutorial = true;
    // The metagame tutorial (the main screen's locks below the events' unlock level, its dialogs and
    // the Village panel's guided steps) runs unless switched off here.
    bool metagameTutorial = true;
    // The view trace's file (JSON lines of the presentation's signals); empty for no trace.
    std::string traceFile;
    // What the run shows and saves; null: nothing. With a window the run keeps going after the
    // start until the window is closed (or framesAfterStart frames, when given).
    kq::apps::GameView* view = nullptr;
};

// Returns 0 once the first game scene has loaded (after a restart when asked for one) and the
// frames after it have run (or the window was closed), 1 when the start-up stopped or did not
// finish.
int RunGameStart(const GameStartOptions& options);
