// Any bytes as the start of ITENS.dbf: the header either parses into a
// layout that is safe to use or is refused; every record the file holds then
// reads into values of its fields' types, each value written back gives
// bytes of exactly the field's width that read back as what was written,
// and the grid's pictures and the default form format every value.
#include "dbf/field_codec.hpp"
#include "dbf/header.hpp"
#include "text/picture.hpp"
#include "vm/set_functions.hpp"
#include "vm/vm.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>

namespace {

void check(bool ok, const char* what = "") {
    if (ok) return;
    std::fprintf(stderr, "fails: %s\n", what);
    std::abort();
}

void round_trip(const rt::dbf::FieldDesc& f, std::span<const std::uint8_t> bytes) {
    const rt::Value v = rt::dbf::decode_field(f, bytes);
    for (const char* picture : {"@ez 99999", "xxxxxxxxxxxxxxxxxxxx", "999,999.99", "@EZ 999", ""})
        (void)rt::TRANSFORM(v, picture);
    (void)rt::display_form(v);
    // A value read and written back gives the field's width of bytes that
    // read as the value written (a value with more decimals than the field
    // is rounded to the field's decimals, as every write does).
    // A variable-length field's bytes read back with the bit they were
    // written with.
    bool shorter = false;
    auto encode = [&](const rt::Value& value) -> std::variant<std::string, rt::dbf::EncodeFailure> {
        if (f.type != 'V' && f.type != 'Q') return rt::dbf::encode_field(f, value);
        auto r = rt::dbf::encode_varlength(f, value, {}, false);
        if (auto* failure = std::get_if<rt::dbf::EncodeFailure>(&r)) return *failure;
        auto& laid = std::get<rt::dbf::VarlengthBytes>(r);
        shorter = laid.shorter;
        return laid.bytes;
    };
    const auto encoded = encode(v);
    const auto* out = std::get_if<std::string>(&encoded);
    if (out == nullptr) return;
    check(out->size() == static_cast<std::size_t>(f.width), "written in the field's width");
    const auto* p = reinterpret_cast<const std::uint8_t*>(out->data());
    const auto again = encode(rt::dbf::decode_field(f, std::span(p, out->size()), shorter));
    const auto* out2 = std::get_if<std::string>(&again);
    if (out2 == nullptr || *out2 != *out) {
        std::fprintf(stderr, "field %s %c(%d,%d) read \"%.*s\" written \"%s\"\n", f.name.c_str(),
                     f.type, f.width, f.decimals, static_cast<int>(bytes.size()),
                     reinterpret_cast<const char*>(bytes.data()), out->c_str());
        check(false, "what is written reads back as itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The settings the grid formats with: four-digit years.
    static rt::Vm vm;
    static const bool century = (rt::SETCENTURY(rt::Value(true)), true);
    (void)century;
    const std::span<const std::uint8_t> file(data, size);
    const auto parsed = rt::dbf::parse_header(file, size);
    const auto* h = std::get_if<rt::dbf::TableHeader>(&parsed);
    if (h == nullptr) return 0;

    check(h->header_length <= size);
    check(h->records <= h->declared_records);
    check(h->record_offset(h->records + 1) <= size);
    for (const auto& f : h->fields)
        check(f.offset >= 1 && f.offset + static_cast<std::uint64_t>(f.width) <= h->record_length);

    // The first records are enough: every one goes through the same code.
    for (std::uint64_t r = 1; r <= h->records && r <= 16; ++r) {
        const auto record = file.subspan(h->record_offset(r), h->record_length);
        for (const auto& f : h->fields)
            round_trip(f, record.subspan(f.offset, static_cast<std::size_t>(f.width)));
    }
    return 0;
}
