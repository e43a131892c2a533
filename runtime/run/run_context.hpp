// What one run works on, handed down: the virtual machine (routines, memory
// variables, call stack, settings), the terminal (screen, colours, keys) and
// the work areas. The browse, the edit session, GET and the record walk are
// given one instead of looking anything up, so that each can be built on
// objects of a test's own.
//
// Invariant: the three belong to one run and outlive every context made of
// them.
#pragma once

#include "dbf/workspace.hpp"
#include "term/terminal.hpp"
#include "vm/vm.hpp"

namespace rt {

struct RunContext {
    Vm& vm;
    Terminal& term;
    Workspace& db;

    // The run the program's calls act on: the upper-case functions that
    // the program calls start from it; nothing below them looks it up.
    static RunContext current();
};

} // namespace rt
