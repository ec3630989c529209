#pragma once
// The application as the game sees it: its folders and its pause, resume and quit
// notifications. The window raises the notifications later; tests and the demo raise them now.
#include <string>

namespace engine {

// Receives the application's notifications, in the order listeners were added.
class IApplicationListener {
public:
    virtual ~IApplicationListener() = default;
    // Paused: the app went to the background; resumed (false): it came back.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
};

class Application {
public:
    // The folder for files that must outlive the run (prefs, clock state, caches); created
    // when first asked. Default: $XDG_DATA_HOME/qb, else ~/.local/share/qb.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& folder);
    // The default folder from the environment, ignoring any override.
    static std::string DefaultPersistentDataPath();

    // The read-only folder the build fills beside the executable (embedded bundles and data).
    static std::string AppFilesPath();
    static void SetAppFilesPath(const std::string& folder);

    // Listeners are not owned; a listener removes itself before it is destroyed.
    static void AddListener(IApplicationListener* listener);
    static void RemoveListener(IApplicationListener* listener);
    // Raises the pause (true) or resume (false) notification to every listener.
    static void NotifyPause(bool paused);
    static void NotifyQuit();
    static bool IsPaused();
    // The game asks to end (a quit button); the executable's frame loop stops at the frame's end.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
};

}  // namespace engine
