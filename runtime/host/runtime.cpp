// The run of the start procedure and its ways out.
#include "host/runtime.hpp"

#include "dbf/workspace.hpp"
#include "error/default_handler.hpp"
#include "error/fatal_log.hpp"
#include "term/terminal.hpp"
#include "text/cp437.hpp"
#include "vm/exit.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace rt {

namespace {

// Closes what is still open after the run has been cut short. Errors of the
// close cannot be answered by anyone any more: they go to the error stream
// and the close goes on. Each is also kept in `logged` with the system's
// error behind it, a line of its own, for the fatal log of a fault.
void close_quietly(Vm& vm, Workspace& db, const std::string& who, std::string& notes,
                   std::string& logged) {
    vm.error_handler() = [&notes, &logged](const Error& e) {
        notes += e.text();
        if (auto os = e.os_line(); !os.empty()) notes += " " + os;
        notes += "\n";
        logged += "\nClosing the tables: " + e.logged_text();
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

// How a run ended: the exit code, the text for the error stream, and for
// an internal fault what goes into the fatal log.
struct RunEnd {
    int code = 0;
    std::string message;
    std::optional<std::string> fault;
};

// The end that the exception being handled stands for: each way out of the
// run (exit.hpp) and any other exception, an internal fault.
RunEnd end_of(std::exception_ptr thrown, const std::string& who) {
    try {
        std::rethrow_exception(thrown);
    } catch (const QuitSignal& q) {
        return {q.exit_code, q.message, std::nullopt};
    } catch (const CancelSignal& c) {
        return {1, c.message, std::nullopt};
    } catch (const TerminateSignal& t) {
        return {128 + t.signal_number, "", std::nullopt};
    } catch (const FatalError& f) {
        return {1, who + "unrecoverable internal error: " + f.what() + "\n", f.logged};
    } catch (const std::exception& x) {
        return {1, who + "unrecoverable internal error: " + x.what() + "\n", x.what()};
    } catch (...) {
        return {1, who + "unrecoverable internal error\n", "an unknown exception escaped"};
    }
}

// The objects of one run, made one after another inside the ways out, so
// that a failure while the run is being set up ends it as one during the
// run does; as members they go in the reverse order of their making.
struct RunObjects {
    std::optional<Vm> vm;
    std::optional<Terminal> term;
    std::optional<Workspace> db;
};

// Gives the device back when the run's scope is left, whichever way.
class DeviceGivenBack {
  public:
    explicit DeviceGivenBack(Driver& driver) : driver_(driver) {}
    ~DeviceGivenBack() { driver_.stop(); }
    DeviceGivenBack(const DeviceGivenBack&) = delete;
    DeviceGivenBack& operator=(const DeviceGivenBack&) = delete;

  private:
    Driver& driver_;
};

// Runs MAIN on the started device and closes the tables, whichever way
// the run ends; the run's objects are gone when it returns.
RunEnd run_program(Driver& driver, const RunConfig& config, const ProgramRegistrar& program,
                   const std::string& who) {
    RunObjects run;
    try {
        Vm& vm = run.vm.emplace();
        install_default_error_handler(vm, config.alerts);
        Terminal& term = run.term.emplace(driver, vm);
        Workspace& db = run.db.emplace(vm, config.working_dir, config.files);
        program(vm);
        if (auto refusal = too_small(who, driver.device_size(), vm.screen_need()))
            return {1, *refusal, std::nullopt};
        Args args;
        for (const auto& a : config.args) args.emplace_back(a);
        vm.call("MAIN", args);
        // The runtime closes whatever the program left open; errors here
        // still reach the alert, the program's frames are gone.
        db.close_all();
        driver.show_last(term.screen());
        return {};
    } catch (...) {
        RunEnd end = end_of(std::current_exception(), who);
        std::string closing;
        if (run.db) close_quietly(*run.vm, *run.db, who, end.message, closing);
        if (end.fault) append_fatal_log(config.working_dir, *end.fault + closing);
        return end;
    }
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
    const RunEnd end = [&] {
        const DeviceGivenBack device(driver);
        return run_program(driver, config, program, who);
    }();
    // The message may carry names from a table's header or from the disk:
    // their bytes go out as their glyphs, so that none can act on the
    // terminal as a control sequence.
    if (!end.message.empty()) err.write(cp437::lines_to_utf8(end.message));
    return end.code;
}

} // namespace rt
