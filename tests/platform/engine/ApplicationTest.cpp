// The application's folders and notifications, and the device facts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Device.hpp"

namespace {

// Holds one environment variable for a scope and puts back its earlier state on exit. The optional
// keeps "was not set" apart from "was set to an empty string", so the destructor either unsets the
// variable or writes the old text back.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the same variable.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Application, DefaultDataFolderFollowsXdg) {
    // Both guards are built before the first setenv, so they hold the values from before the test
    // and restore them even though the loop rewrites XDG_DATA_HOME for each case.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", "/home/player", 1);
    struct Case { const char* xdg; const char* expected; };
    const Case cases[] = {
        {"/srv/data", "/srv/data/qb"},
        {nullptr, "/home/player/.local/share/qb"},
        {"", "/home/player/.local/share/qb"},
        {"relative/dir", "/home/player/.local/share/qb"},  // XDG ignores relative paths
    };
    for (const auto& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        // An unset, empty or relative XDG_DATA_HOME falls back to the folder under HOME; the
        // printed label replaces a null pointer, which must not be streamed.
        EXPECT_EQ(engine::Application::DefaultPersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// Writes each notification to a log shared by several recorders, so one vector shows the order
// across listeners. The log is held by reference and must outlive the recorder.
class Recorder : public engine::IApplicationListener {
public:
    explicit Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnApplicationPause(bool paused) override {
        log_.push_back(name_ + (paused ? ":pause" : ":resume"));
        // Runs after this recorder's own entry is written, while the application is still going
        // through its listeners.
        if (removeOther) engine::Application::RemoveListener(removeOther);
    }
    void OnApplicationQuit() override { log_.push_back(name_ + ":quit"); }
    engine::IApplicationListener* removeOther = nullptr;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(Application, NotificationsReachListenersInOrderAndRemovalTakesEffectAtOnce) {
    std::vector<std::string> log;
    Recorder a(log, "a"), b(log, "b");
    engine::Application::AddListener(&a);
    engine::Application::AddListener(&b);
    engine::Application::AddListener(&a);  // added once only
    engine::Application::NotifyPause(true);
    EXPECT_TRUE(engine::Application::IsPaused());
    a.removeOther = &b;  // b is removed during the next raise and must not be called
    engine::Application::NotifyPause(false);
    engine::Application::NotifyQuit();
    engine::Application::RemoveListener(&a);
    engine::Application::NotifyQuit();
    // The double registration of a gives one "a:pause". There is no "b:resume" because a removed b
    // before its turn, and the second quit reaches nobody. Both listeners are off the static list
    // before they go out of scope.
    EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "a:quit"}));
    EXPECT_FALSE(engine::Application::IsPaused());
}

TEST(Device, DetectedFactsAndInjection) {
    // The facts are static state, so the test first drops any that were injected earlier.
    engine::Device::ResetFacts();
    const auto& detected = engine::Device::Facts();
    EXPECT_GT(detected.SystemMemorySize, 0);
    EXPECT_EQ(detected.ScreenWidth, 1080);
    EXPECT_EQ(detected.ScreenHeight, 1920);
    EXPECT_FALSE(detected.OperatingSystemVersion.empty());
    engine::DeviceFacts fake;
    fake.GraphicsDeviceName = "Fake GPU";
    fake.ScreenWidth = 720;
    engine::Device::SetFacts(fake);
    EXPECT_EQ(engine::Device::Facts().GraphicsDeviceName, "Fake GPU");
    EXPECT_EQ(engine::Device::Facts().ScreenWidth, 720);
    engine::Device::ResetFacts();
    EXPECT_EQ(engine::Device::Facts().GraphicsDeviceName, "Headless");

    engine::Device::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::Device::InternetReachability(), engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Clears the injected reachability so that it does not carry over into later tests.
    engine::Device::SetReachability(std::nullopt);
}

}  // namespace
