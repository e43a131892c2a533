// Runtime errors as values, and the one door through which every layer raises
// them. The handler that decides what happens (the alert box, the Quit path)
// is installed from above; the layers below only learn whether to retry the
// failed operation or to let it fail quietly and go on.
//
// An error is built by name: its code carries the one description the code
// has in its subsystem, and what the operator may do besides Quit is added
// by name (allow_retry, allow_default), so that the two cannot be swapped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// An error code and the one description it has in its subsystem.
struct ErrorCode {
    int number;
    std::string_view description;
};

// The error codes of the runtime (the numbers the messages show), one set
// per subsystem: the same number means different things in two subsystems.
namespace errcode {

// The runtime's own errors, subsystem "BASE".
namespace base {
inline constexpr std::string_view Subsystem = "BASE";
inline constexpr ErrorCode UndefinedFunction{1001, "Undefined function"};
inline constexpr ErrorCode NoVariable{1003, "Variable does not exist"};
inline constexpr ErrorCode NoMethod{1004, "No exported method"};
// Arguments a function cannot work with, one code per function family.
inline constexpr ErrorCode TransformArgument{1122, "Argument error"};
inline constexpr ErrorCode GetArgument{1125, "Argument error"}; // __GET, READMODAL, the edit field
inline constexpr ErrorCode DbeditArgument{1127, "Argument error"};
} // namespace base

// The table driver's errors; the subsystem is the driver's name ("DBFNTX").
namespace dbf {
inline constexpr ErrorCode Open{1001, "Open error"};
inline constexpr ErrorCode Read{1010, "Read error"};
inline constexpr ErrorCode Write{1011, "Write error"};
inline constexpr ErrorCode Corruption{1012, "Corruption detected"};
inline constexpr ErrorCode DataType{1020, "Data type error"};
inline constexpr ErrorCode DataWidth{1021, "Data width error"};
} // namespace dbf

} // namespace errcode

struct Error {
    std::string subsystem;   // "BASE", "DBFNTX", ...
    int code = 0;            // the number shown after the subsystem
    std::string description; // "Open error"
    std::string operation;   // the file or field name concerned
    int os_code = 0;         // 0: no operating-system code
    // The system's own words for the failure behind the code, for a
    // maintainer ("errno 28 ENOSPC: No space left on device"); the operator
    // is not shown them. "" when there is none.
    std::string system_error;
    bool can_retry = false;
    bool can_default = false;

    // An error of `subsystem` about `operation` (a file, field, variable or
    // function name) that allows Quit only until more is allowed.
    static Error of(std::string_view subsystem, ErrorCode code, std::string operation);
    // The runtime's own error.
    static Error base(ErrorCode code, std::string operation) {
        return of(errcode::base::Subsystem, code, std::move(operation));
    }
    Error& allow_retry() {
        can_retry = true;
        return *this;
    }
    Error& allow_default() {
        can_default = true;
        return *this;
    }
    Error& with_os_code(int os) {
        os_code = os;
        return *this;
    }
    Error& with_system_error(std::string words) {
        system_error = std::move(words);
        return *this;
    }

    // "Error DBFNTX/1001  Open error: ITENS.dbf"
    std::string text() const;
    // "(DOS Error 2)", or "" when the error carries no OS code.
    std::string os_line() const;
    // The text with every code behind it, for a log: "Error DBFNTX/1011
    // Write error: ITENS.dbf (DOS Error 112; errno 28 ENOSPC: No space left
    // on device)".
    std::string logged_text() const;
};

enum class Recovery { Retry, Default };

using ErrorHandler = std::function<Recovery(const Error&)>;

// Hands the error to the installed handler. The handler returns Retry or
// Default only when the error allows it; Quit unwinds as an exception.
Recovery raise(const Error& e);

// Installs the handler of the current runtime; returns the previous one.
ErrorHandler set_error_handler(ErrorHandler h);

} // namespace rt
