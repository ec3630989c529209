#pragma once
// Boards for the rules that move the board by themselves (rotators, spawners, escort rows, character
// powers): pictures with rotators and spawners, a recorder for one rule's own reports, and the
// board drawn back with those tokens.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFixture.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/resolution/SystemResolvedEvent.hpp"

namespace motiontest {

using boardtest::Bubble;
using boardtest::Configuration;
using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridService;
using kq::lib::rack::HexGridUtils;
using kq::lib::rack::components::RackResolutionComponent;
using kq::lib::rack::components::RotatorComponent;
using kq::lib::rack::systems::ResolvedEntities;
using Rotation = kq::lib::utils::enums::Rotation;

inline HexCellEntityPtr Rotator(Rotation rotation) {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<RotatorComponent>()->Rotation = rotation;
    return entity;
}

// Tokens separated by spaces, one string per row (odd rows one cell shorter): "." empty, "1".."6" a
// bubble of that colour, "W" a clockwise rotator, "C" a counter-clockwise one, "N" an entity without
// colour, "S" a spawner (no counter), "X" a resolved Color1 bubble.
struct MotionTokens {
    static HexCellEntityPtr Make(const std::string& token) {
        if (token == ".") return nullptr;
        if (token == "W") return Rotator(Rotation::CW);
        if (token == "C") return Rotator(Rotation::CCW);
        if (token == "N") return std::make_shared<HexCellEntity>();
        if (token == "S") {
            auto spawner = std::make_shared<HexCellEntity>();
            spawner->AddComponent<kq::lib::rack::components::SpawnerComponent>();
            return spawner;
        }
        auto entity = Bubble(token == "X" ? BubbleColor::Color1 : static_cast<BubbleColor>(std::stoi(token)));
        if (token == "X") entity->AddComponent<RackResolutionComponent>();
        return entity;
    }
    static std::string Token(const HexCellEntityPtr& entity) {
        if (!entity) return ".";
        if (auto rotator = entity->GetComponent<RotatorComponent>()) return rotator->Rotation == Rotation::CW ? "W" : "C";
        if (entity->HasComponent<kq::lib::rack::components::SpawnerComponent>()) return "S";
        if (entity->HasComponent<RackResolutionComponent>()) return "X";
        const auto color = kq::lib::rack::components::extensions::GetColor(entity);
        if (color == BubbleColor::None) return "N";
        return std::to_string(static_cast<int>(color));
    }
};

class MotionBoard : public boardtest::TokenBoard<HexGridService, MotionTokens> {
public:
    explicit MotionBoard(const std::vector<std::string>& rows, int extraRows = 0, int rowsOnScreen = 20)
        : TokenBoard(rows, extraRows, rowsOnScreen) {}
    int EntityCount() const {
        int count = 0;
        for (const auto& entity : grid.GetAllEntities()) count += entity ? 1 : 0;
        return count;
    }

    // Entities handed to a rotator and waiting in its Incoming (on no cell).
    int WaitingCount() const {
        int count = 0;
        for (const auto& entity : grid.GetAllEntities()) {
            if (auto rotator = entity->GetComponent<RotatorComponent>()) {
                for (const auto& entry : rotator->Incoming) count += entry.second ? 1 : 0;
            }
        }
        return count;
    }
};

// " c,r c,r ..." of the entities' cells.
inline std::string Cells(const ResolvedEntities& entities) {
    std::string text;
    for (const auto& entity : entities) {
        const auto cell = entity->OffsetPosition();
        text += " " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    }
    return text;
}

// Records a rule's own reports as their cell lists.
struct ReportLog {
    template <class Rule>
    explicit ReportLog(Rule& rule) {
        rule.SystemResolved().Subscribe(this, &ReportLog::On);
    }
    void On(kq::lib::registry::TypeId, const ResolvedEntities& entities) { reports.push_back(Cells(entities)); }
    std::vector<std::string> reports;
};

}  // namespace motiontest
