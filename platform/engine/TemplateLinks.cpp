/*
 * Turns reference fields and wired events of a component's JSON into object pointers and callable
 * closures. Paths and the method table both come from the TemplateRefs passed in, and malformed
 * input is reported through it rather than thrown. References are resolved at once, while a wired
 * call is checked now and run later, so its closure must carry all it needs.
 */
#include "platform/engine/TemplateLinks.hpp"

#include "platform/engine/Log.hpp"

namespace engine {

GameObject* ReadRefObject(const nlohmann::json& fields, const char* key, const TemplateRefs& refs) {
    const auto it = fields.find(key);
    // A missing or null field means "no reference" and is silent; only a value of the wrong shape
    // is an error.
    if (it == fields.end() || it->is_null()) return nullptr;
    if (!it->is_object() || !it->contains("ref") || !(*it)["ref"].is_string()) {
        refs.Error(std::string(key) + " is not a reference {\"ref\": path}");
        return nullptr;
    }
    const std::string path = (*it)["ref"].get<std::string>();
    GameObject* object = refs.Find(path);
    if (object == nullptr) refs.Error(std::string(key) + " refers to \"" + path + "\", which is not in the template");
    return object;
}

std::vector<std::function<void()>> ReadWiredCalls(const nlohmann::json& fields, const char* key, const TemplateRefs& refs) {
    std::vector<std::function<void()>> calls;
    const auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return calls;
    if (!it->is_array()) {
        refs.Error(std::string(key) + " is not a list of calls");
        return calls;
    }
    // Bad entries are dropped one by one: if the second of three is malformed, the error names it
    // as key[1] and the other two are still wired, in order.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& call = (*it)[i];
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!call.is_object() || !call.contains("method") || !call["method"].is_string() || !call.contains("ref") ||
            !call["ref"].is_string()) {
            refs.Error(at + " needs a ref (a path) and a method");
            continue;
        }
        const std::string path = call["ref"].get<std::string>();
        GameObject* target = refs.Find(path);
        if (target == nullptr) {
            refs.Error(at + " refers to \"" + path + "\", which is not in the template");
            continue;
        }
        const std::string method = call["method"].get<std::string>();
        const ComponentMethods* methods = refs.Methods();
        // Checked at read time so that a bad name shows up when the template is built, not when
        // the event fires. With no method table, every call is refused.
        if (methods == nullptr || !methods->HasMethod(method)) {
            refs.Error(at + " calls \"" + method + "\", which no class registers; the call is refused");
            continue;
        }
        nlohmann::json args = call.contains("args") ? call["args"] : nlohmann::json();
        // The target is captured as a handle, not a pointer, because it may be destroyed before
        // the event fires; the call then does nothing. The method table is captured as a plain
        // pointer and must outlive the returned calls.
        calls.push_back([methods, method, args = std::move(args), target = target->Ref(), name = target->Name()]() {
            GameObject* object = target.Get();
            if (object == nullptr) return;
            // Passing the earlier check only means that some class registers the method; zero here
            // means this object had no such component when the call ran.
            if (methods->InvokeOnObject(*object, method, args) == 0) {
                Log::Error("A wired call of \"" + method + "\" found no component of a class that registers it on \"" + name + "\"");
            }
        });
    }
    return calls;
}

}  // namespace engine
