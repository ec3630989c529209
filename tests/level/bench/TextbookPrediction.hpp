#pragma once
// The shot prediction a textbook would write for a bubble board, as the yardstick of
// bench_shot_prediction: occupancy as bytes in rows of `columns` cells (odd rows one cell shorter and
// shifted half a cell right), two side walls and a ceiling as plain lines, and a circle swept along the
// aim that is tested only against the cells of the rows its path crosses. The shot bounces off the
// walls until it touches a bubble or the ceiling, then lands in the free neighbour (or free top-row
// cell) nearest to where it stopped.
#include <cstdint>
#include <vector>

namespace benchsupport {

struct TextbookBoard {
    int columns = 0;
    int rows = 0;
    float cellWidth = 1.0f;
    float rowHeight = 0.75f;  // vertical distance between two row centres
    float originX = 0.0f;     // centre of cell (0, 0); rows go down from it
    float originY = 0.0f;
    float leftWall = 0.0f;  // inner faces of the walls and the ceiling
    float rightWall = 0.0f;
    float ceiling = 0.0f;
    float bubbleRadius = 0.5f;
    float shotRadius = 0.4f;
    float safeDistance = 0.0f;  // how far a bounce point is moved off its wall
    int maxBounces = 50;
};

struct TextbookShot {
    bool found = false;  // false when nowhere to land
    bool hitBubble = false;
    int hitColumn = -1;
    int hitRow = -1;
    int landingColumn = -1;
    int landingRow = -1;
    int bounces = 0;
};

class TextbookPrediction {
public:
    explicit TextbookPrediction(const TextbookBoard& board);

    void Set(int column, int row, bool filled) { cells_[Index(column, row)] = filled ? 1 : 0; }
    bool Filled(int column, int row) const;

    // The shot from (x, y) along (dx, dy).
    TextbookShot Predict(float x, float y, float dx, float dy) const;

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(board_.columns) + static_cast<std::size_t>(column);
    }
    float CellX(int column, int row) const;
    float CellY(int row) const;
    // The free cell nearest to (x, y) among the hit cell's neighbours, or the top row when `row` < 0.
    bool Land(int column, int row, float x, float y, TextbookShot& shot) const;

    TextbookBoard board_;
    std::vector<std::uint8_t> cells_;
};

}  // namespace benchsupport
