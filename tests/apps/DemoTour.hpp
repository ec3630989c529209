#pragma once
// Runs an interface demo headless over a scripted tour on a 1080x1920 device, into a fresh folder
// under the build tree (shots/ and trace.jsonl), and answers the demo's exit code.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apps/demo/ui/UiGallery.hpp"
#include "platform/engine/Device.hpp"

namespace testsupport {

template <class Run>
int RunDemoTour(Run run, const std::filesystem::path& out, const std::string& tour, std::vector<double> at,
                int frames) {
    std::filesystem::remove_all(out);
    engine::DeviceFacts facts;
    facts.ScreenWidth = 1080;
    facts.ScreenHeight = 1920;
    engine::Device::SetFacts(facts);
    kq::apps::UiGalleryOptions options;
    options.view.headless = true;
    options.view.screenshotsDir = (out / "shots").string();
    options.view.screenshotAt = std::move(at);
    options.view.inputFile = std::string(QB_SOURCE_DIR) + "/apps/demo/ui/" + tour;
    options.frames = frames;
    options.tracePath = (out / "trace.jsonl").string();
    const int code = run(options);
    engine::Device::ResetFacts();
    return code;
}

}  // namespace testsupport
