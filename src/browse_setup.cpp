// The description of the item grid: the separator texts (CP437 bytes), the
// field names, headings and display pictures of the five columns, created as
// private variables of MAIN in that order, then the browse colour and the
// starting key Ctrl+PgDn, which opens the grid on its last record.
#include "browse_setup.hpp"

#include "browse/dbedit.hpp"
#include "names.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"

namespace varneli {

namespace {
rt::Value texts(std::initializer_list<const char*> items) {
    rt::Array a;
    for (const char* s : items) a.emplace_back(std::string(s));
    return rt::Value::make_array(std::move(a));
}
} // namespace

int GridLayout::right() const { return rt::MAXCOL() - 1; }

GridLayout grid_layout() {
    GridLayout g;
    g.heading_separator = "\xCD\xD1\xCD";
    g.column_separator = " \xB3 ";
    g.footing_separator = "\xCD\xCF\xCD";
    g.fields = texts({"COD", "DESCRICAO", "PRECO", "QTD", "DATA"});
    g.headings = texts({"Codigo", "Descricao", "Preco", "Qtd", "Data"});
    rt::Array pictures;
    pictures.emplace_back(std::string("@ez 99999"));
    pictures.emplace_back(rt::REPLICATE("x", 20));
    pictures.emplace_back(std::string("999,999.99"));
    pictures.emplace_back(std::string("@ez 999"));
    pictures.emplace_back();  // NIL: the date column takes its default form
    g.pictures = rt::Value::make_array(std::move(pictures));
    return g;
}

void run_browse() {
    rt::Vm& vm = rt::Vm::current();
    GridLayout grid = grid_layout();
    at();
    vm.private_create(var::HeadingSeparator, rt::Value(grid.heading_separator));
    vm.private_create(var::ColumnSeparator, rt::Value(grid.column_separator));
    vm.private_create(var::FootingSeparator, rt::Value(grid.footing_separator));
    at();
    vm.private_create(var::Fields, grid.fields);
    vm.private_create(var::Headings, grid.headings);
    vm.private_create(var::Pictures, grid.pictures);
    at();
    rt::SETCOLOR(color::Browse);
    at();
    rt::KEYBOARD(std::string(1, static_cast<char>(keycode::CtrlPgDn)));
    at();
    rt::DBEDIT(grid.top, grid.left, grid.bottom, grid.right(), vm.read_name(var::Fields),
               rt::Value(std::string(routine::CallbackText)), vm.read_name(var::Pictures), vm.read_name(var::Headings),
               vm.read_name(var::HeadingSeparator), vm.read_name(var::ColumnSeparator),
               vm.read_name(var::FootingSeparator));
}

} // namespace varneli
