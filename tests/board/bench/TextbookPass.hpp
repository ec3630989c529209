#pragma once
// The plain pass a textbook would write for a bubble board, as the yardstick of bench_resolution:
// colours as bytes in a flat array of 11-column rows (odd rows one cell shorter), the six direct
// neighbours as two fixed tables of index steps (even and odd rows), a fixed-size queue. A shot pops
// its same-colour group of three or more; what no longer hangs from row 0 drops.
#include <cstdint>
#include <vector>

namespace benchsupport {

class TextbookPass {
public:
    // A board of `rows` rows of `columns` cells; `steps[parity]` are the six neighbour steps in
    // (column, row) of a cell in an even (0) or odd (1) row.
    TextbookPass(int columns, int rows, const int (&steps)[2][6][2]);

    // 0 for an empty cell, else the colour.
    void Set(int column, int row, std::uint8_t color) { cells_[Index(column, row)] = color; }
    std::uint8_t Get(int column, int row) const { return cells_[Index(column, row)]; }
    // Copies the cells of another board of the same size.
    void CopyCells(const TextbookPass& from) { cells_ = from.cells_; }

    // Pops the shot's group when it has three or more cells, then drops what hangs from nothing.
    // Returns the cells popped plus dropped.
    int Shoot(int column, int row);

private:
    int Index(int column, int row) const { return (row + 1) * width_ + column + 1; }
    // Breadth-first over cells that satisfy `joins`, from the queue's first `count` entries, marking
    // with `mark`; returns the number of marked cells.
    template <class Joins>
    int Flood(int count, std::uint8_t mark, Joins joins);

    int columns_;
    int rows_;
    int width_;  // columns plus a border column each side
    std::vector<std::uint8_t> cells_;  // with a border row above and below, never set
    std::vector<std::uint8_t> marks_;
    std::vector<int> queue_;
    int steps_[2][6];
};

}  // namespace benchsupport
