/*
 * Hands out property ids from a table that lives for the whole run. An id is the name's index in
 * names, while ids maps the name back, so both must grow together.
 */
#include "platform/render/Shader.hpp"

#include <map>
#include <vector>

namespace render {
namespace {

struct PropertyTable {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names{""};  // index 0 is no property
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& table = Table();
    if (const auto it = table.ids.find(name); it != table.ids.end()) return it->second;
    // The size before the append is the new index; slot 0 is already taken, so the first name gets
    // 1.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    const PropertyTable& table = Table();
    // Rejects 0, negative ids and ids not yet given out.
    if (id <= 0 || id >= static_cast<int>(table.names.size())) return {};
    return table.names[static_cast<size_t>(id)];
}

}  // namespace render
