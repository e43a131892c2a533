// Writing a field: the value stored by the field's type into the record,
// the record written to the file at the next move or at close as exactly
// its own bytes (nothing else of the file differs, header included), the
// width and type errors that store nothing, and the disk failures that are
// never silent and leave each field on disk either old or new.
#include "dbf_fixture.hpp"
#include "support/exclusive_hold.hpp"
#include "support/faulty_file_io.hpp"
#include "text/dates.hpp"

#include <cerrno>
#include <cstdio>
#include <ostream>

namespace {

using namespace dbf_test;
using testing_support::FaultyFileIo;
using Op = FaultyFileIo::Op;

// The item fields and a logical one; three records.
tools::TableWriter table() {
    auto fields = tools::item_fields();
    fields.push_back({"ATIVO", 'L', 1, 0});
    tools::TableWriter w(fields);
    w.last_update({2023, 11, 5});
    for (long long i = 1; i <= 3; ++i) {
        auto cells = item(i * 10, "item " + std::to_string(i), 2.5 * static_cast<double>(i), i,
                          {2024, 1, static_cast<int>(i)});
        cells.push_back(true);
        w.add(cells);
    }
    return w;
}

// Where field `name` of record `recno` lies in the file.
struct Spot {
    std::size_t at, width;
};
Spot spot(const tools::TableWriter& w, const std::string& name, int recno) {
    for (std::size_t i = 0; i < w.fields().size(); ++i)
        if (w.fields()[i].name == name)
            return {w.field_position(static_cast<std::uint64_t>(recno), i),
                    static_cast<std::size_t>(w.fields()[i].width)};
    throw std::logic_error("no field " + name);
}

// `after` is `before` with only the bytes at `s` replaced by `bytes`.
void expect_only_changed(const std::string& before, const std::string& after, Spot s,
                         const std::string& bytes) {
    ASSERT_EQ(bytes.size(), s.width);
    std::string expected = before;
    expected.replace(s.at, s.width, bytes);
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], expected[i]) << "byte " << i << " (the field is at " << s.at << ")";
}

struct Put {
    const char* field;
    rt::Value value;
    std::string stored;
};

TEST(FieldPut, StoresByTypeAndChangesNothingElseOfTheFile) {
    const Put cases[] = {
        {"DESCRICAO",
         rt::Value("Caf\x82 mo\xa1"
                   "do 500g"),
         "Caf\x82 mo\xa1"
         "do 500g" +
             std::string(15, ' ')},
        {"DESCRICAO", rt::Value(std::string(40, 'x')), std::string(30, 'x')},
        {"DESCRICAO", rt::Value(""), std::string(30, ' ')},
        {"COD", rt::Value::of(7), "    7"},
        {"COD", rt::Value(rt::Number::real(99998.5, 10, 1)), "99999"},
        {"PRECO", rt::Value(rt::Number::real(12.345, 10, 3)), "    12.35"},
        {"PRECO", rt::Value::of(5), "     5.00"},
        {"PRECO", rt::Value(rt::Number::real(-0.5, 5, 1)), "    -0.50"},
        {"QTD", rt::Value::of(-12), "-12"},
        {"DATA", rt::Value(rt::date_of(2024, 2, 29)), "20240229"},
        {"DATA", rt::Value(rt::Date{}), "        "},
        {"ATIVO", rt::Value(false), "F"},
        {"ativo", rt::Value(true), "T"},
    };
    for (const auto& c : cases) {
        Env env;
        env.write_table(table());
        const std::string before = file_bytes(env.path());
        ASSERT_TRUE(env.open());
        rt::DBGOTO(2);
        rt::field_put(c.field, c.value);
        EXPECT_TRUE(env.errors.empty()) << c.field;
        rt::DBSKIP(1);
        rt::DBCLOSEALL();
        expect_only_changed(before, file_bytes(env.path()),
                            spot(table(), rt::symbol_name(c.field), 2), c.stored);
    }
}

// Read by another open of the file while the table holds it, which only
// advisory locks allow.
TEST(FieldPut, TheFileHasTheValueAtTheNextMoveNotBefore) {
    Env env;
    env.write_table(table());
    const std::string before = file_bytes(env.path());
    ASSERT_TRUE(env.open());
    rt::DBGOTO(2);
    rt::field_put("QTD", rt::Value::of(-12));
    EXPECT_EQ(file_bytes(env.path()), before);
    rt::DBSKIP(1);
    expect_only_changed(before, file_bytes(env.path()), spot(table(), "QTD", 2), "-12");
    EXPECT_TRUE(env.errors.empty());
}

// Two fields changed apart from each other reach the file as their own
// bytes: the field between them, which another program changed after the
// record was read, and the deletion flag it set, keep what it wrote.
TEST(FieldPut, OnlyTheChangedFieldsAreWrittenAroundAnotherProgramsChange) {
    Env env;
    env.write_table(table());
    ASSERT_TRUE(env.open());
    rt::DBGOTO(2);
    rt::field_put("DESCRICAO", rt::Value("Nova"));
    rt::field_put("QTD", rt::Value::of(-12));
    std::string theirs = file_bytes(env.path());
    const Spot price = spot(table(), "PRECO", 2);
    theirs.replace(price.at, price.width, "   777.00");
    theirs[table().record_offset(2)] = '*';
    write_bytes(env.path(), theirs);
    rt::DBSKIP(1);
    std::string expected = theirs;
    const Spot description = spot(table(), "DESCRICAO", 2), quantity = spot(table(), "QTD", 2);
    expected.replace(description.at, description.width, "Nova" + std::string(26, ' '));
    expected.replace(quantity.at, quantity.width, "-12");
    EXPECT_EQ(file_bytes(env.path()), expected);
    EXPECT_TRUE(env.errors.empty());
}

TEST(FieldPut, TheValueIsReadBackFromTheRecordBeforeAndAfterItIsWritten) {
    Env env;
    env.write_table(table());
    ASSERT_TRUE(env.open());
    rt::DBGOTO(3);
    rt::field_put("PRECO", rt::Value(rt::Number::real(19.99, 10, 2)));
    rt::field_put("DESCRICAO", rt::Value("Trena de a\x87o 5m"));
    EXPECT_DOUBLE_EQ(rt::field_get("PRECO")->number().as_double(), 19.99);
    rt::DBGOTOP();
    rt::DBGOBOTTOM();
    EXPECT_DOUBLE_EQ(rt::field_get("PRECO")->number().as_double(), 19.99);
    EXPECT_EQ(rt::field_get("DESCRICAO")->string(), "Trena de a\x87o 5m" + std::string(15, ' '));
}

TEST(FieldPut, APendingChangeIsWrittenAtClose) {
    Env env;
    env.write_table(table());
    const std::string before = file_bytes(env.path());
    ASSERT_TRUE(env.open());
    rt::field_put("QTD", rt::Value::of(999));
    rt::DBCLOSEALL();
    expect_only_changed(before, file_bytes(env.path()), spot(table(), "QTD", 1), "999");
}

struct Refused {
    const char* field;
    rt::Value value;
    int code;
    const char* description;
};

TEST(FieldPut, AValueTheFieldCannotHoldStoresNothing) {
    const Refused cases[] = {
        {"COD", rt::Value::of(100000), 1021, "Data width error"},
        {"COD", rt::Value::of(-10000), 1021, "Data width error"},
        {"PRECO", rt::Value(rt::Number::real(1234567.5, 10, 1)), 1021, "Data width error"},
        {"QTD", rt::Value::of(1000), 1021, "Data width error"},
        {"COD", rt::Value("12"), 1020, "Data type error"},
        {"DESCRICAO", rt::Value::of(1), 1020, "Data type error"},
        {"DATA", rt::Value("20240101"), 1020, "Data type error"},
        {"ATIVO", rt::Value::of(1), 1020, "Data type error"},
        {"PRECO", rt::Value(), 1020, "Data type error"},
    };
    for (const auto& c : cases) {
        Env env;
        env.write_table(table());
        const std::string before = file_bytes(env.path());
        ASSERT_TRUE(env.open());
        const rt::Value old = *rt::field_get(c.field);
        rt::field_put(c.field, c.value);
        ASSERT_EQ(env.errors.size(), 1u) << c.field;
        const rt::Error& e = env.errors[0];
        EXPECT_EQ(e.subsystem, "DBFNTX");
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.description, c.description);
        EXPECT_EQ(e.operation, rt::symbol_name(c.field));
        EXPECT_EQ(e.os_code, 0);
        EXPECT_FALSE(e.can_retry); // Quit and Default only
        EXPECT_TRUE(e.can_default);
        // After Default the field keeps its value, in the record and on disk.
        EXPECT_EQ(*rt::field_get(c.field), old) << c.field;
        rt::DBSKIP(1);
        rt::DBCLOSEALL();
        EXPECT_EQ(file_bytes(env.path()), before) << c.field;
    }
}

TEST(FieldPut, QuitOnAWidthErrorKeepsTheChangesMadeBefore) {
    Env env;
    env.write_table(table());
    const std::string before = file_bytes(env.path());
    ASSERT_TRUE(env.open());
    rt::field_put("QTD", rt::Value::of(5));
    env.answers = {Answer::Quit};
    EXPECT_THROW(rt::field_put("COD", rt::Value::of(1234567)), rt::QuitSignal);
    // The start-up code closes what is left open on its way out.
    env.ws->close_all();
    expect_only_changed(before, file_bytes(env.path()), spot(table(), "QTD", 1), "  5");
}

TEST(FieldPut, OnTheEndOfFileRecordNothingIsWrittenAndNoErrorRaised) {
    struct Case {
        const char* what;
        tools::TableWriter w;
    };
    tools::TableWriter empty(tools::item_fields());
    tools::TableWriter all_deleted(tools::item_fields());
    all_deleted.add(item(1, "a"), true).add(item(2, "b"), true);
    for (const auto& c : {Case{"empty", empty}, Case{"all deleted", all_deleted}}) {
        Env env;
        env.deleted_on();
        env.write_table(c.w);
        const std::string before = file_bytes(env.path());
        ASSERT_TRUE(env.open());
        ASSERT_TRUE(rt::EOF_());
        rt::field_put("COD", rt::Value::of(7));
        rt::field_put("COD", rt::Value::of(9999999)); // not even a width error
        rt::field_put("DESCRICAO", rt::Value("x"));
        EXPECT_TRUE(rt::field_get("COD")->number().is_zero()) << c.what;
        rt::DBGOTOP();
        rt::DBCLOSEALL();
        EXPECT_TRUE(env.errors.empty()) << c.what;
        EXPECT_EQ(file_bytes(env.path()), before) << c.what;
    }
}

TEST(FieldPut, AFieldThatDoesNotExistIsVariableDoesNotExist) {
    Env env;
    env.write_table(table());
    ASSERT_TRUE(env.open());
    rt::field_put("nada", rt::Value::of(1));
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].text(), "Error BASE/1003  Variable does not exist: NADA");
}

// The item table over the faulty file layer, open, with the file's bytes
// as they were before anything was written.
struct FaultyTable {
    FaultyTable() {
        env.write_table(table());
        before = file_bytes(env.path());
        EXPECT_TRUE(env.open());
    }
    std::shared_ptr<FaultyFileIo> seam = std::make_shared<FaultyFileIo>();
    Env env{seam};
    std::string before;
};

// A disk failure, how the operator answers it, and what the file then holds.
struct Failure {
    const char* what;
    std::function<void(FaultyFileIo&)> arm;
    std::vector<Answer> answers;
    std::vector<int> os_codes; // one per alert, in order
    std::size_t retries;       // how many alerts, the first ones, offer Retry
    bool new_on_disk;
    // Armed when the first alert shows, before it is answered.
    std::function<void(FaultyFileIo&)> at_first_alert = nullptr;
};

std::ostream& operator<<(std::ostream& os, const Failure& f) { return os << f.what; }

class WriteFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(WriteFailure, IsReportedAndLeavesTheFieldOldOrNew) {
    const Failure& f = GetParam();
    FaultyTable t;
    rt::DBGOTO(2);
    const std::string old_description = rt::field_get("DESCRICAO")->string();
    const std::string description = "Caf\x82 torrado e mo\xa1"
                                    "do 500g     "; // all 30 positions new
    rt::field_put("DESCRICAO", rt::Value(description));
    f.arm(*t.seam);
    if (f.at_first_alert)
        t.env.on_error = [&](const rt::Error&) {
            if (t.env.errors.size() == 1) f.at_first_alert(*t.seam);
        };
    t.env.answers.assign(f.answers.begin(), f.answers.end());
    rt::DBSKIP(1);
    // The record shows what the file holds.
    rt::DBGOTO(2);
    EXPECT_EQ(rt::field_get("DESCRICAO")->string(), f.new_on_disk ? description : old_description);
    rt::DBCLOSEALL();
    t.seam->heal();

    ASSERT_EQ(t.env.errors.size(), f.answers.size());
    for (std::size_t i = 0; i < t.env.errors.size(); ++i) {
        const rt::Error& e = t.env.errors[i];
        EXPECT_EQ(e.text(), "Error DBFNTX/1011  Write error: ITENS.dbf");
        EXPECT_EQ(e.os_code, f.os_codes.at(i));
        EXPECT_EQ(e.can_retry, i < f.retries) << "alert " << i;
        EXPECT_TRUE(e.can_default);
    }
    const Spot s = spot(table(), "DESCRICAO", 2);
    const std::string after = file_bytes(t.env.path());
    if (f.new_on_disk)
        expect_only_changed(t.before, after, s, description);
    else
        EXPECT_EQ(after, t.before);
    // The lock went with the close.
    EXPECT_TRUE(testing_support::free_to_hold(t.env.path()));
}

// How a table's writes fail, and how the operator answers.
auto fails(Op op, int code, int times = 1) {
    return [=](FaultyFileIo& io) { io.fail(op, code, times); };
}
auto short_writes(int times) {
    return [=](FaultyFileIo& io) { io.short_write(times); };
}
constexpr int kAlways = FaultyFileIo::kAlways;
using rt::dos::DiskFull;
using rt::dos::WriteFault;
constexpr Answer kRetry = Answer::Retry, kDefault = Answer::Default;
constexpr bool kNew = true, kOld = false; // what the file holds afterwards

const Failure kFailures[] = {
    {"full disk once, Retry", fails(Op::Write, DiskFull), {kRetry}, {112}, 1, kNew},
    {"I/O error twice, Retry twice",
     fails(Op::Write, WriteFault, 2),
     {kRetry, kRetry},
     {29, 29},
     2,
     kNew},
    {"short write once, Retry", short_writes(1), {kRetry}, {112}, 1, kNew},
    {"full disk once, Default", fails(Op::Write, DiskFull), {kDefault}, {112}, 1, kOld},
    // Default at the old bytes' failure too: they are tried once more
    // at the next move, whose failure offers no Retry.
    {"full disk for good, Default",
     fails(Op::Write, DiskFull, kAlways),
     {kDefault, kDefault, kDefault},
     {112, 112, 112},
     2,
     kOld},
    {"short writes for good, Retry then Default",
     short_writes(kAlways),
     {kRetry, kDefault, kDefault, kDefault},
     {112, 112, 112, 112},
     3,
     kOld},
    {"flush of the record fails once, Retry",
     fails(Op::SyncData, WriteFault),
     {kRetry},
     {29},
     1,
     kNew},
    {"flush of the record fails once, Default",
     fails(Op::SyncData, WriteFault),
     {kDefault},
     {29},
     1,
     kOld},
    {"flush of the record fails for good, Default",
     fails(Op::SyncData, WriteFault, kAlways),
     {kDefault, kDefault, kDefault},
     {29, 29, 29},
     2,
     kOld},
    {"flush of the record fails, its rewrite comes out short, Default",
     fails(Op::SyncData, WriteFault),
     {kRetry, kDefault},
     {29, 112},
     2,
     kOld,
     short_writes(1)},
    {"flush at the end fails once, Retry", fails(Op::Sync, WriteFault), {kRetry}, {29}, 1, kNew},
    {"flush at the end fails for good, Default",
     fails(Op::Sync, WriteFault, kAlways),
     {kDefault},
     {29},
     1,
     kNew},
    {"close fails, Default", fails(Op::Close, WriteFault), {kDefault}, {29}, 0, kNew},
};

INSTANTIATE_TEST_SUITE_P(Disk, WriteFailure, ::testing::ValuesIn(kFailures), [](const auto& test) {
    std::string n;
    for (const char* p = test.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST(FieldPut, ARetriedFlushWritesTheRecordAgainFirst) {
    FaultyTable t;
    rt::field_put("QTD", rt::Value::of(7));
    const int writes = t.seam->calls(Op::Write);
    t.seam->fail(Op::SyncData, rt::dos::WriteFault);
    t.env.answers = {Answer::Retry};
    rt::DBSKIP(1);
    EXPECT_EQ(t.seam->calls(Op::Write), writes + 2);
    EXPECT_EQ(t.seam->calls(Op::SyncData), 2);
}

// Beside the code the operator is shown, a write error keeps the system's
// own error behind it for a maintainer, in the system's words; a failure
// the table finds itself (a write that moved fewer bytes) has none.
TEST(FieldPut, AWriteErrorKeepsTheSystemsOwnErrorInItsWords) {
#ifdef _WIN32
    constexpr int kNoSpace = 112, kIoError = 29;
#else
    constexpr int kNoSpace = ENOSPC, kIoError = EIO;
#endif
    struct Case {
        const char* what;
        std::function<void(FaultyFileIo&)> arm;
        int os_code;
        int system;
    };
    const Case cases[] = {
        {"full disk", [](auto& io) { io.fail(Op::Write, rt::dos::DiskFull); }, 112, kNoSpace},
        {"failed flush", [](auto& io) { io.fail(Op::SyncData, rt::dos::WriteFault); }, 29,
         kIoError},
        {"short write", [](auto& io) { io.short_write(1); }, 112, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyTable t;
        rt::field_put("QTD", rt::Value::of(432));
        c.arm(*t.seam);
        t.env.answers = {Answer::Default};
        rt::DBSKIP(1);
        ASSERT_EQ(t.env.errors.size(), 1u);
        EXPECT_EQ(t.env.errors[0].os_code, c.os_code);
        EXPECT_EQ(t.env.errors[0].system_error, rt::system_error_words(c.system));
        EXPECT_EQ(t.env.errors[0].system_error.empty(), c.system == 0);
    }
}

// Quit at a failed write or flush: the close on the way out leaves the
// file as the message said, without the change. Where the file may hold
// part of it (a short write, a write whose flush failed) the old bytes go
// back and are flushed.
TEST(FieldPut, QuitAtAFailedWriteOrFlushLeavesTheFileWithoutTheChange) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileIo&)> arm;
        int writes_after; // by the close on the way out
    };
    const Case cases[] = {
        {"full disk", [](auto& io) { io.fail(Op::Write, rt::dos::DiskFull); }, 1},
        {"short write", [](auto& io) { io.short_write(1); }, 1},
        {"failed flush", [](auto& io) { io.fail(Op::SyncData, rt::dos::WriteFault); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyTable t;
        rt::field_put("DESCRICAO", rt::Value(std::string(30, 'X')));
        rt::field_put("QTD", rt::Value::of(432));
        c.arm(*t.seam);
        t.env.answers = {Answer::Quit};
        EXPECT_THROW(rt::DBSKIP(1), rt::QuitSignal);
        EXPECT_EQ(rt::RECNO(), 1); // the move did not happen
        const int writes = t.seam->calls(Op::Write);
        t.env.ws->close_all();
        EXPECT_EQ(t.seam->calls(Op::Write) - writes, 2 * c.writes_after)
            << "each field's old bytes";
        EXPECT_EQ(file_bytes(t.env.path()), t.before);
        EXPECT_EQ(t.env.errors.size(), 1u);
    }
}

// Each record written is on the disk before the move that wrote it ends,
// not only when the table is closed.
TEST(FieldPut, EveryRecordWrittenIsFlushedToDiskAtOnce) {
    FaultyTable t;
    for (int recno = 1; recno <= 3; ++recno) {
        rt::DBGOTO(recno);
        rt::field_put("QTD", rt::Value::of(40 + recno));
        rt::DBSKIP(1);
        EXPECT_EQ(t.seam->calls(Op::SyncData), recno);
    }
    EXPECT_EQ(t.seam->calls(Op::Sync), 0);
}

// Another program that ignores the lock cuts the file short while the
// table is open: a record that no longer lies inside the file is not
// written (the file never grows back), and the operator is told.
TEST(FieldPut, ARecordNoLongerInsideTheFileIsAWriteErrorAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
    };
    const Case cases[] = {{"Default", {Answer::Default}},
                          {"Retry, then Default", {Answer::Retry, Answer::Default}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        tools::TableWriter w(tools::item_fields());
        for (int i = 1; i <= 2000; ++i) w.add(item(i % 100000, "item " + std::to_string(i)));
        env.write_table(w);
        ASSERT_TRUE(env.open());
        rt::DBGOTO(1500);
        rt::field_put("QTD", rt::Value::of(9));
        const auto cut = w.record_offset(6);
        std::filesystem::resize_file(env.path(), static_cast<std::uintmax_t>(cut));
        const std::string shrunk = file_bytes(env.path());
        env.answers.assign(c.answers.begin(), c.answers.end());
        rt::DBSKIP(-1);
        ASSERT_EQ(env.errors.size(), c.answers.size() + 1);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(env.errors[i].text(), "Error DBFNTX/1011  Write error: ITENS.dbf");
            EXPECT_EQ(env.errors[i].os_line(), "(DOS Error 38)");
            EXPECT_TRUE(env.errors[i].can_retry);
            EXPECT_TRUE(env.errors[i].can_default);
        }
        // Moving on to a record past the new end is the read error it is.
        EXPECT_EQ(env.errors.back().text(), "Error DBFNTX/1010  Read error: ITENS.dbf");
        rt::DBCLOSEALL();
        EXPECT_EQ(file_bytes(env.path()), shrunk);
    }
}

TEST(FieldPut, AnIndependentReaderReadsTheWrittenValues) {
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        FAIL() << "/usr/bin/python3 has no dbfread (scripts/setup installs python3-dbfread)";
    Env env;
    env.write_table(table());
    ASSERT_TRUE(env.open());
    rt::DBGOTO(2);
    rt::field_put("DESCRICAO", rt::Value("A\x87\xa3"
                                         "car cristal 5kg"));
    rt::field_put("PRECO", rt::Value(rt::Number::real(21.9, 10, 2)));
    rt::field_put("QTD", rt::Value::of(40));
    rt::field_put("DATA", rt::Value(rt::date_of(2024, 3, 5)));
    rt::field_put("ATIVO", rt::Value(false));
    rt::DBCLOSEALL();

    const std::string script = "import dbfread,sys\n"
                               "r=list(dbfread.DBF(sys.argv[1],encoding='cp437'))[1]\n"
                               "print(r['COD'],r['DESCRICAO'],'%.2f'%r['PRECO'],r['QTD'],r['DATA']."
                               "isoformat(),r['ATIVO'],sep='|')\n";
    write_bytes(env.path("read.py"), script);
    std::string cmd = "/usr/bin/python3 " + env.path("read.py") + " " + env.path();
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(::pclose(p), 0) << out;
    EXPECT_EQ(out, "20|A\xc3\xa7\xc3\xba"
                   "car cristal 5kg|21.90|40|2024-03-05|False\n");
}

} // namespace
