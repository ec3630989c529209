/*
 * Rethrows a captured exception to learn its type, then routes it to the handler or the log.
 */
#include "foundation/tasks/TaskExtensions.hpp"

namespace kq::lib::tasks::detail {

void ReportUnhandled(std::exception_ptr error, const std::function<void(const std::exception&)>& onException) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (onException) {
            onException(e);
        } else {
            engine::Log::Error(std::string("Unhandled exception in a fire-and-forget task: ") + e.what());
        }
    } catch (...) {
        // Logged even when a handler is given, since that accepts only std::exception.
        engine::Log::Error("Unhandled unknown exception in a fire-and-forget task");
    }
}

}  // namespace kq::lib::tasks::detail
