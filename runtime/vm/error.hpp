// Runtime errors as values, and the one door through which every layer raises
// them. The handler that decides what happens (the alert box, the Quit path)
// is installed from above; the layers below only learn whether to retry the
// failed operation or to let it fail quietly and go on.
#pragma once

#include <functional>
#include <string>

namespace rt {

// Error codes of the runtime (the numbers the messages show).
namespace errcode {
inline constexpr int NoVariable = 1003;   // BASE: variable does not exist
inline constexpr int Open = 1001;         // table driver: open error
inline constexpr int Read = 1010;         // read error
inline constexpr int Write = 1011;        // write error
inline constexpr int Corruption = 1012;   // corruption detected
inline constexpr int DataType = 1020;     // data type error
inline constexpr int DataWidth = 1021;    // data width error
} // namespace errcode

struct Error {
    std::string subsystem;    // "BASE", "DBFNTX", ...
    int code = 0;             // the number shown after the subsystem
    std::string description;  // "Open error"
    std::string operation;    // the file or field name concerned
    int os_code = 0;          // 0: no operating-system code
    bool can_retry = false;
    bool can_default = false;

    // "Error DBFNTX/1001  Open error: ITENS.dbf"
    std::string text() const;
    // "(DOS Error 2)", or "" when the error carries no OS code.
    std::string os_line() const;
};

enum class Recovery { Retry, Default };

using ErrorHandler = std::function<Recovery(const Error&)>;

// Hands the error to the installed handler. The handler returns Retry or
// Default only when the error allows it; Quit unwinds as an exception.
Recovery raise(const Error& e);

// Installs the handler of the current runtime; returns the previous one.
ErrorHandler set_error_handler(ErrorHandler h);

} // namespace rt
