#pragma once
// Registers a configuration class once, under its dotted full name, with the fields its record
// declares (QB_JSON_RECORD): the registry can then make a blank one, read title data or A/B values
// onto one and copy one through its JSON form.
#include <string>
#include <utility>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/di/MemberInjection.hpp"

namespace kq::lib::configuration {

// The binding of a record class: reading overwrites only the members present and leaves the
// object as it was when a value does not fit.
template <class T>
registry::ClassBinding<IConfiguration> RecordConfigurationBinding() {
    registry::ClassBinding<IConfiguration> binding;
    binding.Create = [] { return std::make_shared<T>(); };
    binding.Read = [](const serialization::Json& data, IConfiguration& instance, const registry::ClassRegistry&,
                      std::string& error) {
        if (!data.is_object()) {
            error = std::string("expected an object, found ") + data.type_name();
            return false;
        }
        T copy = static_cast<T&>(instance);
        try {
            serialization::JsonCodec<T>::Read(data, copy);
        } catch (const serialization::JsonReadError& e) {
            error = e.Path().empty() ? e.what() : e.Path() + ": " + e.what();
            return false;
        }
        static_cast<T&>(instance) = std::move(copy);
        return true;
    };
    binding.Write = [](const IConfiguration& instance, serialization::Json& data, const registry::ClassRegistry&) {
        serialization::JsonCodec<T>::Write(data, static_cast<const T&>(instance));
    };
    return binding;
}

// The record binding followed, after every successful read, by the class's own completion step
// (rebuilding dictionaries from the arrays it read, for example).
template <class T, class AfterRead>
registry::ClassBinding<IConfiguration> RecordConfigurationBinding(AfterRead afterRead) {
    auto binding = RecordConfigurationBinding<T>();
    auto read = binding.Read;
    binding.Read = [read, afterRead](const serialization::Json& data, IConfiguration& instance,
                                     const registry::ClassRegistry& classes, std::string& error) {
        if (!read(data, instance, classes, error)) return false;
        afterRead(static_cast<T&>(instance), classes);
        return true;
    };
    return binding;
}

// Registers the class; an asset class's asset is the one named like its short class name (unless
// `assetName` says otherwise), and a class that declares InjectMembers gets its members injected
// when the asset factory hands it out.
template <class T>
bool RegisterConfiguration(registry::ClassRegistry& registry, std::string fullName, registry::ClassBinding<IConfiguration> binding,
                           std::string assetName = {}) {
    static_assert(std::is_base_of_v<IConfiguration, T>);
    if (assetName.empty()) assetName = fullName.substr(fullName.rfind('.') + 1);
    if (!registry.Register<T, IConfiguration>(std::move(fullName), std::move(binding))) return false;
    if constexpr (di::HasMemberInjection<T>) di::MemberInjectors::Register<T>();
    if constexpr (IsAssetConfiguration<T>) return registry.RegisterAssetName(std::move(assetName), registry::TypeIdOf<T>());
    return true;
}

template <class T>
bool RegisterConfiguration(registry::ClassRegistry& registry, std::string fullName, std::string assetName = {}) {
    return RegisterConfiguration<T>(registry, std::move(fullName), RecordConfigurationBinding<T>(), std::move(assetName));
}

}  // namespace kq::lib::configuration
