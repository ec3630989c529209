/*
 * Collects links given as object paths and fills them in later. Reading only queues a path with a
 * callback that writes to the target; Resolve then walks the queued paths with FindByPath and runs
 * the callbacks on what it finds. The callbacks hold references, so a target must stay at its
 * address until Resolve has run.
 */
#include "presentation/art/TemplateReferences.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"

namespace kq::art {

// Takes one step per turn: "Arm/Hand" gives "Arm" with "Hand" left over, then "Hand" with nothing
// left. Empty steps are skipped, so "Arm//Hand" leads to the same place, and an empty path gives
// the start object.
engine::Transform* FindByPath(engine::Transform& from, std::string_view path) {
    engine::Transform* at = &from;
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty() || step == ".") continue;
        at = step == ".." ? at->Parent() : at->Find(step);
    }
    return at;
}

void TemplateReferences::Push(std::string field, std::string path, Apply apply) {
    pending_.push_back({std::move(field), std::move(path), std::move(apply)});
}

void TemplateReferences::Add(std::string field, std::string path, engine::ObjectRef<engine::Transform>& target) {
    Push(std::move(field), std::move(path), [&target](engine::Transform& found) {
        target = engine::ObjectRef<engine::Transform>(found);
        return true;
    });
}

std::optional<std::string> TemplateReferences::PathOf(const nlohmann::json& fields, const char* field) {
    const auto it = fields.find(field);
    if (it == fields.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

void TemplateReferences::Read(const nlohmann::json& fields, const char* field,
                              engine::ObjectRef<engine::Transform>& target) {
    if (auto path = PathOf(fields, field)) Add(field, std::move(*path), target);
}

void TemplateReferences::ReadList(const nlohmann::json& fields, const char* field,
                                  std::vector<engine::ObjectRef<engine::Transform>>& list) {
    const auto it = fields.find(field);
    if (it == fields.end() || it->is_null()) return;
    const auto paths = it->get<std::vector<std::string>>();
    // Sized before the loop because Add keeps a reference to list[i]; growing the vector
    // afterwards could move the entries.
    list.assign(paths.size(), {});
    for (size_t i = 0; i < paths.size(); ++i) {
        Add(std::string(field) + "[" + std::to_string(i) + "]", paths[i], list[i]);
    }
}

void TemplateReferences::Resolve(engine::Transform& from) {
    // Swapped out first, so a path queued while a callback runs waits for the next Resolve.
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (Pending& p : pending) {
        engine::Transform* found = FindByPath(from, p.path);
        if (found == nullptr || !p.apply(*found)) {
            engine::Log::Error("\"" + from.GetGameObject().Name() + "\": " + p.field + " \"" + p.path +
                               "\" names no object with what it needs");
        }
    }
}

}  // namespace kq::art
