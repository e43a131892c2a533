// The run of the start procedure and its ways out.
#include "host/runtime.hpp"

#include "dbf/workspace.hpp"
#include "error/default_handler.hpp"
#include "error/fatal_log.hpp"
#include "term/terminal.hpp"
#include "text/cp437.hpp"
#include "vm/exit.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace rt {

namespace {

// Closes what is still open after the run has been cut short. Errors of the
// close cannot be answered by anyone any more: they go to the error stream
// and the close goes on.
void close_quietly(Vm& vm, Workspace& db, const std::string& who, std::string& notes) {
    vm.error_handler() = [&notes](const Error& e) {
        notes += e.text();
        if (auto os = e.os_line(); !os.empty()) notes += " " + os;
        notes += "\n";
        return Recovery::Default;
    };
    try {
        db.close_all();
    } catch (const std::exception& x) {
        notes += who + "closing the tables failed: " + x.what() + "\n";
    } catch (...) { notes += who + "closing the tables failed\n"; }
}

// The operator's message when the device is smaller than the program
// needs: whatever it drew there could not be read, its alerts included.
std::optional<std::string> too_small(const std::string& who, DeviceSize device,
                                     Vm::ScreenNeed need) {
    if (device.rows >= need.rows && device.cols >= need.cols) return std::nullopt;
    auto counted = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return who + "the terminal has " + counted(device.rows, "row", "rows") + " and " +
           counted(device.cols, "column", "columns") + "; at least " +
           counted(need.rows, "row", "rows") + " and " + counted(need.cols, "column", "columns") +
           " are needed\n";
}

} // namespace

int run(Driver& driver, const RunConfig& config, const ProgramRegistrar& program,
        ErrorStream& err) {
    // The program's name begins every message of the run's own, a
    // driver's failure to start included.
    const std::string who = config.program_name + ": ";
    try {
        driver.start();
    } catch (const std::exception& x) {
        driver.stop();
        err.write(who + x.what() + "\n");
        return 1;
    }

    int code = 0;
    std::string message;
    {
        // Built inside the ways out: a failure while the run is being set
        // up ends it as one during the run does, with the device given back.
        std::optional<Vm> vm;
        std::optional<Terminal> term;
        std::optional<Workspace> db;
        auto close_what_is_open = [&] {
            if (db) close_quietly(*vm, *db, who, message);
        };
        try {
            vm.emplace();
            install_default_error_handler(*vm, config.alerts);
            term.emplace(driver, *vm);
            db.emplace(*vm, config.working_dir, config.files);
            program(*vm);
            if (auto refusal = too_small(who, driver.device_size(), vm->screen_need())) {
                message = *refusal;
                code = 1;
            } else {
                Args args;
                for (const auto& a : config.args) args.emplace_back(a);
                vm->call("MAIN", args);
                // The runtime closes whatever the program left open; errors
                // here still reach the alert, the program's frames are gone.
                db->close_all();
                driver.show_last(term->screen());
            }
        } catch (const QuitSignal& q) {
            message = q.message;
            code = q.exit_code;
            close_what_is_open();
        } catch (const CancelSignal& c) {
            message = c.message;
            code = 1;
            close_what_is_open();
        } catch (const TerminateSignal& t) {
            code = 128 + t.signal_number;
            close_what_is_open();
        } catch (const std::exception& x) {
            std::string what = x.what();
            close_what_is_open();
            append_fatal_log(config.working_dir, what);
            message = who + "unrecoverable internal error: " + what + "\n" + message;
            code = 1;
        } catch (...) {
            close_what_is_open();
            append_fatal_log(config.working_dir, "an unknown exception escaped");
            message = who + "unrecoverable internal error\n" + message;
            code = 1;
        }
        // Released in the reverse order of their making, before the device
        // is given back.
        db.reset();
        term.reset();
        vm.reset();
    }
    driver.stop();
    // The message may carry names from a table's header or from the disk:
    // their bytes go out as their glyphs, so that none can act on the
    // terminal as a control sequence.
    if (!message.empty()) err.write(cp437::lines_to_utf8(message));
    return code;
}

} // namespace rt
