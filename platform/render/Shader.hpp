#pragma once
// Shader property ids: each property name is interned once per run and given a small id that
// material updates pass instead of the name. 0 is never an id, so callers can use it as
// "not looked up yet".
#include <string>
#include <string_view>

namespace render {

class Shader {
public:
    // The id of the name; the same name gives the same id for the whole run.
    static int PropertyToID(std::string_view name);
    // The name of an id, or empty for one that was never handed out.
    static std::string PropertyName(int id);
};

}  // namespace render
