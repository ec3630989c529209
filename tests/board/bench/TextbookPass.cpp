/*
 * Plays one shot on a flat byte board in two flood fills that share one queue and one mark array.
 * The first fill gathers the shot's colour group, which is emptied if it is large enough. The
 * second starts from what is left in row 0, and a final scan empties every filled cell it did not
 * reach. The empty border stops both fills at the edges, so neighbour steps need no bounds checks.
 */
#include "tests/board/bench/TextbookPass.hpp"

#include <algorithm>

namespace benchsupport {

namespace {
// Separate bits, so marks left by the first fill never pass for marks of the second.
constexpr std::uint8_t kInGroup = 1;
constexpr std::uint8_t kHanging = 2;
}  // namespace

TextbookPass::TextbookPass(int columns, int rows, const int (&steps)[2][6][2])
    : columns_(columns),
      rows_(rows),
      width_(columns + 2),
      cells_(static_cast<std::size_t>((columns + 2) * (rows + 2)), 0),
      marks_(cells_.size(), 0),
      queue_(cells_.size(), 0) {
    for (int parity = 0; parity < 2; ++parity) {
        // With 11 columns the width is 13, so a step of column -1, row +1 becomes 13 - 1 = 12.
        for (int i = 0; i < 6; ++i) steps_[parity][i] = steps[parity][i][1] * width_ + steps[parity][i][0];
    }
}

template <class Joins>
int TextbookPass::Flood(int count, std::uint8_t mark, Joins joins) {
    int head = 0;
    int tail = count;
    while (head < tail) {
        const int cell = queue_[static_cast<std::size_t>(head++)];
        const int row = cell / width_ - 1;
        for (const int step : steps_[row & 1]) {
            const int next = cell + step;
            if ((marks_[static_cast<std::size_t>(next)] & mark) != 0 || !joins(next)) continue;
            marks_[static_cast<std::size_t>(next)] |= mark;
            queue_[static_cast<std::size_t>(tail++)] = next;
        }
    }
    return tail;
}

int TextbookPass::Shoot(int column, int row) {
    std::fill(marks_.begin(), marks_.end(), 0);
    const int shot = Index(column, row);
    const std::uint8_t color = cells_[static_cast<std::size_t>(shot)];
    marks_[static_cast<std::size_t>(shot)] = kInGroup;
    queue_[0] = shot;
    const int group = Flood(1, kInGroup, [&](int cell) {
        // An odd row's last slot is outside the board, and never set.
        return cells_[static_cast<std::size_t>(cell)] == color;
    });
    if (group < 3) return 0;
    // Emptied before the anchors are gathered, so popped cells support nothing, and before the
    // second fill overwrites the queue.
    for (int i = 0; i < group; ++i) cells_[static_cast<std::size_t>(queue_[static_cast<std::size_t>(i)])] = 0;

    int anchors = 0;
    for (int c = 0; c < columns_; ++c) {
        const int cell = Index(c, 0);
        if (cells_[static_cast<std::size_t>(cell)] == 0) continue;
        marks_[static_cast<std::size_t>(cell)] |= kHanging;
        queue_[static_cast<std::size_t>(anchors++)] = cell;
    }
    Flood(anchors, kHanging, [&](int cell) { return cells_[static_cast<std::size_t>(cell)] != 0; });
    int dropped = 0;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_ - (r & 1); ++c) {
            const auto cell = static_cast<std::size_t>(Index(c, r));
            if (cells_[cell] == 0 || (marks_[cell] & kHanging) != 0) continue;
            cells_[cell] = 0;
            ++dropped;
        }
    }
    return group + dropped;
}

}  // namespace benchsupport
