#include "report_error.h"

#include <QtGlobal>
#include <exception>

#include "error_box.h"
#include "errors.h"

void ReportError(const Exception& error) noexcept {
    try {
        ShowErrorMessage(error);
    } catch (...) {
        // The box itself failed (out of memory, most likely): the message
        // still reaches the user's terminal or journal.
        qCritical("%s", error.what());
    }
}

bool RunHandler(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const Exception& error) {
        ReportError(error);
    } catch (const std::exception& error) {
        ReportError(Exception(error.what()));
    } catch (...) {
        ReportError(Exception("An unexpected error occurred"));
    }
    return false;
}
