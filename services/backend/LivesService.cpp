#include "services/backend/LivesService.hpp"

#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"

namespace kq::services::backend {

void LivesService::UpdateLivesData(const lb::GetLivesDataResult& livesData) {
    livesData_ = livesData;
    const lb::LivesState state = lb::LivesStateOf(livesData_);
    if (state != state_) {
        state_ = state;
        signalBus_.Fire(lb::UpdatedLivesStateSignal(state));
    }
    signalBus_.Fire(lb::UpdatedLivesSignal{});
}

}  // namespace kq::services::backend
