#include "foundation/registry/ClassRegistry.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::registry {

std::string_view ClassRegistry::ClassPart(std::string_view nameAsWritten) {
    std::string_view name = nameAsWritten.substr(0, nameAsWritten.find(','));
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = name.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(kSpace) - first + 1);
}

bool ClassRegistry::Add(std::string fullName, TypeId type, TypeId root, std::shared_ptr<const void> binding) {
    if (fullName.empty() || fullName != ClassPart(fullName)) {
        engine::Log::Error("Class registry: \"" + fullName + "\" is not a full class name");
        return false;
    }
    if (byName_.count(fullName) != 0 || nameByType_.count(type) != 0) {
        engine::Log::Error("Class registry: \"" + fullName + "\" is already registered");
        return false;
    }
    nameByType_.emplace(type, fullName);
    std::string key = fullName;
    byName_.emplace(std::move(key), Entry{std::move(fullName), type, root, std::move(binding)});
    return true;
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view nameAsWritten) const {
    const std::string_view name = ClassPart(nameAsWritten);
    if (name.empty()) {
        return nullptr;
    }
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

const ClassRegistry::Entry* ClassRegistry::Find(TypeId type) const {
    const auto it = nameByType_.find(type);
    return it == nameByType_.end() ? nullptr : Find(it->second);
}

std::optional<TypeId> ClassRegistry::Resolve(std::string_view nameAsWritten) const {
    const Entry* entry = Find(nameAsWritten);
    return entry ? std::optional<TypeId>(entry->Type) : std::nullopt;
}

const std::string* ClassRegistry::NameOf(TypeId type) const {
    const auto it = nameByType_.find(type);
    return it == nameByType_.end() ? nullptr : &it->second;
}

ClassRegistry& ClassRegistry::Shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::LogUnknown(std::string_view name) {
    engine::Log::Error("Class registry: no class is registered as \"" + std::string(name) + "\"");
}

void ClassRegistry::LogNotBound(const std::string& name) {
    engine::Log::Error("Class registry: class \"" + name + "\" cannot be created as the requested kind");
}

}  // namespace kq::lib::registry
