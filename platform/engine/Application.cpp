/*
 * Keeps one process-wide record of the folder paths, the listeners and the pause and quit flags,
 * which the static functions read and change. Paths are worked out when first asked for and kept
 * until a setter replaces them. Pause and quit notifications reach listeners through Raise. Quit
 * only sets a flag to be polled and tells no listener; NotifyQuit tells them and leaves the flag
 * alone.
 */
#include "platform/engine/Application.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

struct State {
    std::optional<std::string> persistentDataPath;
    std::optional<std::string> appFilesPath;
    std::vector<IApplicationListener*> listeners;
    bool paused = false;
    bool quitRequested = false;
};

State& Get() {
    static State state;
    return state;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

// Calls `notify` on every listener still registered, also when listeners change meanwhile.
template <class F>
void Raise(F notify) {
    // The copy keeps the loop valid while a callback adds or removes listeners; one added
    // meanwhile is not called in this round.
    const std::vector<IApplicationListener*> snapshot = Get().listeners;
    for (IApplicationListener* listener : snapshot) {
        const auto& now = Get().listeners;
        // If A's callback removes B, B is still in the copy but not in the list, so its pointer is
        // compared and never dereferenced.
        if (std::find(now.begin(), now.end(), listener) != now.end()) notify(*listener);
    }
}

}  // namespace

std::string Application::DefaultPersistentDataPath() {
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (std::filesystem::path(xdg) / "qb").string();
    return (std::filesystem::path(HomeFolder()) / ".local" / "share" / "qb").string();
}

std::string Application::PersistentDataPath() {
    auto& state = Get();
    if (!state.persistentDataPath) state.persistentDataPath = DefaultPersistentDataPath();
    // Done on each call, so a folder set later or deleted meanwhile is made too. A failure is
    // logged, not thrown, and the path is returned anyway.
    std::error_code ec;
    std::filesystem::create_directories(*state.persistentDataPath, ec);
    if (ec) Log::Error("[Application] cannot create the data folder " + *state.persistentDataPath + ": " + ec.message());
    return *state.persistentDataPath;
}

void Application::SetPersistentDataPath(const std::string& folder) { Get().persistentDataPath = folder; }

std::string Application::AppFilesPath() {
    auto& state = Get();
    if (!state.appFilesPath) {
        std::error_code ec;
        // The link names the running executable, so /opt/game/run gives /opt/game/appfiles from
        // any working directory; that directory is used only when the link cannot be read.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        state.appFilesPath = ((ec ? std::filesystem::current_path() : exe.parent_path()) / "appfiles").string();
    }
    return *state.appFilesPath;
}

void Application::SetAppFilesPath(const std::string& folder) { Get().appFilesPath = folder; }

void Application::AddListener(IApplicationListener* listener) {
    auto& listeners = Get().listeners;
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Application::RemoveListener(IApplicationListener* listener) {
    auto& listeners = Get().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Application::NotifyPause(bool paused) {
    // Set first, so a listener that asks IsPaused in its callback gets the new value.
    Get().paused = paused;
    Raise([paused](IApplicationListener& l) { l.OnApplicationPause(paused); });
}

void Application::NotifyQuit() {
    Raise([](IApplicationListener& l) { l.OnApplicationQuit(); });
}

bool Application::IsPaused() { return Get().paused; }
void Application::Quit() { Get().quitRequested = true; }
bool Application::QuitRequested() { return Get().quitRequested; }
void Application::ClearQuitRequest() { Get().quitRequested = false; }

}  // namespace engine
