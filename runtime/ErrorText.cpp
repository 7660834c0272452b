// The error box's text.
#include "runtime/ErrorText.h"

#include "runtime/Errors.h"

namespace rt {

std::string ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};  // not an exception class of the program
    }
}

std::string WithPeriod(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

}  // namespace rt
