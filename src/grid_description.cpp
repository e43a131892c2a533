// The description of the item grid: the separator texts (CP437 bytes) and the
// field names, headings and display pictures of the five columns.
#include "grid_description.hpp"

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

int GridDescription::right() const { return rt::MAXCOL() - 1; }

GridDescription grid_description() {
    GridDescription g;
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
    pictures.emplace_back(); // NIL: the date column takes its default form
    g.pictures = rt::Value::make_array(std::move(pictures));
    return g;
}

} // namespace varneli
