#pragma once
// Small boards for the grid tests: a service over a configuration of a few columns, filled from a
// picture of the rows, and helpers that turn sequences into lists of cells.
#include <memory>
#include <sstream>
#include <type_traits>
#include <string>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace boardtest {

using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridService;

inline kq::qb::bubbleshooter::BubbleShooterConfiguration Configuration(int columns, int rowsOnScreen = 10) {
    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    configuration.maxColumns = columns;
    configuration.maxAdditionalRows = 0;
    configuration.rowsOnScreen = rowsOnScreen;
    configuration.hexCellSize = {1.0f, 1.0f};
    return configuration;
}

inline HexCellEntityPtr Bubble(kq::lib::rack::BubbleColor color = kq::lib::rack::BubbleColor::Color1) {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
    entity->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = color;
    return entity;
}

// A grid of `rows` rows (no additional rows) with a bubble in every in-bounds cell of the first
// `filledRows` rows.
class Board {
public:
    Board(int columns, int rows, int filledRows, int rowsOnScreen = 10)
        : service(Configuration(columns, rowsOnScreen)) {
        kq::lib::rack::RackAnchors::RackPosition = {};
        service.CreateHexGrid(rows - 1);
        for (int row = 0; row < filledRows; ++row) {
            for (int column = 0; column < columns - row % 2; ++column) {
                service.SetEntity(Vector2Int{column, row}, Bubble());
            }
        }
    }
    HexGridService service;
};

template <class Sequence>
std::vector<Vector2Int> Cells(Sequence&& sequence) {
    std::vector<Vector2Int> cells;
    for (const auto& item : sequence) {
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, HexCellEntityPtr>) {
            cells.push_back(item->OffsetPosition());
        } else if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Vector3Int>) {
            cells.push_back(kq::lib::rack::HexGridUtils::ConvertToOffsetCoordinates(item));
        } else {
            cells.push_back(item);
        }
    }
    return cells;
}

// A board drawn as a picture: tokens separated by spaces, one string per row (odd rows one cell
// shorter), with `extraRows` empty rows below it. `Tokens` gives the vocabulary: a static
// `Make(token)` (null for an empty cell) and a static `Token(entity)` that draws a cell back.
template <class Grid, class Tokens>
class TokenBoard {
public:
    TokenBoard(const std::vector<std::string>& rows, int extraRows, int rowsOnScreen)
        : grid(Configuration(Columns(rows), rowsOnScreen)) {
        kq::lib::rack::RackAnchors::RackPosition = {};
        grid.CreateHexGrid(static_cast<int>(rows.size()) + extraRows - 1);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            std::istringstream tokens(rows[static_cast<std::size_t>(row)]);
            std::string token;
            for (int column = 0; tokens >> token; ++column) {
                if (auto entity = Tokens::Make(token)) grid.SetEntity(engine::Vector2Int{column, row}, entity);
            }
        }
    }
    HexCellEntityPtr At(int column, int row) const { return grid.GetEntity(engine::Vector2Int{column, row}); }
    // The board drawn back in the picture's tokens, every row of the grid.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int row = 0; row < grid.Rows(); ++row) {
            std::string line;
            for (int column = 0; column < grid.Columns() - row % 2; ++column) {
                if (!line.empty()) line += ' ';
                line += Tokens::Token(At(column, row));
            }
            rows.push_back(line);
        }
        return rows;
    }

    Grid grid;

private:
    static int Columns(const std::vector<std::string>& rows) {
        std::istringstream tokens(rows.at(0));
        std::string token;
        int count = 0;
        while (tokens >> token) ++count;
        return count;
    }
};

}  // namespace boardtest
