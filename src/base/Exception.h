#pragma once
// The base of every error class of the system: an exception that carries a message.
#include <stdexcept>
#include <string>

namespace keplo {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
    std::string Message() const { return what(); }
};

} // namespace keplo
