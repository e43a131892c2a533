// What the operator is told when the table's file lets the program down
// under the grid, seen through the whole program: a failed flush of an edited record to disk is
// reported at the edit, not only at the end; a file another program cut short is never grown back
// by an edit of a record that is no longer in it.
#include "edit_screens.hpp"
#include "support/faulty_file_io.hpp"

#include "term/keys.hpp"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

TEST(TableDurability, AFailedFlushOfAnEditedRecordIsReportedAtTheEdit) {
    auto seam = std::make_shared<FaultyFileIo>();
    ProgramRun run;
    run.files(seam);
    const auto path = write_items(run.dir().path(), numbered_items(20));
    run.keys({key::Enter, '7', key::Enter});
    run.driver().on_wait(2, [&] { seam->fail(FaultyFileIo::Op::SyncData, rt::dos::WriteFault); });
    run.keys({'R', key::Esc});
    auto r = run.run();
    ASSERT_GE(r.waits.size(), 5u);
    const std::string shown = screen_text(r.waits[3]);
    EXPECT_TRUE(shows(r.waits[3], "Error DBFNTX/1011  Write error: ITENS.dbf")) << shown;
    EXPECT_TRUE(shows(r.waits[3], "(DOS Error 29)")) << shown;
    EXPECT_TRUE(shows(r.waits[3], " Quit    Retry    Default ")) << shown;
    EXPECT_EQ(cells(r.waits[4], 19, 9, 6), "     7");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const Range field = field_range(items_layout(), 20, 0);
    EXPECT_EQ(file_bytes(path).substr(field.first, 5), "    7");
}

TEST(TableDurability, AnEditOfARecordCutFromTheFileIsAWriteErrorAndTheFileStaysShort) {
    ProgramRun run;
    std::vector<Item> items = numbered_items(999);
    for (int n = 1000; n <= 2000; ++n) {
        Item i = numbered_item(n);
        i.qtd = n % 1000;
        items.push_back(i);
    }
    const auto path = write_items(run.dir().path(), items);
    const std::uint64_t cut = items_layout().record_offset(6);
    std::string shrunk;
    run.keys({key::Enter, '7'});
    // Another program that ignores the lock cuts the table to 5 records
    // while the operator looks at the edit.
    run.driver().on_wait(2, [&] {
        std::filesystem::resize_file(path, cut);
        shrunk = file_bytes(path);
    });
    run.keys({key::Enter});
    for (int i = 0; i < 8; ++i) run.keys({'D'});
    run.keys({key::Esc});
    auto r = run.run();
    ASSERT_GE(r.waits.size(), 4u);
    const std::string shown = screen_text(r.waits[3]);
    EXPECT_TRUE(shows(r.waits[3], "Error DBFNTX/1011  Write error: ITENS.dbf")) << shown;
    EXPECT_TRUE(shows(r.waits[3], "(DOS Error 38)")) << shown;
    EXPECT_TRUE(shows(r.waits[3], " Quit    Retry    Default ")) << shown;
    EXPECT_EQ(file_bytes(path), shrunk);
}

} // namespace
