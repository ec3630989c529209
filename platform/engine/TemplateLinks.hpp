#pragma once
// Reading a template's references once its tree is built. A reference field is
//   "content": {"ref": "Frame/Viewport/Content"}
// (a path of names below the template's root; "" or "." is the root) and becomes that object's
// component of the field's class. A wired event is a list of calls
//   "onClick": [{"ref": "Frame", "method": "Close", "args": {"animated": true}}]
// each going, when the event fires, to the components of the object at the path whose class
// registers the method in the closed method table. A path that names nothing, an object without
// a component of the class, and a method no class registers are errors naming the template; the
// field is then left as it was (a refused call is not wired).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace engine {

// The object a {"ref": path} field names, or null (logged when the field is there but names nothing).
GameObject* ReadRefObject(const nlohmann::json& fields, const char* key, const TemplateRefs& refs);

template <class T>
T* ReadRef(const nlohmann::json& fields, const char* key, const TemplateRefs& refs) {
    GameObject* object = ReadRefObject(fields, key, refs);
    if (object == nullptr) return nullptr;
    T* component = object->GetComponent<T>();
    if (component == nullptr) refs.Error(std::string(key) + " names \"" + object->Name() + "\", which has no component of the field's class");
    return component;
}

// The calls of a wired event field, ready to run (each checks its target is still alive).
std::vector<std::function<void()>> ReadWiredCalls(const nlohmann::json& fields, const char* key, const TemplateRefs& refs);

}  // namespace engine
