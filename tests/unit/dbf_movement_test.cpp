// Moving the record pointer: records marked deleted are stepped over by
// every move while the deleted setting is on, the begin and end states are
// as the browse relies on them, the end-of-file record reads blank, and
// long runs of deleted records are crossed with a few large reads.
#include "dbf_fixture.hpp"
#include "support/counting_file_io.hpp"
#include "support/faulty_file_io.hpp"
#include "text/dates.hpp"

namespace {

using namespace dbf_test;
using testing_support::CountingFileIo;
using testing_support::FaultyFileIo;

// Codes 1..n; the records whose codes are in `deleted` are marked deleted.
tools::TableWriter items(int n, std::initializer_list<int> deleted) {
    tools::TableWriter w(tools::item_fields());
    for (int i = 1; i <= n; ++i)
        w.add(item(i, "item " + std::to_string(i)),
              std::find(deleted.begin(), deleted.end(), i) != deleted.end());
    return w;
}

long long code() { return rt::field_get("COD")->number().as_integer(); }

struct Where {
    long long recno;
    bool bof, eof;
};

void expect_at(Where w, const char* after) {
    EXPECT_EQ(rt::RECNO(), w.recno) << after;
    EXPECT_EQ(rt::BOF_(), w.bof) << after;
    EXPECT_EQ(rt::EOF_(), w.eof) << after;
}

TEST(Movement, StepsOverADeletedRecordInBothDirections) {
    Env env;
    env.deleted_on();
    env.write_table(items(5, {3}));
    ASSERT_TRUE(env.open());
    // (move, where it ends) in order, from the first record.
    struct Step {
        const char* move;
        std::function<void()> go;
        Where at;
    };
    const Step steps[] = {
        {"open", [] {}, {1, false, false}},
        {"skip", [] { rt::DBSKIP(1); }, {2, false, false}},
        {"skip over 3", [] { rt::DBSKIP(1); }, {4, false, false}},
        {"back over 3", [] { rt::DBSKIP(-1); }, {2, false, false}},
        {"skip 2", [] { rt::DBSKIP(2); }, {5, false, false}},
        {"skip -2", [] { rt::DBSKIP(-2); }, {2, false, false}},
        {"skip past the last", [] { rt::DBSKIP(3); }, {6, false, true}},
        {"skip on at the end", [] { rt::DBSKIP(1); }, {6, false, true}},
        {"back from the end", [] { rt::DBSKIP(-1); }, {5, false, false}},
        {"go top", [] { rt::DBGOTOP(); }, {1, false, false}},
        {"skip before the first", [] { rt::DBSKIP(-1); }, {1, true, false}},
        {"again before the first", [] { rt::DBSKIP(-5); }, {1, true, false}},
        {"go bottom", [] { rt::DBGOBOTTOM(); }, {5, false, false}},
        {"skip 0", [] { rt::DBSKIP(0); }, {5, false, false}},
        {"go to the deleted one", [] { rt::DBGOTO(3); }, {3, false, false}},
        {"skip on from it", [] { rt::DBSKIP(1); }, {4, false, false}},
    };
    for (const auto& s : steps) {
        s.go();
        expect_at(s.at, s.move);
        if (!rt::EOF_()) { EXPECT_EQ(code(), rt::RECNO()) << s.move; }
    }
    EXPECT_TRUE(env.errors.empty());
}

TEST(Movement, DeletedRecordsAreVisibleWithTheSettingOff) {
    Env env;
    env.write_table(items(5, {3}));
    ASSERT_TRUE(env.open());
    rt::DBSKIP(2);
    EXPECT_EQ(rt::RECNO(), 3);
    EXPECT_TRUE(env.deleted());
    // Turned on while standing on it: the next move steps over.
    env.deleted_on();
    rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 2);
    EXPECT_FALSE(env.deleted());
}

TEST(Movement, DeletedRecordsAtTheEdges) {
    Env env;
    env.deleted_on();
    env.write_table(items(6, {1, 2, 6}));
    ASSERT_TRUE(env.open());
    expect_at({3, false, false}, "open stands on the first visible record");
    rt::DBSKIP(-1);
    expect_at({3, true, false}, "skip back from the first visible record");
    rt::DBGOBOTTOM();
    expect_at({5, false, false}, "go bottom");
    rt::DBSKIP(1);
    expect_at({7, false, true}, "skip past the last visible record");
}

TEST(Movement, NoVisibleRecordStandsOnTheBlankRecordAfterTheLast) {
    struct Case {
        const char* what;
        tools::TableWriter table;
    };
    const Case cases[] = {{"empty", items(0, {})}, {"all deleted", items(4, {1, 2, 3, 4})}};
    for (const auto& c : cases) {
        Env env;
        env.deleted_on();
        env.write_table(c.table);
        ASSERT_TRUE(env.open()) << c.what;
        const long long phantom = env.lastrec() + 1;
        for (auto move : std::vector<std::function<void()>>{
                 [] {}, [] { rt::DBGOTOP(); }, [] { rt::DBGOBOTTOM(); }, [] { rt::DBSKIP(1); },
                 [] { rt::DBSKIP(-1); }}) {
            move();
            expect_at({phantom, true, true}, c.what);
        }
        // Every field a blank of its type, numbers with their width.
        auto cod = rt::field_get("COD");
        ASSERT_TRUE(cod && cod->is_number());
        EXPECT_TRUE(cod->number().is_zero());
        EXPECT_EQ(cod->number().width(), 5);
        EXPECT_EQ(rt::field_get("PRECO")->number().decimals(), 2);
        EXPECT_EQ(rt::field_get("DESCRICAO")->string(), std::string(30, ' '));
        EXPECT_TRUE(rt::field_get("DATA")->date().is_blank());
        EXPECT_FALSE(env.deleted());
        EXPECT_TRUE(env.errors.empty());
    }
}

TEST(Movement, GoToOutsideTheTableIsTheEndOfFile) {
    Env env;
    env.write_table(items(3, {}));
    ASSERT_TRUE(env.open());
    for (long long n : {0LL, 4LL, 1000LL, -1LL}) {
        rt::DBGOTO(n);
        EXPECT_EQ(rt::RECNO(), 4) << n;
        EXPECT_TRUE(rt::EOF_()) << n;
        EXPECT_EQ(rt::field_get("COD")->number().as_integer(), 0);
    }
    rt::DBGOTO(2);
    EXPECT_EQ(code(), 2);
}

TEST(Movement, FieldsReadByNameInAnyCase) {
    Env env;
    tools::TableWriter w({{"COD", 'N', 5, 0},
                          {"nome", 'C', 10, 0},
                          {"PRECO", 'N', 9, 2},
                          {"DATA", 'D', 8, 0},
                          {"ATIVO", 'L', 1, 0}});
    w.add({42LL, std::string("Caf\x82"), 12.5, tools::Ymd{2024, 2, 29}, true});
    env.write_table(w);
    ASSERT_TRUE(env.open());
    EXPECT_EQ(rt::FIELDPOS("cod"), 1);
    EXPECT_EQ(rt::FIELDPOS("NOME"), 2);
    EXPECT_EQ(rt::FIELDPOS("nada"), 0);
    EXPECT_EQ(rt::FCOUNT(), 5);
    EXPECT_EQ(rt::FIELDNAME(2), "NOME");
    auto cod = rt::field_get("Cod");
    ASSERT_TRUE(cod.has_value());
    EXPECT_EQ(cod->number().as_integer(), 42);
    EXPECT_TRUE(cod->number().is_exact());
    EXPECT_EQ(cod->number().width(), 5);
    EXPECT_EQ(rt::field_get("nome")->string(), "Caf\x82      ");
    EXPECT_DOUBLE_EQ(rt::field_get("preco")->number().as_double(), 12.5);
    EXPECT_EQ(rt::field_get("preco")->number().width(), 9);
    EXPECT_EQ(rt::field_get("data")->date(), rt::date_of(2024, 2, 29));
    EXPECT_TRUE(rt::field_get("ativo")->logical());
    EXPECT_FALSE(rt::field_get("OUTRO").has_value());
}

TEST(Movement, ANameReadFindsTheFieldBeforeAMemoryVariable) {
    Env env;
    env.write_table(items(2, {}));
    env.vm.public_create("COD", rt::Value("memvar"));
    ASSERT_TRUE(env.open());
    EXPECT_EQ(env.vm.read_name("cod").number().as_integer(), 1);
    rt::DBCLOSEALL();
    EXPECT_EQ(env.vm.read_name("cod").string(), "memvar");
}

// A table of `n` records whose records 2..n-1 are deleted, read through a
// counting file layer over one that can make the reads fail.
struct LongRun {
    explicit LongRun(int n) {
        tools::TableWriter layout(tools::item_fields());
        tools::TableStream out(layout, env.path(), static_cast<std::uint32_t>(n));
        const std::string visible = layout.record(item(1, "x"), false),
                          deleted = layout.record(item(1, "x"), true);
        for (int i = 1; i <= n; ++i) out.append(i == 1 || i == n ? visible : deleted);
        out.finish();
        env.deleted_on();
    }
    int reads() const { return static_cast<int>(counted->peek().reads.size()); }
    std::int64_t bytes_read() const { return counted->peek().bytes_read; }
    std::shared_ptr<FaultyFileIo> io = std::make_shared<FaultyFileIo>();
    std::shared_ptr<CountingFileIo> counted = std::make_shared<CountingFileIo>(io);
    Env env{counted};
};

TEST(Movement, ARunOfDeletedRecordsIsCrossedWithLargeReads) {
    const int n = 100'000; // 5.6 MB of records
    LongRun t(n);
    ASSERT_TRUE(t.env.open());
    EXPECT_EQ(rt::RECNO(), 1);

    int before = t.reads();
    rt::DBSKIP(1);
    EXPECT_EQ(rt::RECNO(), n);
    const int forward = t.reads() - before;
    before = t.reads();
    rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 1);
    const int backward = t.reads() - before;
    // 5.6 MB in blocks of 256 KiB: some 23 reads each way, not 100,000.
    EXPECT_LE(forward, 30);
    EXPECT_LE(backward, 30);
    EXPECT_GE(forward, 5);
}

// The grid opening on the last record runs back over the run to fill its
// page and forward again to its rows: the run is read from the file once.
TEST(Movement, ARunOfDeletedRecordsCrossedBackAndForthIsReadOnce) {
    const int n = 100'000;
    LongRun t(n);
    ASSERT_TRUE(t.env.open());
    rt::DBGOBOTTOM();
    const std::int64_t before = t.bytes_read();
    rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 1);
    rt::DBSKIP(1);
    EXPECT_EQ(rt::RECNO(), n);
    rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 1);
    const double run =
        static_cast<double>(n - 2) *
        static_cast<double>(tools::TableWriter(tools::item_fields()).record_length());
    EXPECT_LE(static_cast<double>(t.bytes_read() - before), 1.1 * run);
}

TEST(Movement, GoBottomReadsOnlyTheEndOfTheTable) {
    LongRun t(100'000);
    ASSERT_TRUE(t.env.open());
    int before = t.reads();
    t.env.deleted_on(false);
    rt::DBGOBOTTOM();
    EXPECT_EQ(rt::RECNO(), 100'000);
    EXPECT_EQ(t.reads() - before, 1);
    // The last page of the browse: fifteen records up, no more reads.
    before = t.reads();
    for (int i = 0; i < 14; ++i) rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 100'000 - 14);
    EXPECT_EQ(t.reads() - before, 0);
}

// The grid goes to its rows by number: a go to the last record reads a
// block that ends there, not one that holds that record alone.
TEST(Movement, AGoToTheLastRecordReadsTheRecordsBeforeItInTheSameRead) {
    LongRun t(100'000);
    t.env.deleted_on(false);
    ASSERT_TRUE(t.env.open());
    int before = t.reads();
    rt::DBGOTO(100'000);
    EXPECT_EQ(t.reads() - before, 1);
    before = t.reads();
    for (int i = 0; i < 14; ++i) rt::DBSKIP(-1);
    EXPECT_EQ(rt::RECNO(), 100'000 - 14);
    EXPECT_EQ(t.reads() - before, 0);
}

TEST(Movement, AFailedReadIsReportedAndDefaultEndsOnTheEndOfFile) {
    LongRun t(100'000);
    ASSERT_TRUE(t.env.open());
    t.io->fail(FaultyFileIo::Op::Read, rt::dos::ReadFault, 1);
    t.env.answers = {Answer::Retry};
    rt::DBSKIP(1);
    ASSERT_EQ(t.env.errors.size(), 1u);
    EXPECT_EQ(t.env.errors[0].code, 1010);
    EXPECT_EQ(t.env.errors[0].description, "Read error");
    EXPECT_EQ(t.env.errors[0].os_code, 30); // read fault
    EXPECT_EQ(rt::RECNO(), 100'000);        // the retried read went on

    t.io->fail(FaultyFileIo::Op::Read, rt::dos::ReadFault, FaultyFileIo::kAlways);
    rt::DBGOTOP();
    EXPECT_TRUE(rt::EOF_());
    EXPECT_EQ(t.env.errors.size(), 2u);
}

} // namespace
