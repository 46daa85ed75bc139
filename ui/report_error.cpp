/*
 * RunHandler passes whatever a handler throws to ReportError as an Exception, and ReportError
 * tries the display kept by SetErrorDisplay before the log.
 */
#include "report_error.h"

#include <QtGlobal>
#include <exception>

#include "errors.h"

namespace {

ErrorDisplay errorDisplay;

}  // namespace

void SetErrorDisplay(ErrorDisplay display) {
    errorDisplay = std::move(display);
}

void ReportError(const Exception& error) noexcept {
    try {
        if (errorDisplay) {
            errorDisplay(error);
            return;
        }
    } catch (...) {
        // The box itself failed (out of memory, most likely).
    }
    // Reached when no display is set or when the display threw; one that returns normally has
    // already left the function.
    qCritical("%s", error.what());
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
