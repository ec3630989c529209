/*
 * Keeps entries by full class name, with a second map from type to name and a third from asset
 * name to type. Registration goes through Add, which fills the first two together, so a lookup by
 * type or asset ends in the name map. AttachCreator extends an entry or makes a name-only one, and
 * RegisterAssetName needs the class to be registered already. Failed registrations are logged and
 * return false, while lookups here return null or nothing silently.
 */
#include "foundation/registry/ClassRegistry.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::registry {

// Returns a view into the caller's text, so that text must outlive the result. For " A.B , C" the
// cut at the comma leaves " A.B ", the first and last kept positions are 1 and 3, and the length 3
// gives "A.B".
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
    // A name with a comma or outer white space could never be found, since Find reduces its input
    // with ClassPart before looking it up.
    if (fullName.empty() || fullName != ClassPart(fullName)) {
        engine::Log::Error("Class registry: \"" + fullName + "\" is not a full class name");
        return false;
    }
    // Both maps are checked before either is changed, which keeps names and types one to one.
    if (byName_.count(fullName) != 0 || nameByType_.count(type) != 0) {
        engine::Log::Error("Class registry: \"" + fullName + "\" is already registered");
        return false;
    }
    nameByType_.emplace(type, fullName);
    // The key is a separate copy because fullName is moved into the entry within the same call.
    std::string key = fullName;
    // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole name becomes the short
    // name.
    std::string shortName = fullName.substr(fullName.rfind('.') + 1);
    byName_.emplace(std::move(key),
                    Entry{std::move(fullName), std::move(shortName), type, root, std::move(binding), {}, {}});
    return true;
}

const ClassRegistry::Contract* ClassRegistry::Entry::ContractOf(TypeId type) const {
    for (const auto& contract : Contracts) {
        if (contract.Type == type) return &contract;
    }
    return nullptr;
}

bool ClassRegistry::AttachCreator(std::string fullName, TypeId type, Creator creator, std::vector<Contract> contracts) {
    // An unregistered type gets a name-only entry, with itself as root and no binding. The name is
    // checked first so that the error can say it belongs to another class.
    if (Find(type) == nullptr) {
        const auto named = byName_.find(fullName);
        if (named != byName_.end()) {
            engine::Log::Error("Class registry: \"" + fullName + "\" is already registered for another class");
            return false;
        }
        if (!Add(fullName, type, type, nullptr)) return false;
    }
    auto& entry = byName_.at(nameByType_.at(type));
    // Reached with a different name when the type was registered earlier under another one; a
    // class keeps a single name.
    if (entry.FullName != fullName) {
        engine::Log::Error("Class registry: \"" + fullName + "\" names a class registered as \"" + entry.FullName + "\"");
        return false;
    }
    if (entry.CreateInjected) {
        engine::Log::Error("Class registry: \"" + fullName + "\" already has a creator");
        return false;
    }
    // Changed only after every check has passed, so a refused call leaves an existing entry as it
    // was.
    entry.CreateInjected = std::move(creator);
    entry.Contracts = std::move(contracts);
    return true;
}

bool ClassRegistry::RegisterAssetName(std::string assetName, TypeId type) {
    if (Find(type) == nullptr) {
        engine::Log::Error("Class registry: asset \"" + assetName + "\" names an unregistered class " + type.name());
        return false;
    }
    // The emptiness test comes first, so an empty name is never inserted. emplace keeps the
    // existing class when the name is taken.
    if (assetName.empty() || !assetClassByName_.emplace(assetName, type).second) {
        engine::Log::Error("Class registry: asset name \"" + assetName + "\" is empty or already given");
        return false;
    }
    return true;
}

const ClassRegistry::Entry* ClassRegistry::FindAsset(std::string_view assetName) const {
    const auto it = assetClassByName_.find(std::string(assetName));
    return it == assetClassByName_.end() ? nullptr : Find(it->second);
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view nameAsWritten) const {
    const std::string_view name = ClassPart(nameAsWritten);
    if (name.empty()) {
        return nullptr;
    }
    const auto it = byName_.find(std::string(name));
    // The pointer refers to the map's own element, which stays in place when later registrations
    // cause a rehash.
    return it == byName_.end() ? nullptr : &it->second;
}

const ClassRegistry::Entry* ClassRegistry::Find(TypeId type) const {
    const auto it = nameByType_.find(type);
    // The second lookup goes through ClassPart again, which returns stored names unchanged because
    // Add accepts no others.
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

std::vector<std::optional<TypeId>> ClassRegistry::ResolveAll(const std::vector<std::string>& namesAsWritten) const {
    std::vector<std::optional<TypeId>> types;
    types.reserve(namesAsWritten.size());
    for (const auto& name : namesAsWritten) types.push_back(Resolve(name));
    return types;
}

std::vector<std::string> ClassRegistry::NamesOf(const std::vector<TypeId>& types) const {
    std::vector<std::string> names;
    names.reserve(types.size());
    for (const auto& type : types) {
        const std::string* name = NameOf(type);
        // The empty text holds the place, so the result stays index for index with types.
        names.push_back(name ? *name : std::string());
    }
    return names;
}

ClassRegistry& ClassRegistry::Shared() {
    // Constructed on the first call and shared by all later ones.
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
