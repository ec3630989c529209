#pragma once
// Small boards for the shot tests: a five-column grid placed by the rack anchor, the board's
// colliders kept from it, and a picture-like way to fill cells.
#include <memory>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "platform/physics2d/World.hpp"

namespace leveltest {

using engine::Vector2Int;
using engine::Vector3;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;

constexpr int kBorderLayer = 1;
constexpr int kEntitiesLayer = 8;

// Five columns of unit cells; the playing field is 10 high, so with 6 rows on screen and a grid of
// 6 rows cell (0, 0) stands at (-2, 8.75) and the walls reach down to y = 0.5.
inline kq::qb::bubbleshooter::BubbleShooterConfiguration Configuration(int columns = 5) {
    kq::qb::bubbleshooter::BubbleShooterConfiguration c;
    c.maxColumns = columns;
    c.maxAdditionalRows = 0;
    c.rowsOnScreen = 6;
    c.hexCellSize = {1.0f, 1.0f};
    c.gameplayFieldSize = {static_cast<float>(columns), 10.0f};
    c.bubbleRadius = 0.5f;
    c.powerUpRadius = 0.3f;
    c.shotEntityRadiusMultiplier = 0.8f;
    c.borderSafeDistance = 0.05f;
    c.borderLayer = kBorderLayer;
    c.entitiesInRackLayer = kEntitiesLayer;
    c.layersToDetectCollisionsIn =
        static_cast<std::int32_t>(physics2d::LayerBit(kBorderLayer) | physics2d::LayerBit(kEntitiesLayer));
    return c;
}

inline HexCellEntityPtr Bubble(BubbleColor color = BubbleColor::Color1) {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
    entity->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = color;
    return entity;
}

// A grid of `rows` rows placed by the rack anchor, and its collider set.
class Board {
public:
    explicit Board(int rows = 6, kq::qb::bubbleshooter::BubbleShooterConfiguration c = Configuration())
        : configuration(c), grid(c), colliders(c, grid) {
        grid.CreateHexGrid(rows - 1);
        kq::lib::rack::RackAnchors::PlaceRack(c, grid.Columns(), grid.Rows());
    }
    ~Board() { kq::lib::rack::RackAnchors::RackPosition = {}; }

    HexCellEntityPtr Put(Vector2Int cell, HexCellEntityPtr entity = Bubble()) {
        grid.SetEntity(cell, entity);
        return entity;
    }
    void FillRow(int row, BubbleColor color = BubbleColor::Color1) {
        for (int column = 0; column < grid.Columns() - row % 2; ++column) {
            Put({column, row}, Bubble(color));
        }
    }

    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    kq::lib::rack::HexGridService grid;
    kq::lib::bubbleshooter::RackColliderSet colliders;
};

}  // namespace leveltest
