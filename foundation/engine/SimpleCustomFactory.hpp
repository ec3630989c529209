#pragma once
// Creates, with constructor injection from a container, an object of a class chosen at run time
// (named in configuration and resolved through the class registry) and returns it as T. The
// classes a factory of T can make register once beside their class with RegisterClass<C>().
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/di/Container.hpp"
#include "platform/di/TypeName.hpp"

namespace kq::lib::utils {

template <class T>
class SimpleCustomFactory {
public:
    explicit SimpleCustomFactory(di::Container& container) : container_(&container) {}

    // Makes C creatable through factories of T.
    template <class C>
    static void RegisterClass() {
        static_assert(std::is_base_of_v<T, C>, "a factory of T makes only classes derived from T");
        Creators()[std::type_index(typeid(C))] = [](di::Container& c) -> std::unique_ptr<T> {
            return c.Instantiate<C>();
        };
    }

    // A new object of the class; a class that is not a registered T is a programming error.
    std::unique_ptr<T> Create(std::type_index type) const {
        const auto it = Creators().find(type);
        if (it == Creators().end()) {
            throw std::logic_error(std::string("SimpleCustomFactory<") + std::string(di::TypeName<T>()) +
                                   ">: the class " + type.name() + " is not a registered " +
                                   std::string(di::TypeName<T>()));
        }
        return it->second(*container_);
    }

private:
    static std::unordered_map<std::type_index, std::function<std::unique_ptr<T>(di::Container&)>>& Creators() {
        static std::unordered_map<std::type_index, std::function<std::unique_ptr<T>(di::Container&)>> creators;
        return creators;
    }

    di::Container* container_;
};

}  // namespace kq::lib::utils
