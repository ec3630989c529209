#pragma once
// The character choice placed inside the pregame screen: one choice per bubble colour of the level.
#include <functional>
#include <memory>

#include "board/levelfile/LevelModel.hpp"
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

class IGrulkSelectionController {
public:
    using GrulkSelectedHandler = std::function<void(kq::qb::bubbleshooter::GrulkCharacter)>;
    virtual ~IGrulkSelectionController() = default;
    // Offers the level's choices (none for a null level).
    virtual void Initialize(std::shared_ptr<const kq::qb::level::LevelModel> level) = 0;
    // Selects at once when exactly one claimed choice is offered.
    virtual void InstantGrulkSelectionOnCanvasAppear() = 0;
    // Called with each character chosen (None when the choice is cleared); one handler.
    virtual void OnGrulkSelected(GrulkSelectedHandler handler) = 0;
};

}  // namespace qb::ui::metagame
