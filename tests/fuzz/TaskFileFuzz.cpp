// A level runner task: its jobs and inline levels through the record layer and the level check.
#include <cstddef>
#include <cstdint>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/levelfile/LevelValidation.hpp"
#include "level/autoplay/AutoplayTask.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto task = kq::qb::bubbleshooter::autoplay::AutoplayTask::FromJson(fuzz::Text(data, size));
    if (!task) return 0;
    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    configuration.maxColumns = 11;
    configuration.maxAdditionalRows = 5;
    // The limits are taken from the configuration, so both sizes have to be set before this line.
    const auto limits = kq::qb::level::LevelLimits::From(configuration);
    for (const auto& job : task->Jobs) {
        // A job may name a level the task cannot supply; the pointer is then null and the job is
        // skipped. The check's verdict is ignored, as a refused level is an ordinary outcome here.
        if (const kq::qb::level::LevelModel* level = task->GetLevelModel(job.LevelId)) {
            (void)kq::qb::level::ValidateLevelModel(*level, limits);
        }
    }
    return 0;
}
