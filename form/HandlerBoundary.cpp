// Exceptions stop at the handler boundary and go to the application's error display.
#include "form/HandlerBoundary.h"

#include <QtGlobal>
#include <utility>

namespace form {

namespace {

ExceptionHandler& Installed()
{
    static ExceptionHandler handler;
    return handler;
}

}  // namespace

ExceptionHandler SetExceptionHandler(ExceptionHandler handler)
{
    return std::exchange(Installed(), std::move(handler));
}

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (Installed())
            Installed()(std::current_exception());
        else
            qWarning("An exception left an event handler and no application handler is installed");
    }
}

}  // namespace form
