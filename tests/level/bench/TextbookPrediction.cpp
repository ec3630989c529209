/*
 * Predicts where a round shot lands on a hexagonal board with plain geometry. The shot is treated
 * as a point and the cells as circles grown by its radius, so each stretch of the path is a ray
 * tested against walls, ceiling and filled cells. Predict repeats this from wall to wall until
 * something stops the shot, then Land picks the free cell. The board is only read on the way.
 */
#include "tests/level/bench/TextbookPrediction.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace benchsupport {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Neighbour steps (column, row) of a cell in an even (0) or odd (1) row.
constexpr int kSteps[2][6][2] = {
    {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {-1, 1}, {0, 1}},
    {{-1, 0}, {1, 0}, {0, -1}, {1, -1}, {0, 1}, {1, 1}},
};
}  // namespace

// Each row gets a slot per column, though odd rows are one cell shorter and leave their last slot
// unused. All cells start empty.
TextbookPrediction::TextbookPrediction(const TextbookBoard& board)
    : board_(board), cells_(static_cast<std::size_t>(board.columns) * static_cast<std::size_t>(board.rows), 0) {}

// The bounds are tested before the index is used; positions off the board count as empty.
bool TextbookPrediction::Filled(int column, int row) const {
    return row >= 0 && row < board_.rows && column >= 0 && column < board_.columns - (row & 1) &&
           cells_[Index(column, row)] != 0;
}

// Odd rows sit half a cell to the right: with a width of 1, column 2 of row 1 is at originX + 2.5.
float TextbookPrediction::CellX(int column, int row) const {
    return board_.originX + board_.cellWidth * (static_cast<float>(column) + ((row & 1) != 0 ? 0.5f : 0.0f));
}

float TextbookPrediction::CellY(int row) const { return board_.originY - board_.rowHeight * static_cast<float>(row); }

// Picks the free cell whose centre is nearest to (x, y), among the six neighbours of the hit cell
// or, for a negative row, the whole top row. On a tie the first one considered stays. With no free
// candidate, found is false and the landing cell is left as it was.
bool TextbookPrediction::Land(int column, int row, float x, float y, TextbookShot& shot) const {
    float best = kInfinity;
    auto consider = [&](int c, int r) {
        if (r < 0 || r >= board_.rows || c < 0 || c >= board_.columns - (r & 1) || cells_[Index(c, r)] != 0) return;
        const float ex = CellX(c, r) - x;
        const float ey = CellY(r) - y;
        const float distance = ex * ex + ey * ey;
        if (distance < best) {
            best = distance;
            shot.landingColumn = c;
            shot.landingRow = r;
        }
    };
    if (row < 0) {
        for (int c = 0; c < board_.columns; ++c) consider(c, 0);
    } else {
        for (const auto& step : kSteps[row & 1]) consider(column + step[0], row + step[1]);
    }
    shot.found = best < kInfinity;
    return shot.found;
}

// With the direction normalised, every time below is also a distance.
TextbookShot TextbookPrediction::Predict(float x, float y, float dx, float dy) const {
    TextbookShot shot;
    const float length = std::sqrt(dx * dx + dy * dy);
    dx /= length;
    dy /= length;
    const float reach = board_.bubbleRadius + board_.shotRadius;  // centre distance at contact
    const float r = board_.shotRadius;
    while (true) {
        // The walls are moved inwards by the shot's radius, as the centre is what travels. With
        // leftWall -5.5, r 0.4, x 0 and dx -0.5 the time is -5.1 / -0.5 = 10.2.
        const float wallTime = dx < 0.0f   ? (board_.leftWall + r - x) / dx
                               : dx > 0.0f ? (board_.rightWall - r - x) / dx
                                           : kInfinity;
        const float ceilingTime = dy > 0.0f ? (board_.ceiling - r - y) / dy : kInfinity;
        float best = std::min(wallTime, ceilingTime);
        if (!(best < kInfinity)) return shot;  // a path that never meets a wall or the ceiling

        // Only the rows whose band the path crosses before it reaches a wall or the ceiling, nearest
        // first (the path goes up the board, towards row 0).
        const float endY = y + dy * best;
        const float low = std::min(y, endY) - reach;
        const float high = std::max(y, endY) + reach;
        const int firstRow = std::min(board_.rows - 1, static_cast<int>(std::floor((board_.originY - low) / board_.rowHeight)));
        const int lastRow = std::max(0, static_cast<int>(std::ceil((board_.originY - high) / board_.rowHeight)));
        int hitColumn = -1;
        int hitRow = -1;
        for (int row = firstRow; row >= lastRow; --row) {
            const float rowY = CellY(row);
            float enter = 0.0f;
            float leave = best;
            if (dy != 0.0f) {
                // The times at which the centre comes within reach of this row's height and leaves
                // it; a level path stays in for the whole stretch.
                const float a = (rowY - reach - y) / dy;
                const float b = (rowY + reach - y) / dy;
                enter = std::max(enter, std::min(a, b));
                leave = std::min(leave, std::max(a, b));
            }
            if (enter > best) break;  // later rows are entered later still
            if (enter > leave) continue;
            const float x0 = x + dx * enter;
            const float x1 = x + dx * leave;
            const float shift = (row & 1) != 0 ? 0.5f : 0.0f;
            const int lastColumn = board_.columns - (row & 1) - 1;
            // Rounding outwards may include a column too many but misses none; the exact test
            // follows.
            const int from = std::max(0, static_cast<int>(std::floor((std::min(x0, x1) - reach - board_.originX) / board_.cellWidth - shift)));
            const int to = std::min(lastColumn, static_cast<int>(std::ceil((std::max(x0, x1) + reach - board_.originX) / board_.cellWidth - shift)));
            for (int column = from; column <= to; ++column) {
                if (cells_[Index(column, row)] == 0) continue;
                const float px = x - CellX(column, row);
                const float py = y - rowY;
                // Solves for the first contact with the grown circle. A cell 5 straight ahead with
                // reach 0.9 gives along -5, disc 0.81 and t = 5 - 0.9 = 4.1.
                const float along = px * dx + py * dy;
                const float disc = along * along - (px * px + py * py - reach * reach);
                if (disc < 0.0f) continue;
                const float t = -along - std::sqrt(disc);
                if (t >= 0.0f && t < best) {
                    best = t;
                    hitColumn = column;
                    hitRow = row;
                }
            }
        }
        if (hitRow >= 0) {
            shot.hitBubble = true;
            shot.hitColumn = hitColumn;
            shot.hitRow = hitRow;
            Land(hitColumn, hitRow, x + dx * best, y + dy * best, shot);
            return shot;
        }
        // A tie goes to the ceiling, so a shot into the corner stops there instead of bouncing.
        if (ceilingTime <= wallTime) {
            Land(-1, -1, x + dx * ceilingTime, y + dy * ceilingTime, shot);
            return shot;
        }
        // Ends up safeDistance inside the contact point; the sign must be read before dx is
        // flipped.
        x += dx * wallTime + (dx < 0.0f ? board_.safeDistance : -board_.safeDistance);
        y += dy * wallTime;
        dx = -dx;
        // Counted before the comparison, so the bounce that reaches maxBounces ends the flight,
        // landing in the top row. This also bounds the loop.
        if (++shot.bounces >= board_.maxBounces) {
            Land(-1, -1, x, y, shot);
            return shot;
        }
    }
}

}  // namespace benchsupport
