// Work areas, the current one, and opening a table into an area.
#include "dbf/workspace.hpp"

#include "dbf/table_name.hpp"
#include "vm/error.hpp"
#include "vm/exit.hpp"

namespace rt {

namespace {

// The alias a table gets when none is given: its file name without
// directory and extension, upper-cased.
std::string default_alias(std::string_view file) {
    std::size_t slash = file.rfind('/');
    std::string_view last = slash == std::string_view::npos ? file : file.substr(slash + 1);
    std::size_t dot = last.find('.');
    return symbol_name(last.substr(0, dot));
}

} // namespace

Workspace::Workspace(Vm& vm, std::string working_dir, std::shared_ptr<FileIo> files)
    : dir_(std::move(working_dir)), files_(std::move(files)), vm_(&vm) {
    vm_->set_field_resolver(this);
}

Workspace::~Workspace() {
    try {
        close_all();
    } catch (...) {
        // Nobody is left to answer; whatever could be closed is closed.
    }
    areas_.clear();
    Workspace* previous = registered_.previous();
    vm_->set_field_resolver(previous && previous->vm_ == vm_ ? previous : nullptr);
}

bool Workspace::use(bool new_area, const Value& driver, std::string_view file, const Value& alias,
                    bool shared, bool read_only) {
    dbf::OpenRequest rq;
    if (driver.is_string() && !symbol_name(driver.string()).empty())
        rq.driver = symbol_name(driver.string());
    rq.dir = dir_;
    rq.file = dbf::with_extension(file);
    rq.alias = alias.is_string() && !symbol_name(alias.string()).empty()
                   ? symbol_name(alias.string())
                   : default_alias(file);
    rq.shared = shared;
    rq.read_only = read_only;

    if (new_area) {
        int n = 1;
        while (areas_.count(n)) ++n;
        current_ = n;
    } else {
        close_area();
    }
    for (;;) {
        dbf::OpenResult r = dbf::Table::open(*files_, rq, vm_->settings());
        if (auto* t = std::get_if<std::unique_ptr<dbf::Table>>(&r)) {
            dbf::Table& table = **t;
            areas_[current_] = std::move(*t);
            table.go_top();
            return true;
        }
        if (raise(std::get<Error>(r)) == Recovery::Default) return false;
    }
}

dbf::Table* Workspace::table() {
    auto it = areas_.find(current_);
    return it == areas_.end() ? nullptr : it->second.get();
}

void Workspace::close_area() {
    auto it = areas_.find(current_);
    if (it == areas_.end()) return;
    // An exception from the error door leaves the table in its area, still
    // holding what it could not write, for the next close to try again.
    it->second->close();
    areas_.erase(it);
    ++tables_closed_;
}

void Workspace::close_all() {
    while (!areas_.empty()) {
        auto it = areas_.begin();
        it->second->close();
        areas_.erase(it);
        ++tables_closed_;
    }
    current_ = 1;
}

std::optional<Value> Workspace::read_field(const std::string& name) {
    dbf::Table* t = table();
    if (!t) return std::nullopt;
    int i = t->field_index(name);
    if (i < 0) return std::nullopt;
    return t->get(i);
}

void Workspace::write_field(std::string_view name, const Value& v) {
    for (;;) {
        dbf::Table* t = table();
        const int i = t ? t->field_index(name) : -1;
        if (i >= 0) {
            t->put(i, v);
            return;
        }
        const Error e =
            Error::base(errcode::base::NoVariable, symbol_name(name)).allow_retry().allow_default();
        if (raise(e) == Recovery::Default) return;
    }
}

} // namespace rt
