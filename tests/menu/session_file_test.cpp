// The data-set file of an interactive session, with the main menu on the in-memory console: what
// is saved, what never is, the bell and the notices on row 24, and the status of Quit.
#include "menu/session_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/memory_console.h"
#include "console/printer.h"
#include "dataset/data_set.h"
#include "menu/main_menu.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/files.h"
#include "support/keys.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// The first item is number 0, so one Down lands on item 1, population; the highlight stays there
// after the entry, and QUIT_FROM_POPULATION counts from it.
constexpr const char* POPULATION_4 = "{Down}{Enter}4{Enter}";  // from the first item
// Quit is item 10: nine steps down from item 1. A new menu item between the two changes this count
// and the downs(5) steps used further below.
const std::string QUIT_FROM_POPULATION = downs(9) + "{Enter}";
const std::string BOTTOM_BAND = padded_row("▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓");

// The folder as the current directory for the scope (the printer prints into it).
struct InFolder {
    // Has to be filled before chdir, since the destructor can only return to what was noted here;
    // the || in the constructor keeps that order.
    char before[PATH_MAX];
    explicit InFolder(const std::string& folder) {
        // Aborts because a gtest ASSERT cannot leave a constructor, and going on would read and
        // write relative names in the wrong folder.
        if (!getcwd(before, sizeof before) || chdir(folder.c_str()) != 0) std::abort();
    }
    // A local InFolder is destroyed before the fixture's members, so the process has left the
    // temporary folder by the time `folder` goes.
    ~InFolder() {
        if (chdir(before) != 0) std::abort();
    }
};

// How a run of the main menu ended, and the status it returned on Quit (-1: it did not return).
struct MenuRun {
    RunEnd end;
    int status;
};

// Runs the main menu on the keys; the session's file is closed by the test's end.
MenuRun run_menu(const std::string& keys) {
    // Each run has its own script and its own bell count: a test that heard one bell in a run
    // expects 0 after a silent next one.
    memory_console_begin(keys);
    int status = -1;
    // When the keys run out before Quit, main_menu never returns, the assignment does not happen
    // and status stays -1. Tests use this to stop at a screen and read its rows.
    const RunOutcome outcome = run_on_memory_console([&] { status = main_menu(); });
    return {outcome.end, status};
}

// A data set on the disk, as the program itself writes it.
void write_data_set(const std::string& path) {
    // Clears the session, so the file holds the inputs of a fresh one. Call this before
    // session_file_open, or the reset wipes what was loaded.
    reset_session();
    std::string error;
    // FAIL returns from this helper only; the calling test goes on with the failure recorded.
    if (!data_set_save(path, program_session().record.inputs, &error)) FAIL() << error;
}

struct SessionFileTest : ::testing::Test {
    TempFolder folder;
    // Tests read through this reference after reset_session, so the session has to be reset in
    // place and not replaced by another object.
    SimulationRecord& record = program_session().record;
    void SetUp() override { reset_session(); }
    // The open file is program-wide state that would reach the next test. This runs after a failed
    // ASSERT or a skip too, and also where the open was refused or the test has closed the file
    // already.
    void TearDown() override { session_file_close(); }
};

TEST_F(SessionFileTest, AReadOnlyHandoutIsOpenedWithoutSavingAndSaysSoOnce) {
    // With the folder open to everybody, the mode of the file is the one thing that stands against
    // a save.
    ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);  // a class folder where everybody may write
    write_data_set(folder.file("handout.toml"));
    ASSERT_EQ(chmod(folder.file("handout.toml").c_str(), 0444), 0);
    const std::string handout = read_whole_file(folder.file("handout.toml"));
    InFolder in(folder.path);
    // Permission bits do not hold root back, so a run as root has to take another user first; if
    // the effective user is still root afterwards, the test would prove nothing. The files are
    // prepared above, while the first user's rights still apply.
    AsOtherUser other;
    if (geteuid() == 0) GTEST_SKIP() << "root writes any file, and no other user was taken";

    std::string refusal;
    ASSERT_TRUE(session_file_open("handout.toml", &refusal)) << refusal;
    MenuRun outcome = run_menu("");
    EXPECT_EQ(screen_rows(24, 25),
              padded_row(" * handout.toml is read-only: entries will not be saved") + "\n" +
                  BOTTOM_BAND);
    EXPECT_EQ(screen_attrs(24, 25), padded_attrs(".\n."));
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(cursor_column(), 1);

    // {Up}{Down} goes from item 1 to 0 and back, so the nine steps to Quit still fit, and the menu
    // has had keys after the entry in which a second notice could show.
    outcome = run_menu(std::string(POPULATION_4) + "{Up}{Down}" + QUIT_FROM_POPULATION);
    EXPECT_EQ(outcome.end, RunEnd::returned);
    EXPECT_EQ(outcome.status, 0) << "a read-only file was said at the start";
    EXPECT_EQ(record.inputs.population, 4);
    EXPECT_EQ(bell_count(), 0);
    EXPECT_EQ(read_whole_file(folder.file("handout.toml")), handout) << "never replaced";
    EXPECT_EQ(session_file_farewell(), "");
}

TEST_F(SessionFileTest, ALeftOverTemporaryFileOpenedAsTheDataSetIsKeptAndSaved) {
    // Its name is that of a temporary file of a run that is gone: it is the data set all the same.
    pid_t child = fork();
    // _exit leaves without flushing the output buffers copied from the parent or running its exit
    // handlers.
    if (child == 0) _exit(0);
    // Until it is waited for, the ended child remains a zombie and its number still counts as a
    // process; only after this is the run named in the file really gone.
    waitpid(child, nullptr, 0);
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
    const std::string name = "sub/.waitline-" + std::to_string(child) + "-Qx7bZk";
    write_whole_file(folder.file(name),
                     "model = 1\npopulation = 2\narrivals = [5, 9]\nservice1 = [2, 3]\n");
    InFolder in(folder.path);
    std::string refusal;
    // Set by hand before the open, so that false afterwards can only come from the open itself.
    program_session().results_ready = true;
    ASSERT_TRUE(session_file_open(name, &refusal)) << refusal;
    EXPECT_EQ(record.inputs.population, 2);
    EXPECT_FALSE(program_session().results_ready)
        << "the results of the last run belong to other data";
    run_menu("");
    EXPECT_EQ(screen_rows(24, 24),
              padded_row(std::string(37, ' ') + "► Highlight actions using the arrow keys ◄"))
        << "no notice";
    MenuRun outcome = run_menu(std::string(POPULATION_4) + QUIT_FROM_POPULATION);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(bell_count(), 0);
    // Empties the record in memory, so the 4 found below must have come from the file.
    reset_session();
    std::string error;
    ASSERT_EQ(data_set_load(name, &record.inputs, &error), LoadResult::loaded) << error;
    EXPECT_EQ(record.inputs.population, 4) << "the entry is in the file";
}

TEST_F(SessionFileTest, ASaveThatCanNeverWorkIsSaidAtTheStartAndNeverTried) {
    // The file may be written, or is not there yet, but its folder refuses what a save does: a
    // new file in it, or (the sticky bit) a rename over a file of another owner.
    struct Case {
        const char* what;
        mode_t folder_mode;  // of "sub", the folder of the data set (root's when run as root)
        const char* file;    // in "sub"; its mode 0666, or 0664 of the group nogroup when sticky
        bool exists;
        const char* notice;
    };
    // In the sticky case the other user may write g.toml through its group, yet neither the file
    // nor the folder is his, so the rename that ends a save would be refused. The 0555 cases fail
    // earlier, at making the new file.
    const Case cases[] = {
        {"a class folder with the sticky bit", 01777, "g.toml", true,
         " * sub/g.toml may be replaced by its owner only: entries will not be saved"},
        {"a folder the user may not write", 0555, "a.toml", true,
         " * folder sub cannot be written: entries will not be saved"},
        {"a new file in a folder the user may not write", 0555, "new.toml", false,
         " * folder sub cannot be written: entries will not be saved"},
    };
    // Another user needs the search permission on this folder to reach "sub" at all.
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    InFolder in(folder.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool sticky = (c.folder_mode & S_ISVTX) != 0;
        // Without root the file would belong to the user himself, who may replace it despite the
        // sticky bit. Skipped before anything is made, so there is nothing to clear away.
        if (sticky && geteuid() != 0) {
            std::printf("skipped: %s (a file of another owner needs root)\n", c.what);
            continue;
        }
        reset_session();
        ASSERT_EQ(mkdir("sub", 0755), 0);
        const std::string path = std::string("sub/") + c.file;
        std::string before;
        if (c.exists) {
            write_data_set(path);
            ASSERT_EQ(chmod(path.c_str(), sticky ? 0664 : 0666), 0);
            if (sticky) {
                ASSERT_EQ(chown(path.c_str(), 0, AsOtherUser::NOBODY), 0);
            }
            before = read_whole_file(path);
        }
        // Comes after the file is written, because a folder of mode 0555 would refuse that to an
        // ordinary user as well.
        ASSERT_EQ(chmod("sub", c.folder_mode), 0);
        {
            // The inner block gives the first user back before the file is read again and "sub" is
            // removed.
            AsOtherUser other;
            if (geteuid() == 0)
                GTEST_SKIP() << "root writes any folder, and no other user was taken";
            std::string refusal;
            ASSERT_TRUE(session_file_open(path, &refusal)) << refusal;
            run_menu("");
            EXPECT_EQ(screen_rows(24, 24), padded_row(c.notice));
            MenuRun outcome =
                run_menu(std::string(POPULATION_4) + "{Up}{Down}" + QUIT_FROM_POPULATION);
            EXPECT_EQ(outcome.status, 0) << "said at the start";
            EXPECT_EQ(bell_count(), 0) << "no bell at each entry";
            EXPECT_EQ(session_file_farewell(), "");
            EXPECT_EQ(record.inputs.population, 4) << "the entries are taken";
        }
        // For new.toml nothing was read beforehand, so the comparison is with an empty string.
        EXPECT_EQ(read_whole_file(path), before) << "never written";
        session_file_close();
        // The folder gets its write permission back first, as rm cannot take files out of a 0555
        // folder for an ordinary user. The next case makes "sub" anew.
        ASSERT_EQ(std::system("chmod 755 sub && rm -r sub"), 0);
    }
}

// A missing folder refuses the open itself, whereas a folder that is there but cannot be written
// only brings a notice.
TEST_F(SessionFileTest, AFolderThatDoesNotExistIsRefusedAtTheStart) {
    std::string refusal;
    EXPECT_FALSE(session_file_open(folder.file("nonexist/x.toml"), &refusal));
    EXPECT_EQ(refusal, folder.file("nonexist/x.toml") + ": cannot be made: there is no folder " +
                           folder.file("nonexist"));
}

TEST_F(SessionFileTest, ANoticeThatWouldNotFitRow24LosesTheStartOfTheName) {
    ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);
    const std::string path = folder.file(std::string(60, 'n') + ".toml");
    write_data_set(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    AsOtherUser other;
    if (geteuid() == 0) GTEST_SKIP() << "root writes any file, and no other user was taken";
    std::string refusal;
    ASSERT_TRUE(session_file_open(path, &refusal)) << refusal;
    run_menu("");
    // The start " * ..." takes 6 columns, the 28 letters follow, and ".toml is read-only: entries
    // will not be saved" takes 45: 79 together. The end of the name is kept, so the file can still
    // be recognised.
    EXPECT_EQ(screen_rows(24, 25), padded_row(" * ..." + std::string(28, 'n') +
                                              ".toml is read-only: entries will not be saved") +
                                       "\n" + BOTTOM_BAND)
        << "ends in column 79: no wrap onto row 25";
}

// A save puts a new file under the one name, so the other name would keep the old data. The link
// count gives the 2 in the message.
TEST_F(SessionFileTest, ADataSetWithMoreThanOneNameIsRefused) {
    write_data_set(folder.file("lab.toml"));
    ASSERT_EQ(link(folder.file("lab.toml").c_str(), folder.file("copy.toml").c_str()), 0);
    std::string refusal;
    EXPECT_FALSE(session_file_open(folder.file("lab.toml"), &refusal));
    EXPECT_EQ(refusal, folder.file("lab.toml") +
                           ": has 2 names (hard links), and a save would part them: give a "
                           "file of its own");
}

TEST_F(SessionFileTest, AFileChangedOutsideIsNeverWrittenOver) {
    struct Change {
        const char* what;
        bool exists_at_start;
        void (*change)(const std::string& path);
    };
    // The first change rewrites the file under its name, the second puts another file there, and
    // the third makes one where the open found none. A save has to notice each of them.
    const Change changes[] = {
        {"edited in place", true,
         [](const std::string& path) { write_whole_file(path, "# edited\nspeed = 7\n"); }},
        {"saved by another instance", true,
         [](const std::string& path) {
             std::string error;
             write_file_atomically(path, "speed = 8\n", nullptr, &error);
         }},
        {"made by another instance", false,
         [](const std::string& path) { write_whole_file(path, "speed = 9\n"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // No close stands between the rounds, so this reset and the next open must together end
        // the "no longer saved" state left by the round before.
        reset_session();
        const std::string path = folder.file("lab.toml");
        // Takes away the file of the round before, which the third case needs; in the first round
        // there is none and the failure does not matter.
        unlink(path.c_str());
        if (c.exists_at_start) write_data_set(path);
        InFolder in(folder.path);
        std::string refusal;
        ASSERT_TRUE(session_file_open("lab.toml", &refusal)) << refusal;
        // Must follow the open: what the open found is what the next save compares with.
        c.change(path);
        const std::string outside = read_whole_file(path);

        // Ends without Quit, so the notice is still on row 24 when the keys run out.
        MenuRun outcome = run_menu(POPULATION_4);
        EXPECT_EQ(bell_count(), 1);
        EXPECT_EQ(screen_rows(24, 24),
                  padded_row(" * lab.toml changed outside Waitline: entries are no longer saved"));
        EXPECT_EQ(read_whole_file(path), outside);

        // The new run starts on the first item again: five steps to speed, five more to Quit at
        // item 10.
        outcome = run_menu(downs(5) + "{Enter}7{Enter}" + downs(5) + "{Enter}");  // speed, Quit
        EXPECT_EQ(outcome.end, RunEnd::returned);
        // Unlike a read-only file, which was announced before any entry, this leaves entries the
        // user expected to be saved, so Quit reports 1 even though the bell is silent.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(bell_count(), 0) << "said once";
        EXPECT_EQ(read_whole_file(path), outside) << "nothing is saved from there on";
        EXPECT_EQ(session_file_farewell(),
                  "lab.toml changed outside Waitline: the last entries were not saved");
    }
}

// No file is there at the open, so the first save makes it. If the program did not note its own
// new file, the second save would take it for a change from outside and stop saving.
TEST_F(SessionFileTest, EverySaveFollowsTheLastOne) {
    // Two entries in a row: the second save compares the file with the first save's result.
    const std::string path = folder.file("lab.toml");
    std::string refusal;
    ASSERT_TRUE(session_file_open(path, &refusal)) << refusal;
    MenuRun outcome =
        run_menu(std::string(POPULATION_4) + "{Up}{Down}{Enter}5{Enter}" + QUIT_FROM_POPULATION);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(bell_count(), 0);
    reset_session();
    std::string error;
    ASSERT_EQ(data_set_load(path, &record.inputs, &error), LoadResult::loaded) << error;
    EXPECT_EQ(record.inputs.population, 5);
}

TEST_F(SessionFileTest, QuitSaysWhetherTheLastEntriesCouldNotBeSaved) {
    const std::string gone = folder.file("gone");
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    std::string refusal;
    ASSERT_TRUE(session_file_open(gone + "/lab.toml", &refusal)) << refusal;
    // rmdir takes only an empty folder, so this also shows that opening a new data set leaves
    // nothing on the disk.
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    MenuRun outcome = run_menu(std::string(POPULATION_4) + QUIT_FROM_POPULATION);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(bell_count(), 1);
    EXPECT_EQ(session_file_farewell(), "the last entry was not saved: " + gone +
                                           "/lab.toml: cannot be written: No such file or "
                                           "directory");
    // The folder is back: the next entry is saved, and with it the ones before.
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    // A failed save is tried again at the next entry, unlike a change from outside, which ends
    // saving for good. Success also clears the farewell and the status.
    outcome = run_menu(std::string(POPULATION_4) + QUIT_FROM_POPULATION);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(session_file_farewell(), "");
}

TEST_F(SessionFileTest, ThePrinterNeverPrintsIntoTheDataSet) {
    // PRINTER_FILE is a relative name, so the printer and the data set meet only while this folder
    // is current.
    InFolder in(folder.path);
    write_data_set(PRINTER_FILE);
    const std::string data_set = read_whole_file(PRINTER_FILE);
    std::string refusal;
    ASSERT_TRUE(session_file_open(PRINTER_FILE, &refusal)) << refusal;
    run_menu("{F12}");
    EXPECT_EQ(bell_count(), 1) << "the print is refused with the bell";
    EXPECT_EQ(read_whole_file(PRINTER_FILE), data_set);

    // After a save (a new file in its place) too, and with the printer echo.
    run_menu(std::string(POPULATION_4) + "{F12}{Ctrl-P}{Up}{Down}{Enter}4{Enter}");
    // F12 rings once, as in the run before, which leaves one bell for the echo, however many keys
    // follow while it is asked for.
    EXPECT_EQ(bell_count(), 2);
    reset_session();
    std::string error;
    // Loading it as a data set shows that no printed text got in between the saves.
    EXPECT_EQ(data_set_load(PRINTER_FILE, &record.inputs, &error), LoadResult::loaded) << error;
    EXPECT_EQ(record.inputs.population, 4);

    // Bound to another file, the printer prints again.
    session_file_close();
    // With the data set gone, the text found below can only come from the new print.
    unlink(PRINTER_FILE);
    run_menu("{F12}");
    EXPECT_EQ(bell_count(), 0);
    EXPECT_NE(read_whole_file(PRINTER_FILE).find("Waitline"), std::string::npos);
}

}  // namespace
