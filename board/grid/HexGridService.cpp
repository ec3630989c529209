/*
 * Holds two grid slots and forwards board queries and edits to the model in the active one. A slot
 * gets its model from CreateHexGrid or RestoreSnapshot; until then lookups give null, 0, false or
 * an empty span, and edits do nothing. Snapshots are deep copies, and restoring one refills the
 * active model where the sizes match. The conversions between cells and world positions depend
 * only on the configured cell size and the rack's position, so they work without a model.
 */
#include "board/grid/HexGridService.hpp"

#include <cassert>
#include <cmath>
#include <string>

#include "board/RackAnchors.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::rack {

HexGridService::HexGridService(const qb::bubbleshooter::BubbleShooterConfiguration& configuration)
    : bubbleShooterConfiguration_(configuration) {}

// Both slots are replaced, so a model in the inactive slot is destroyed too, and pointers obtained
// earlier from GetHexGridModel become invalid.
void HexGridService::CreateHexGrid(int rows) {
    hexGridModels_ = std::make_unique<Models>();
    (*hexGridModels_)[static_cast<std::size_t>(activeHexGrid_)] = std::make_unique<HexGridModel>(
        RackAnchors::GridRowsFor(bubbleShooterConfiguration_, rows), bubbleShooterConfiguration_.MaxColumns());
}

// Null before any grid exists, and also when the active slot is empty, as after creating a grid in
// slot 0 and switching to slot 1.
HexGridModel* HexGridService::GetHexGridModel() const {
    return hexGridModels_ ? (*hexGridModels_)[static_cast<std::size_t>(activeHexGrid_)].get() : nullptr;
}

void HexGridService::SetActiveHexGridModelIndex(int index) {
    // A bad index leaves the active slot as it was, so the array lookups elsewhere stay within its
    // two entries.
    if (index != 0 && index != 1) {
        engine::Log::Error("HexGridService: there is no grid slot " + std::to_string(index));
        return;
    }
    activeHexGrid_ = index;
}

std::unique_ptr<HexGridModel> HexGridService::GetSnapshot() const {
    const HexGridModel* model = GetHexGridModel();
    return model ? model->Clone() : nullptr;
}

// With OnWrite the restored board reads the snapshot's components until it needs its own, so the
// snapshot must outlive that use unchanged. If the sizes differ, the model object is replaced and
// earlier pointers to it dangle.
void HexGridService::RestoreSnapshot(const HexGridModel& snapshot, HexGridModel::EntityCopy entityCopy) {
    if (!hexGridModels_) {
        hexGridModels_ = std::make_unique<Models>();
    }
    std::unique_ptr<HexGridModel>& slot = (*hexGridModels_)[static_cast<std::size_t>(activeHexGrid_)];
    // A model of the same size is filled in place, so the planner's tried copies reuse its cells.
    if (slot == nullptr || !slot->CopyOf(snapshot, entityCopy)) slot = snapshot.Clone(entityCopy);
}

void HexGridService::ClearGrid() {
    if (HexGridModel* model = GetHexGridModel()) {
        model->ClearAll();
    }
}

int HexGridService::CurrentLowestRow() const {
    const HexGridModel* model = GetHexGridModel();
    return model ? model->CurrentLowestRow() : 0;
}

int HexGridService::Columns() const {
    const HexGridModel* model = GetHexGridModel();
    // Asking for the size before a grid exists stops a debug build; with assertions off the answer
    // is 0.
    assert(model != nullptr && "the grid has not been created");
    return model ? model->Columns() : 0;
}

int HexGridService::Rows() const {
    const HexGridModel* model = GetHexGridModel();
    assert(model != nullptr && "the grid has not been created");
    return model ? model->Rows() : 0;
}

std::uint64_t HexGridService::ChangeCount() const {
    const HexGridModel* model = GetHexGridModel();
    // Model stamps start at 1, so 0 can stand for having no model and a cached stamp still notices
    // when one appears.
    return model ? model->ChangeCount() : 0;
}

int HexGridService::RowLength(int row) const {
    const HexGridModel* model = GetHexGridModel();
    // With 11 columns, row 4 has 11 cells and row 5 has 10. The row is not checked against the
    // grid's height.
    return model ? model->Columns() - (row % 2) : 0;
}

bool HexGridService::IsInBounds(engine::Vector3Int cube) const {
    const HexGridModel* model = GetHexGridModel();
    return model != nullptr && model->IsInBounds(cube);
}

int HexGridService::FirstRowOnScreen() const {
    // With lowest row 20 and 12 rows on screen this gives 9, so rows 9 to 20 are visible. On a
    // short board it is negative: lowest row 5 gives -6, so callers must clamp it before using it
    // as a row.
    return CurrentLowestRow() - bubbleShooterConfiguration_.RowsOnScreen() + 1;
}

HexCellEntityPtr HexGridService::GetEntity(engine::Vector2Int offset) const {
    const HexGridModel* model = GetHexGridModel();
    return model ? model->Get(offset) : nullptr;
}

HexCellEntityPtr HexGridService::GetEntity(engine::Vector3Int cube) const {
    const HexGridModel* model = GetHexGridModel();
    return model ? model->Get(cube) : nullptr;
}

bool HexGridService::MayHoldComponent(CountedComponent kind) const {
    const HexGridModel* model = GetHexGridModel();
    return model != nullptr && model->MayHold(kind);
}

// The span points into the model's own cells, so later edits show through it and it must not be
// kept once the model is replaced.
std::span<const HexCellEntityPtr> HexGridService::RowCells(int row) const {
    const HexGridModel* model = GetHexGridModel();
    return model ? model->RowCells(row) : std::span<const HexCellEntityPtr>{};
}

HexCellEntityPtr HexGridService::SetEntity(engine::Vector2Int offset, HexCellEntityPtr entity) {
    HexGridModel* model = GetHexGridModel();
    return model ? model->Set(offset, std::move(entity)) : nullptr;
}

HexCellEntityPtr HexGridService::SetEntity(engine::Vector3Int cube, HexCellEntityPtr entity) {
    HexGridModel* model = GetHexGridModel();
    return model ? model->Set(cube, std::move(entity)) : nullptr;
}

bool HexGridService::ClearCoordinate(engine::Vector2Int offset) {
    HexGridModel* model = GetHexGridModel();
    // Clearing a cell that is already empty still returns true and moves the change stamp.
    return model != nullptr && model->Clear(offset);
}

bool HexGridService::ClearCoordinate(engine::Vector3Int cube) {
    HexGridModel* model = GetHexGridModel();
    return model != nullptr && model->Clear(cube);
}

// Rows run downwards, three quarters of a cell height apart, and odd rows shift right by half a
// cell. With a cell of 2 by 4, offset (3, 5) gives x = 6 + 1 = 7 and y = -3 * 5 = -15, before the
// rack's position is added.
engine::Vector3 HexGridService::ConvertOffsetToWorldCoordinates(engine::Vector2Int offset) const {
    const float w = bubbleShooterConfiguration_.HexCellSize().x;
    const float h = bubbleShooterConfiguration_.HexCellSize().y;
    const bool odd = (offset.y & 1) != 0;
    const float x = w * static_cast<float>(offset.x) + (odd ? w * 0.5f : 0.0f);
    const float y = ((h * -3.0f) * 0.25f) * static_cast<float>(offset.y);
    return engine::Vector3{x, y, 0.0f} + RackAnchors::RackPosition;
}

engine::Vector2Int HexGridService::ConvertWorldToOffsetCoordinates(engine::Vector3 world) const {
    const float w = bubbleShooterConfiguration_.HexCellSize().x;
    const float h = bubbleShooterConfiguration_.HexCellSize().y;
    const engine::Vector3 p = world - RackAnchors::RackPosition;
    // nearbyint in the default rounding mode sends an exact half to the even integer.
    const int row = static_cast<int>(std::nearbyint(p.y * 4.0f / (h * -3.0f)));
    // The row must be known first, because its parity decides whether the half-cell shift is taken
    // off x. With a cell of 2 by 4 and p = (7.4, -14), the row is -56 / -12 = 4.67, rounded to 5,
    // and the column is (7.4 - 1) / 2 = 3.2, rounded to 3.
    const bool odd = (row & 1) != 0;
    const int column = static_cast<int>(std::nearbyint((p.x - (odd ? w * 0.5f : 0.0f)) / w));
    // The result may lie outside the grid, since no bounds are applied here.
    return {column, row};
}

}  // namespace kq::lib::rack
