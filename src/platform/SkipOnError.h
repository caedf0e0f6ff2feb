#pragma once

#include <exception>

// Start-up and shut-down run each statement on its own: a statement that fails is abandoned
// and the next one runs, so one bad setting or file never stops the program from starting or
// from closing.
namespace platform {

template <typename Statement> void skipOnError(Statement&& statement)
{
    try {
        statement();
    } catch (const std::exception&) {
        // Abandoned; the next statement runs.
    }
}

} // namespace platform
