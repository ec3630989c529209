#pragma once
// Stand-ins of teams and chat.
#include <memory>

#include "apps/standins/StandIn.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"

namespace kq::standins {

using kq::lib::InvalidOperationException;
namespace registry = kq::lib::registry;

// Stands in for the team online status (a start-up, reset and re-init item).
class TeamOnlineService final : public StandIn<TeamOnlineService>,
                                public StandInInitItem,
                                public StandInResetItem,
                                public startup::IOrderedReinitItem,
                                public StandInDisposable {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, di::IDisposable>;
    TeamOnlineService() : StandIn("the team online status (a start-up, reset and re-init item)") {}
};

// Stands in for the player's team.
class TeamService final : public StandIn<TeamService> {
public:
    TeamService() : StandIn("the player's team") {}
};

// Stands in for the chat client.
class PhotonChatService final : public StandIn<PhotonChatService>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    PhotonChatService() : StandIn("the chat client") {}
};

// Stands in for the pool of chat message views.
class ChatMessageControllersPool final : public StandIn<ChatMessageControllersPool> {
public:
    ChatMessageControllersPool() : StandIn("the pool of chat message views") {}
};

// Stands in for the maker of chat message views.
class ChatMessageControllersFactory final : public StandIn<ChatMessageControllersFactory> {
public:
    ChatMessageControllersFactory() : StandIn("the maker of chat message views") {}
};

// The contract of a chat list modifier.
class IChatListModifier {
public:
    virtual ~IChatListModifier() = default;
};

// Makes a chat list modifier of a given class.
class ChatListModifierFactory final : public di::PlaceholderFactory<IChatListModifier, registry::TypeId> {};

// Stands in for the maker of chat list modifiers.
class ChatListModifierCustomFactory final : public StandIn<ChatListModifierCustomFactory>,
                                            public di::IFactory<IChatListModifier, registry::TypeId> {
public:
    using Interfaces = di::Interfaces<di::IFactory<IChatListModifier, registry::TypeId>>;
    ChatListModifierCustomFactory() : StandIn("the maker of chat list modifiers") {}
    std::unique_ptr<IChatListModifier> Create(registry::TypeId) override {
        throw InvalidOperationException("a stand-in makes nothing");
    }
};

// Stands in for the base chat list modifier.
class BaseChatListModifier final : public StandIn<BaseChatListModifier>, public IChatListModifier {
public:
    using Interfaces = di::Interfaces<IChatListModifier>;
    BaseChatListModifier() : StandIn("the base chat list modifier") {}
};

// Stands in for the chat list modifier of team requests.
class TeamRequestChatListModifier final : public StandIn<TeamRequestChatListModifier>, public IChatListModifier {
public:
    using Interfaces = di::Interfaces<IChatListModifier>;
    TeamRequestChatListModifier() : StandIn("the chat list modifier of team requests") {}
};

// Stands in for the chat list modifier of team changes.
class TeamChangeChatListModifier final : public StandIn<TeamChangeChatListModifier>, public IChatListModifier {
public:
    using Interfaces = di::Interfaces<IChatListModifier>;
    TeamChangeChatListModifier() : StandIn("the chat list modifier of team changes") {}
};

// Stands in for the record of a team.
class TeamData {};

// Stands in for a source of records of type T, made anew by its factory.
template <class T>
class DataProvider {
public:
    virtual ~DataProvider() = default;
    class Factory final : public di::PlaceholderFactory<DataProvider<T>> {};
};

// Stands in for the source of filtered team records.
class FilteredPlayfabTeamDataProvider final : public StandIn<FilteredPlayfabTeamDataProvider>,
                                              public DataProvider<TeamData> {
public:
    FilteredPlayfabTeamDataProvider() : StandIn("the source of filtered team records") {}
};

}  // namespace kq::standins
