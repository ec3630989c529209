/*
 * Plays one shot's collected reports through a chain of steps. ExecuteStep offers the reports to
 * steps in order until one accepts, then hands it a callback; that callback reaches
 * OnStepCompleted, which moves on or ends in StepFinished. Steps may complete inside their own
 * Start, so these calls can nest and the group's state must be settled before each call out.
 * Reports have to be added after the spawn, which clears them, and before Start.
 */
#include "presentation/animation/RackAnimationGroup.hpp"

#include <sstream>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace {

// " (time: {0}, frame: {1})" of the playback log lines.
std::string TimeAndFrame() {
    std::ostringstream text;
    text << "(time: " << engine::Time::GameTime() << ", frame: " << engine::Time::FrameCount() << ")";
    return text.str();
}

}  // namespace

void RackAnimationGroup::Setup(std::vector<std::unique_ptr<IRackAnimationStep>> steps,
                               const lib::registry::ClassRegistry* registry) {
    steps_ = std::move(steps);
    registry_ = registry;
    // The slots hold this group's address and are rebuilt whole with the steps, one per index.
    // Callbacks keep pointers into this vector, so it must not change during playback.
    stepSlots_.clear();
    for (std::size_t i = 0; i < steps_.size(); ++i) stepSlots_.push_back(StepSlot{this, i});
}

void RackAnimationGroup::TraceStep(std::size_t index, std::string_view event) const {
    if (!::kq::qb::presentation::ViewTrace::Recording()) return;
    ::kq::qb::presentation::ViewTrace::RecordStep(NameOf(lib::registry::TypeIdOfObject(*steps_[index])), event);
}

void RackAnimationGroup::AddResolutionData(lib::registry::TypeId resolver,
                                           const lib::rack::systems::ResolvedEntities& entities) {
    resolvedSystems_.Add(resolver, entities);
}

std::string RackAnimationGroup::NameOf(lib::registry::TypeId type) const {
    if (registry_ != nullptr) {
        if (const auto* entry = registry_->Find(type)) return entry->ShortName;
    }
    return type.name();
}

void RackAnimationGroup::Start(std::function<void()> onComplete) {
    currentStep_ = 0;
    playing_ = true;
    ::kq::qb::presentation::ViewTrace::RecordStep("group", "start");
    if (loggingEnabled_) {
        std::string entry = "--- Animation group started " + TimeAndFrame() + " ---";
        for (const auto& report : resolvedSystems_) {
            entry += "\n" + NameOf(report.Type) + ": " + std::to_string(report.Entities.size());
        }
        engine::Log::Info(entry);
    }
    // Stored before any step runs, because steps that all complete at once would reach
    // StepFinished within this call.
    onComplete_ = std::move(onComplete);
    if (steps_.empty()) {
        // Nothing configured to play: the group is done.
        currentStep_ = 0;
        StepFinished();
        return;
    }
    ExecuteStep();
}

void RackAnimationGroup::ExecuteStep() {
    // Declined steps are skipped in a loop, so a long run of them does not nest calls.
    while (currentStep_ < steps_.size()) {
        IRackAnimationStep& step = *steps_[currentStep_];
        if (step.Init(resolvedSystems_)) {
            if (loggingEnabled_) {
                engine::Log::Info("Rack animation step " + NameOf(lib::registry::TypeIdOfObject(step)) + " started " +
                                  TimeAndFrame());
            }
            TraceStep(currentStep_, "start");
            const StepSlot* slot = &stepSlots_[currentStep_];
            // The step may finish here and now, running the rest of the chain and the group's
            // completion, so nothing of the group is read after this call.
            step.Start([slot] { slot->group->OnStepCompleted(slot->index); });
            return;
        }
        ++currentStep_;
    }
    StepFinished();
}

// If step 2 reports twice, the first call moves currentStep_ to 3 or beyond, and the second, still
// carrying 2, no longer matches.
void RackAnimationGroup::OnStepCompleted(std::size_t startedAt) {
    // A step reports its end once; a stray second call must not skip the next step.
    if (!playing_ || currentStep_ != startedAt) return;
    TraceStep(startedAt, "finish");
    ++currentStep_;
    if (currentStep_ < steps_.size()) {
        ExecuteStep();
    } else {
        StepFinished();
    }
}

void RackAnimationGroup::StepFinished() {
    if (loggingEnabled_) engine::Log::Info("--- Animation group finished " + TimeAndFrame() + " ---");
    ::kq::qb::presentation::ViewTrace::RecordStep("group", "finish");
    // Cleared before the completion runs, so that code sees the group as idle and may start it
    // again.
    playing_ = false;
    // The completion may return this group to its pool: nothing of the group is touched after it.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

// Does nothing for a group that came from no pool or has already gone back, as OnDespawned clears
// the pointer.
void RackAnimationGroup::Dispose() {
    if (pool_ != nullptr) pool_->Despawn(*this);
}

void RackAnimationGroup::OnSpawned(Pool& pool) {
    resolvedSystems_.Clear();
    pool_ = &pool;
}

void RackAnimationGroup::OnDespawned() { pool_ = nullptr; }

}  // namespace kq::qb::bubbleshooter::animation
