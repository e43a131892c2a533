// What the table driver's tests share: a runtime with a work-area set over a
// fresh temporary directory, an error handler that records every error and
// answers as the test asks (Retry, Default or Quit), item records, and the
// temporary directory and file helpers every level of the tests shares.
#pragma once

#include "dbf/workarea.hpp"
#include "dbf/workspace.hpp"
#include "item_table.hpp"
#include "support/item_tables.hpp"
#include "support/temp_dir.hpp"
#include "table_writer.hpp"
#include "vm/error.hpp"
#include "vm/exit.hpp"
#include "vm/settings.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbf_test {

using testing_support::file_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

enum class Answer { Retry, Default, Quit };

// An item record: code, description, price, quantity, date.
inline std::vector<tools::Cell> item(long long cod, std::string desc, double price = 1.5,
                                     long long qtd = 1, tools::Ymd date = {2024, 3, 1}) {
    return {cod, std::move(desc), price, qtd, date};
}

// A small table of two items.
inline tools::TableWriter two_items() {
    tools::TableWriter w(tools::item_fields());
    w.add(item(1, "Parafuso")).add(item(2, "Porca"));
    return w;
}

// An error of the table's open or reads, with Retry and Default offered.
inline void expect_error(const rt::Error& e, int code, const char* description, int os_code) {
    EXPECT_EQ(e.subsystem, "DBFNTX");
    EXPECT_EQ(e.code, code);
    EXPECT_EQ(e.description, description);
    EXPECT_EQ(e.operation, "ITENS.dbf");
    EXPECT_EQ(e.os_code, os_code);
    EXPECT_TRUE(e.can_retry);
    EXPECT_TRUE(e.can_default);
}

// A runtime (Vm, error handler, workspace over a temporary directory) for
// one test, its tables reached through `files`.
class Env {
  public:
    explicit Env(std::shared_ptr<rt::FileIo> files = rt::platform_file_io()) {
        rt::set_error_handler([this](const rt::Error& e) {
            errors.push_back(e);
            if (on_error) on_error(e);
            Answer a = answers.empty() ? Answer::Default : answers.front();
            if (!answers.empty()) answers.pop_front();
            if (a == Answer::Quit) throw rt::QuitSignal{e.text(), 1};
            // Only what the error allows: a test that answers otherwise has
            // found a wrong error.
            if (a == Answer::Retry) {
                EXPECT_TRUE(e.can_retry) << e.text();
                return rt::Recovery::Retry;
            }
            EXPECT_TRUE(e.can_default) << e.text();
            return rt::Recovery::Default;
        });
        ws.emplace(vm, dir.path().string(), std::move(files));
    }
    ~Env() { ws.reset(); }

    std::string path(const std::string& name = "ITENS.dbf") const { return (dir / name).string(); }
    void write_table(const tools::TableWriter& w, const std::string& name = "ITENS.dbf") const {
        w.write(path(name));
    }
    bool open(const std::string& name = "ITENS") {
        return rt::DBUSEAREA(true, rt::Value(), name, rt::Value(), false, false);
    }
    void deleted_on(bool on = true) { vm.settings().set(rt::set::Deleted, rt::Value(on)); }
    // What the current area's table is open as, answered as the record
    // functions answer with no table in use.
    std::string alias() {
        const auto* t = ws->table();
        return t ? t->alias() : std::string();
    }
    long long lastrec() {
        const auto* t = ws->table();
        return t ? static_cast<long long>(t->lastrec()) : 0;
    }
    bool deleted() {
        const auto* t = ws->table();
        return t && t->deleted();
    }

    rt::Vm vm;
    TempDir dir;
    std::vector<rt::Error> errors;
    std::deque<Answer> answers;                     // used up one per error; then Default
    std::function<void(const rt::Error&)> on_error; // runs before the answer
    std::optional<rt::Workspace> ws;
};

} // namespace dbf_test
