/*
 * Converts the message once and stores it, so what()'s pointer outlives the call.
 */
#include "framework/core/Exceptions.h"

const char *RuntimeException::what() const noexcept {
    if (utf8_.empty())
        utf8_ = message_.isEmpty() ? std::string("RuntimeException") : message_.toStdString();
    return utf8_.c_str();
}
