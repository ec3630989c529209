// Sequences: a timeline of member tweens, intervals and callbacks played as one tween.
#include <algorithm>

#include "platform/engine/Time.hpp"
#include "platform/tween/TweenManager.hpp"

namespace tween {
namespace {
constexpr double Epsilon = engine::Time::Epsilon;
}

// Ignores a dead sequence, a stale or foreign member, one that already has a parent, and the
// sequence itself.
void TweenManager::AddToSequence(uint32_t sequenceSlot, double at, Tween member) {
    Core* sequence = Find(sequenceSlot, cores_[sequenceSlot].revision);
    Core* core = member.manager_ == this ? Find(member.index_, member.revision_) : nullptr;
    if (sequence == nullptr || core == nullptr || core->parent >= 0 || member.index_ == sequenceSlot) return;
    // Holds the sequence's core slot, not its index in sequences_. From here on Step skips the
    // member.
    core->parent = static_cast<int>(sequenceSlot);
    // A delay of 0.5 and 3 loops of 2 seconds take 6.5. Infinite loops count as one. The length is
    // read only now, so later changes to the member do not stretch the sequence.
    const double full = core->delay + core->duration * std::max(1, core->loops);
    SequenceData& data = sequences_[sequence->sequence];
    data.items.push_back(SequenceItem{at, member.index_, member.revision_, full, {}});
    // Also set for inserted and joined tweens, so a following Join lines up with whichever tween
    // was added last.
    data.lastAppendAt = at;
    // A short tween placed inside the timeline does not shorten it: with a duration of 3, one
    // second inserted at 1 leaves 3.
    sequence->duration = std::max(sequence->duration, at + full);
}

void TweenManager::GotoSequence(uint32_t index, int loop, double local) {
    Core& core = cores_[index];
    SequenceData& data = sequences_[core.sequence];
    if (loop != core.lastLoop) {
        // Finish the loop that ended, then rewind the members for the next one.
        PlaySequenceSpan(index, data.previous, core.duration);
        if (core.killed) return;
        core.lastLoop = loop;
        // Back before the start, so callbacks, including one at 0, are passed again in the new
        // loop.
        data.previous = -1.0;
        for (const SequenceItem& item : data.items) {
            Core& member = cores_[item.tween];
            // Members that have not started hold no captured value to rewind to; they start when
            // the timeline reaches them.
            if (item.revision == 0 || member.revision != item.revision || !member.started) continue;
            // Allows the member's onComplete to run again in this loop.
            member.completedOnce = false;
            Goto(item.tween, 0.0);
        }
    }
    PlaySequenceSpan(index, data.previous, local);
    if (!core.killed) data.previous = local;
}

// Plays the timeline forward from one position to another: members reached are moved to their
// place, callbacks passed run once.
void TweenManager::PlaySequenceSpan(uint32_t index, double from, double to) {
    Core& core = cores_[index];
    SequenceData& data = sequences_[core.sequence];
    for (size_t i = 0; i < data.items.size() && !core.killed; ++i) {
        const SequenceItem& item = data.items[i];
        if (item.revision == 0) {
            // The span leaves out its start and includes its end, with the same tolerance on both
            // sides. A callback at 1.0 runs in the step from 0.9 to 1.0 and not again in the step
            // from 1.0 to 1.1.
            if (item.callback && from + Epsilon < item.at && item.at <= to + Epsilon && !core.link.Expired()) {
                ++depth_;
                data.items[i].callback();
                --depth_;
            }
            continue;
        }
        const uint32_t memberIndex = item.tween;
        Core& member = cores_[memberIndex];
        if (member.revision != item.revision || member.killed) continue;
        // Converts to the member's own time. For a member at 1 with delay 0.5 and duration 2,
        // timeline position 2 gives 0.5, and position 5 gives 3.5, clamped to 2.
        double position = to - item.at - member.delay;
        // A member not yet reached is left alone, so its start value is read only when its turn
        // comes, after earlier members have moved the target.
        if (position < 0.0 && !member.started) continue;
        const double memberFull = member.duration * std::max(1, member.loops);
        position = std::clamp(position, 0.0, memberFull);
        if (!member.started) {
            member.started = true;
            CaptureStart(member);
        }
        Goto(memberIndex, position);
        RunCallback(memberIndex, &Core::onUpdate);
        // A finished member stays in the timeline and is set to its end on each later step, so the
        // flag keeps onComplete to one run per loop. The member is not killed here; that happens
        // with the sequence.
        if (position + Epsilon >= memberFull && !member.completedOnce && !member.killed) {
            member.completedOnce = true;
            RunCallback(memberIndex, &Core::onComplete);
        }
    }
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr) {
        // Starts at the end of the whole timeline, which may be later than the end of the tween
        // added last.
        manager_->AddToSequence(index_, core->duration, tween);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (manager_ && manager_->Find(index_, revision_)) {
        manager_->AddToSequence(index_, manager_->sequences_[manager_->cores_[index_].sequence].lastAppendAt, tween);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (manager_ && manager_->Find(index_, revision_)) manager_->AddToSequence(index_, std::max(0.0f, atSeconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr) {
        auto& data = manager_->sequences_[core->sequence];
        // An interval adds no item, only length. On a 2-second timeline, a 1-second interval makes
        // the next Append start at 3, while a Join starts at 2, together with the interval.
        data.lastAppendAt = core->duration;
        core->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr) {
        const double shift = std::max(0.0f, seconds);
        auto& data = manager_->sequences_[core->sequence];
        // Items, the Join position and the total length must move together, or the items would
        // lose their places relative to each other. A negative interval shifts nothing.
        for (auto& item : data.items) item.at += shift;
        data.lastAppendAt += shift;
        core->duration += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr) {
        auto& data = manager_->sequences_[core->sequence];
        // Revision 0 marks the item as having no member tween. It takes no time, so a tween
        // appended next starts at the same moment.
        data.items.push_back(TweenManager::SequenceItem{core->duration, 0, 0, 0.0, std::move(callback)});
        data.lastAppendAt = core->duration;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* core = manager_ ? manager_->Find(index_, revision_) : nullptr) {
        const double at = std::max(0.0f, atSeconds);
        manager_->sequences_[core->sequence].items.push_back(
            TweenManager::SequenceItem{at, 0, 0, 0.0, std::move(callback)});
        // Extends the timeline when needed, since playback would otherwise end before reaching the
        // callback. lastAppendAt is left as it was, so a later Join is not affected.
        core->duration = std::max(core->duration, at);
    }
    return *this;
}

}  // namespace tween
