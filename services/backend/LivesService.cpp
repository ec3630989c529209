#include "services/backend/LivesService.hpp"

#include "foundation/backend/UpdatedLivesSignal.hpp"

namespace kq::services::backend {

void LivesService::UpdateLivesData(const lb::GetLivesDataResult& livesData) {
    livesData_ = livesData;
    signalBus_.Fire(lb::UpdatedLivesSignal{});
}

}  // namespace kq::services::backend
