/*
 * Keeps the one current store in a function-local static that start-up or a test fills through
 * Use; the first access with none installed creates an in-memory store, which then stays current.
 */
#include "platform/prefs/PlayerPrefs.hpp"

#include <filesystem>

#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"

namespace prefs {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

}  // namespace

void PlayerPrefs::OpenInPersistentDataFolder() {
    const auto path = std::filesystem::path(engine::Application::PersistentDataPath()) / FileName;
    Use(PrefsStore::OpenFile(path.string()));
}

// The old store is destroyed here, so a reference taken earlier from Store() dangles.
void PlayerPrefs::Use(std::unique_ptr<PrefsStore> store) { Current() = std::move(store); }

PrefsStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) {
        engine::Log::Warning("[PlayerPrefs] no preferences store was opened; using one in memory");
        store = PrefsStore::OpenInMemory();
    }
    return *store;
}

}  // namespace prefs
