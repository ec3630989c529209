#pragma once
// The closed registry of the game's own classes that data may name.
//
// Data (level files, configuration assets, rule lists) names classes by their full dotted name, for
// example "KQ.Lib.Rack.Components.BubbleColorComponent", possibly followed by ", AssemblyName". Only
// names registered here resolve: the text after the first comma is ignored, the rest must match a
// registered name exactly, and anything else resolves to nothing and is never instantiated.
//
// Each entry carries the class's exact type identity and, optionally, a binding to a root interface
// (components, configurations, rules ...): a factory of default instances and a JSON binder that reads
// fields onto an instance and writes them back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <vector>

#include "foundation/serialization/JsonCodec.hpp"

namespace di {
class Container;
}

namespace kq::lib::registry {

using Json = serialization::Json;

// Identity of an exact class: a subclass has a different identity.
using TypeId = std::type_index;

template <class T>
TypeId TypeIdOf() {
    return TypeId(typeid(T));
}

// The exact (most derived) class of a polymorphic object.
template <class T>
TypeId TypeIdOfObject(const T& object) {
    return TypeId(typeid(object));
}

class ClassRegistry;

// How the registry makes and fills instances of one class, seen through its root interface Root.
template <class Root>
struct ClassBinding {
    // A new default instance.
    std::function<std::shared_ptr<Root>()> Create;
    // Reads the fields present in data onto instance; on failure returns false and sets error.
    std::function<bool(const Json& data, Root& instance, const ClassRegistry& registry,
                       std::string& error)>
        Read;
    // Writes the instance's data fields into data (an object).
    std::function<void(const Root& instance, Json& data, const ClassRegistry& registry)> Write;
};

class ClassRegistry {
public:
    // Casts a pointer to the registered class into one of its contracts.
    using ContractCast = void* (*)(void*);
    struct Contract {
        TypeId Type;
        ContractCast Cast;
    };
    // Makes a new object of the registered class with injection from a container; the caller owns it
    // and must cast it to a contract before deleting it through that contract.
    using Creator = std::function<void*(di::Container&)>;

    struct Entry {
        std::string FullName;
        std::string ShortName;  // the part after the last dot
        TypeId Type;
        TypeId Root;
        std::shared_ptr<const void> Binding;  // ClassBinding<Root>, or null for a name-only entry
        // Set by RegisterInjectable (RegisterInjectable.hpp): the class made through a container and
        // the contracts (its own class first) an object made so may be handed out as.
        Creator CreateInjected;
        std::vector<Contract> Contracts;

        const Contract* ContractOf(TypeId type) const;
    };

    // Registers class T under fullName with a binding seen as Root. A name or class registered twice
    // is a programming error: it is logged and the first registration stays.
    template <class T, class Root>
    bool Register(std::string fullName, ClassBinding<Root> binding) {
        static_assert(std::is_base_of_v<Root, T>, "a class is registered under one of its bases");
        return Add(std::move(fullName), TypeIdOf<T>(), TypeIdOf<Root>(),
                   std::make_shared<const ClassBinding<Root>>(std::move(binding)));
    }

    // Registers class T under fullName for name resolution only (no factory, no binder).
    template <class T>
    bool RegisterName(std::string fullName) {
        return Add(std::move(fullName), TypeIdOf<T>(), TypeIdOf<T>(), nullptr);
    }

    // The entry named by text as written in data, or null when it names no registered class.
    const Entry* Find(std::string_view nameAsWritten) const;
    // The entry of an exact class, or null.
    const Entry* Find(TypeId type) const;
    // The class named by text as written in data, or nothing.
    std::optional<TypeId> Resolve(std::string_view nameAsWritten) const;
    // The full name of a registered class, or null.
    const std::string* NameOf(TypeId type) const;
    // Each name resolved in order; a name of no registered class gives nothing at its place.
    std::vector<std::optional<TypeId>> ResolveAll(const std::vector<std::string>& namesAsWritten) const;
    // The full name of each class in order; an unregistered class gives an empty text at its place.
    std::vector<std::string> NamesOf(const std::vector<TypeId>& types) const;

    // A new default instance of the named class as Root; null (with a logged error) when the name is
    // unknown or the class is not bound to Root.
    template <class Root>
    std::shared_ptr<Root> Create(std::string_view nameAsWritten) const {
        const ClassBinding<Root>* binding = BindingOf<Root>(Find(nameAsWritten), nameAsWritten);
        return binding && binding->Create ? binding->Create() : nullptr;
    }

    // Reads data onto instance through the binder of the instance's exact class. Never throws: a
    // failure gives false and a message in error.
    template <class Root>
    bool Read(const Json& data, Root& instance, std::string& error) const {
        const ClassBinding<Root>* binding = BindingOf<Root>(Find(TypeIdOfObject(instance)), {});
        if (binding == nullptr || !binding->Read) {
            error = "class " + std::string(TypeIdOfObject(instance).name()) + " has no data binder";
            return false;
        }
        try {
            return binding->Read(data, instance, *this, error);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    // The instance's data fields as a JSON object, or nothing when its class has no binder.
    template <class Root>
    std::optional<Json> Write(const Root& instance) const {
        const ClassBinding<Root>* binding = BindingOf<Root>(Find(TypeIdOfObject(instance)), {});
        if (binding == nullptr || !binding->Write) {
            return std::nullopt;
        }
        Json data = Json::object();
        binding->Write(instance, data, *this);
        return data;
    }

    // Adds a creator through the container and the contracts to the entry of `type`, registering
    // `fullName` for it first when the class is not registered yet. False (logged) when the name
    // belongs to another class or the class already has a creator.
    bool AttachCreator(std::string fullName, TypeId type, Creator creator, std::vector<Contract> contracts);

    // Names an authored asset as an object of the registered class `type`: the asset factory makes
    // that class when the asset is loaded by name. False (logged) for an unregistered class or a
    // name already given.
    bool RegisterAssetName(std::string assetName, TypeId type);
    // The entry of the class an asset of that name is read as, or null.
    const Entry* FindAsset(std::string_view assetName) const;

    // The registry the game's composition root fills.
    static ClassRegistry& Shared();

    // The part of a name as written in data that identifies the class: up to the first comma, without
    // surrounding white space.
    static std::string_view ClassPart(std::string_view nameAsWritten);

private:
    bool Add(std::string fullName, TypeId type, TypeId root, std::shared_ptr<const void> binding);

    template <class Root>
    const ClassBinding<Root>* BindingOf(const Entry* entry, std::string_view nameForLog) const {
        if (entry == nullptr) {
            if (!nameForLog.empty()) {
                LogUnknown(nameForLog);
            }
            return nullptr;
        }
        if (entry->Root != TypeIdOf<Root>() || entry->Binding == nullptr) {
            LogNotBound(entry->FullName);
            return nullptr;
        }
        return static_cast<const ClassBinding<Root>*>(entry->Binding.get());
    }
    static void LogUnknown(std::string_view name);
    static void LogNotBound(const std::string& name);

    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<TypeId, std::string> nameByType_;
    std::unordered_map<std::string, TypeId> assetClassByName_;
};

}  // namespace kq::lib::registry
