#pragma once
// Factories: IFactory<R, P...> makes an R from parameters; a PlaceholderFactory is the factory
// class the game injects, served by another IFactory that does the work (bound with BindFactory).
#include <memory>
#include <utility>

#include "platform/di/Container.hpp"

namespace di {

template <class R, class... P>
class IFactory {
public:
    using Result = R;
    virtual ~IFactory() = default;
    virtual std::unique_ptr<R> Create(P... params) = 0;
};

template <class R, class... P>
class PlaceholderFactory : public IFactory<R, P...> {
public:
    std::unique_ptr<R> Create(P... params) override {
        if (!servedBy_) throw InjectionError("PlaceholderFactory: nothing serves this factory");
        return servedBy_->Create(std::forward<P>(params)...);
    }
    void ServeWith(std::unique_ptr<IFactory<R, P...>> servedBy) { servedBy_ = std::move(servedBy); }

private:
    std::unique_ptr<IFactory<R, P...>> servedBy_;
};

namespace detail {
template <class R, class... P>
IFactory<R, P...>* FactoryBase(IFactory<R, P...>*);
}  // namespace detail

// Binds factory F (a PlaceholderFactory) as a single served by G, which is created with injection
// from the container and owned by F.
template <class F, class G>
BindingBuilder<F, F> BindFactory(Container& container) {
    using Base = std::remove_pointer_t<decltype(detail::FactoryBase(static_cast<F*>(nullptr)))>;
    static_assert(std::is_base_of_v<Base, G>, "G must make what F makes");
    auto builder = container.Bind<F>();
    builder.FromMethod([](Container& c) {
        auto factory = std::make_unique<F>();
        factory->ServeWith(c.Instantiate<G>());
        return factory;
    });
    return builder;
}

namespace detail {
// Serves a parameterless factory by creating C with injection from its container each time.
template <class R, class C>
class NewWithInjection final : public IFactory<R> {
public:
    explicit NewWithInjection(Container& container) : container_(container) {}
    std::unique_ptr<R> Create() override { return container_.Instantiate<C>(); }

private:
    Container& container_;
};
}  // namespace detail

// Binds parameterless factory F (a PlaceholderFactory<R>) as a single that makes a new C, created
// with injection from the container, on every Create.
template <class F, class C>
BindingBuilder<F, F> BindFactoryToNew(Container& container) {
    using Base = std::remove_pointer_t<decltype(detail::FactoryBase(static_cast<F*>(nullptr)))>;
    static_assert(std::is_same_v<Base, IFactory<typename Base::Result>>, "F takes no parameter");
    static_assert(std::is_base_of_v<typename Base::Result, C>, "C must be what F makes");
    auto builder = container.Bind<F>();
    builder.FromMethod([](Container& c) {
        auto factory = std::make_unique<F>();
        factory->ServeWith(std::make_unique<detail::NewWithInjection<typename Base::Result, C>>(c));
        return factory;
    });
    return builder;
}

}  // namespace di
