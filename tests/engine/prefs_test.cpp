// SPDX-License-Identifier: MIT
#include "engine/engine.h"
#include "engine/testing/prefs_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using PrefsStore = engine::testing::PrefsFile;
namespace fs = std::filesystem;

namespace {

// Tests the preference file by driving PrefsStore through real files in a folder of each test's
// own. The usual course is to put something on disk, open a store on path_, call set and get, then
// compare three things: the returned value, the bytes or nodes on disk, and the lines gathered in
// log_. A store answers get from memory even when a write was refused, so tests that care about
// the disk open a second store or read the raw file. log_ is shared by the stores a test opens
// with logger(), so it is cleared before the part whose lines are counted.
class Prefs : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test programs running side by side, and tests
        // within one program, out of each other's files. remove_all clears what an earlier process
        // with the same id may have left by dying before TearDown.
        dir_ = fs::temp_directory_path() /
               ("numbers-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // "sub" is not created here, so a first successful set also proves that the store makes
        // the missing parent folder. Tests that place files by hand have to create it themselves,
        // as writeRaw does.
        path_ = (dir_ / "sub" / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The returned function holds a pointer to the fixture, so a store given it must not log after
    // the test object has gone.
    std::function<void(const std::string&)> logger() {
        return [this](const std::string& line) { log_.push_back(line); };
    }
    // Binary mode puts the bytes down unchanged, and the unnamed stream closes at the end of its
    // statement, so the text is on disk before a store opens the file.
    void writeRaw(const std::string& text) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file, so use this
    // only where the test knows the file is there.
    std::string readRaw() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(Prefs, MissingFileIsAQuietFirstRun) {
    PrefsStore store(path_, logger());
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.has("anything"));
    EXPECT_EQ(store.get("anything", "fallback"), "fallback");
    EXPECT_TRUE(log_.empty());
}

TEST_F(Prefs, AwkwardStringsSurviveAReload) {
    // The keys and values contain what the format itself uses: the separator, line breaks,
    // backslashes, the header line and the end line. The last pair gives its lengths (7 and 9)
    // because a string built from a plain literal would stop at the nul.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "value"},
        {"empty", ""},
        {"", "empty key"},
        {"a=b", "c=d=e"},
        {"=", "="},
        {"line\nbreak", "two\nlines\n"},
        {"\n", "\n\n"},
        {"back\\slash", "\\n is not a newline\\"},
        {"\\=", "\\\\="},
        {"end", "end"},
        {"numbers-prefs 1", "\r\t\x01 and bytes \xff"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
    };
    {
        PrefsStore store(path_, logger());
        // All entries are written before the first is read back, so a key that overwrote another
        // through bad escaping would show up as a wrong value.
        for (const auto& [k, v] : entries) EXPECT_TRUE(store.set(k, v));
        for (const auto& [k, v] : entries) EXPECT_EQ(store.get(k, "?"), v);
    }
    PrefsStore reloaded(path_, logger());
    // The count catches what the lookups below cannot: an entry that also came back as an extra
    // key, for instance a value split at its line break.
    EXPECT_EQ(reloaded.values().size(), entries.size());
    for (const auto& [k, v] : entries) {
        EXPECT_TRUE(reloaded.has(k));
        EXPECT_EQ(reloaded.get(k, "?"), v) << "key " << k;
    }
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(Prefs, SetReplacesAValueOnDisk) {
    // The unnamed store is gone by the end of this statement, so the next one can know "level"
    // only from the file.
    PrefsStore(path_, logger()).set("level", "3");
    PrefsStore store(path_, logger());
    EXPECT_TRUE(store.set("level", "4"));
    EXPECT_EQ(PrefsStore(path_, logger()).get("level", ""), "4");
    EXPECT_EQ(PrefsStore(path_, logger()).values().size(), 1u);
}

TEST_F(Prefs, FileFormatIsReadableAndStable) {
    PrefsStore store(path_, logger());
    store.set("b=key", "x\ny");
    store.set("a", "back\\slash=");
    // Entries come out sorted by key, not in the order they were set. An equals sign is escaped in
    // a key but left plain in a value: "b=key" becomes b\=key, while the value ending in "slash="
    // keeps its sign. The first unescaped equals sign therefore ends the key.
    EXPECT_EQ(readRaw(), "numbers-prefs 1\na=back\\\\slash=\nb\\=key=x\\ny\nend\n");

    // A hand-written file in the same format loads (the last line may lack its newline).
    writeRaw("numbers-prefs 1\nsound=off\nname\\n\\==Ann\\\\e\nend");
    PrefsStore reloaded(path_, logger());
    // The second line reads as the key "name", a newline and an equals sign; the next equals sign
    // is the separator, and the doubled backslash in the value gives one, leaving Ann\e.
    EXPECT_EQ(reloaded.values(), (std::map<std::string, std::string>{{"sound", "off"}, {"name\n=", "Ann\\e"}}));
    EXPECT_TRUE(log_.empty());
}

TEST_F(Prefs, CorruptFileGivesDefaultsAndOneLogLine) {
    const char garbage[] = "\x89\x00\xff garbage\n\x01\x02";
    // Several cases hold a well-formed sound=off before or after the damage. None of it may be
    // used: the file loads whole or not at all, which is why get("sound", "on") must give "on" in
    // each case.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty file", ""},
        {"garbage", std::string(garbage, sizeof garbage - 1)},
        {"bad header", "numbers-prefs 2\nsound=off\nend\n"},
        {"no header", "sound=off\nend\n"},
        {"truncated before end", "numbers-prefs 1\nsound=off\nmusic=o"},
        {"truncated end line", "numbers-prefs 1\nsound=off\nen"},
        {"line without =", "numbers-prefs 1\nsound=off\njunk\nend\n"},
        {"blank line", "numbers-prefs 1\n\nsound=off\nend\n"},
        {"unknown escape", "numbers-prefs 1\nsound=o\\tff\nend\n"},
        {"escape at end of line", "numbers-prefs 1\nsound=off\\\nend\n"},
        {"data after end", "numbers-prefs 1\nsound=off\nend\nmusic=on\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        log_.clear();
        writeRaw(text);
        std::unique_ptr<PrefsStore> store;
        // The store is held by pointer because it is built inside the macro's own block and has to
        // live on for the checks after it.
        ASSERT_NO_THROW(store = std::make_unique<PrefsStore>(path_, logger()));
        EXPECT_TRUE(store->values().empty());
        EXPECT_EQ(store->get("sound", "on"), "on");
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
        // What does not read as ours is never written over: the values serve from memory and
        // the line above says it all. An empty file holds nothing to lose.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(store->set("sound", i ? "off" : "quiet"), text.empty());
        // The loop sets "quiet" and then "off", so reading "off" shows that the second refused
        // write still replaced the value in memory.
        EXPECT_EQ(store->get("sound", "on"), "off");
        // The one line came from loading. Neither refused write may add another, or a game that
        // saves often would fill its log.
        EXPECT_EQ(log_.size(), 1u) << log_.back();
        // The empty file is the exception: both writes to it succeed, so its text has changed by
        // now and cannot be compared.
        if (!text.empty()) {
            EXPECT_EQ(readRaw(), text);
        }
    }
}

// A file put at the path after it was read (another program's) is not replaced either.
TEST_F(Prefs, FileOfAnotherProgramAppearingLaterIsKept) {
    PrefsStore store(path_, logger());
    // This write succeeds and makes the file the store's own, so the refusals below can only come
    // from looking at the disk again before each write.
    ASSERT_TRUE(store.set("sound", "off"));
    writeRaw("notes: buy milk\n");
    EXPECT_FALSE(store.set("sound", "on"));
    EXPECT_FALSE(store.set("order", "random"));
    EXPECT_EQ(readRaw(), "notes: buy milk\n");
    EXPECT_EQ(store.get("sound", ""), "on");
    // Two writes were refused but one line is expected: the same trouble is reported once.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("not a preference file"), std::string::npos) << log_[0];
}

TEST_F(Prefs, DirectoryInPlaceOfTheFile) {
    // This makes a directory at the file's own path, not just its parent folders.
    fs::create_directories(path_);
    std::unique_ptr<PrefsStore> store;
    ASSERT_NO_THROW(store = std::make_unique<PrefsStore>(path_, logger()));
    EXPECT_TRUE(store->values().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];

    // Writing cannot replace a directory either: reported, and the value still serves reads.
    log_.clear();
    // A directory is reported once on loading and once more on the first failed write, unlike an
    // unreadable file, whose loading line covers later writes too.
    EXPECT_FALSE(store->set("sound", "off"));
    EXPECT_EQ(store->get("sound", "on"), "off");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
}

TEST_F(Prefs, WriteFailureKeepsTheValueInMemory) {
    // The parent "directory" is a regular file, so neither it nor the file can be created.
    std::ofstream(dir_ / "blocker") << "x";
    const std::string blocked = (dir_ / "blocker" / "prefs.txt").string();
    PrefsStore store(blocked, logger());
    // On loading, a path that cannot exist counts as a missing file and stays quiet. The trouble
    // is reported only when a write fails.
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(store.set("sound", "off"));
    EXPECT_EQ(store.get("sound", "on"), "off");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(blocked), std::string::npos) << log_[0];
}

TEST_F(Prefs, WorksWithoutALogger) {
    writeRaw("garbage");
    // Garbage is used because loading it produces a log line. Calling an empty std::function
    // throws, so the store has to check for one before it reports.
    PrefsStore store(path_, nullptr);
    EXPECT_TRUE(store.values().empty());
}

TEST_F(Prefs, KilledWriterLeavesOldOrNewValueNeverAMix) {
    // Each long value repeats a single letter, so a file holding part of one write and part of
    // another could not equal either.
    const std::string a(4096, 'a'), b(4096, 'b');
    const std::string initial = "initial";
    ASSERT_TRUE(PrefsStore(path_, logger()).set("key", initial));

    // The fixed seed gives the same series of pauses, 1 to 20 ms, on every run. Where in a write
    // the kill lands still depends on the system's timing.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pause(1, 20);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop: it is a copy of the test program, and
            // returning would let it run the remaining tests and the parent's TearDown.
            PrefsStore writer(path_, nullptr);
            for (unsigned i = 0;; ++i) writer.set("key", (i & 1) ? b : a);
        }
        ::usleep(static_cast<useconds_t>(pause(rng) * 1000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child's end makes sure that no writer is still at work when the file is
        // read below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        log_.clear();
        PrefsStore reader(path_, logger());
        // An empty log means the file parsed from header to end line. The message after << is
        // evaluated only when the check fails, so front() is not called on an empty log.
        EXPECT_TRUE(log_.empty()) << log_.front();
        const std::string got = reader.get("key", "<missing>");
        // The file carries over from round to round, so a value from an earlier child is also
        // right. "initial" remains possible as long as every child so far was killed before
        // finishing a write.
        EXPECT_TRUE(got == a || got == b || got == initial) << "got " << got.size() << " bytes starting "
                                                            << got.substr(0, 16);
        EXPECT_EQ(reader.values().size(), 1u);
    }
}

// The XDG rules: absolute values only, and a home that is no folder is none; without a
// usable home there is no file at all (never one in the working folder).
TEST(PrefsDefaultPath, FollowsXdgThenHomeElseNone) {
    // Restores the environment afterwards so other tests in this process see it unchanged.
    struct SavedEnv {
        std::string name;
        // No value means the variable was unset, which is not the same as set to an empty string;
        // the destructor puts back whichever it was.
        std::optional<std::string> value;
        explicit SavedEnv(std::string n) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) value = v;
        }
        ~SavedEnv() { value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()); }
    };
    const SavedEnv xdg("XDG_CONFIG_HOME"), home("HOME");
    const fs::path kid = fs::temp_directory_path() / ("numbers-home-" + std::to_string(::getpid()));
    // The folder must exist before the table runs, since a home that is not a folder counts as
    // none.
    fs::create_directories(kid);
    const std::string kidPrefs = (kid / ".config" / "numbers" / "prefs.txt").string();

    // A null pointer stands for an unset variable and "" for one that is set but empty. An empty
    // expected path means that there is no preferences file.
    struct Case { const char* xdg; const char* home; std::string expected; };
    for (const Case& c : {Case{"/x/conf", kid.c_str(), "/x/conf/numbers/prefs.txt"},
                          Case{"/x/conf", nullptr, "/x/conf/numbers/prefs.txt"},
                          Case{"", kid.c_str(), kidPrefs},
                          Case{nullptr, kid.c_str(), kidPrefs},
                          Case{"conf", kid.c_str(), kidPrefs},
                          Case{"./conf", nullptr, ""},
                          Case{nullptr, nullptr, ""},
                          Case{nullptr, "", ""},
                          Case{nullptr, "home/kid", ""},
                          Case{nullptr, "/nonexistent", ""}}) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(engine::defaultPrefsFile("numbers"), c.expected);
    }
    fs::remove_all(kid);
}

namespace {

// A snapshot of one path, taken before and after a write. The defaults describe a path with
// nothing at it, so a missing node compares equal to another missing one.
struct NodeState {
    fs::file_type type = fs::file_type::none;
    dev_t rdev = 0;
    std::string text;  // regular files only
};

NodeState stateOf(const fs::path& p) {
    NodeState s;
    // lstat describes a link itself rather than what it leads to, so a link replaced by a regular
    // file shows as a change of type.
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return s;
    s.type = fs::symlink_status(p).type();
    s.rdev = st.st_rdev;
    // Only regular files are opened: opening a named pipe to read would block until a writer came.
    if (s.type == fs::file_type::regular) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        s.text = ss.str();
    }
    return s;
}

bool sameState(const NodeState& a, const NodeState& b) {
    return a.type == b.type && a.rdev == b.rdev && a.text == b.text;
}

}  // namespace

// Something that is not a regular file at the path (or at the end of its links) is left as
// it was, and the refusal is logged; the value still serves reads.
TEST_F(Prefs, WritingLeavesWhatIsNotARegularFileAsItWas) {
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<bool(const fs::path& at, const fs::path& scratch)> make;  // false: cannot set up
    };
    const auto charDevice = [](const fs::path& p) {
        // The same device as /dev/null, in the test's own folder.
        return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    const std::vector<Case> cases = {
        {"device node", true, [&](const fs::path& at, const fs::path&) { return charDevice(at); }},
        {"symlink to a device node", true,
         [&](const fs::path& at, const fs::path& scratch) {
             return charDevice(scratch / "null") && ::symlink((scratch / "null").c_str(), at.c_str()) == 0;
         }},
        {"named pipe", false, [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; }},
        {"symlink to a folder", false,
         [](const fs::path& at, const fs::path& scratch) {
             fs::create_directories(scratch / "folder");
             return ::symlink((scratch / "folder").c_str(), at.c_str()) == 0;
         }},
        {"symlink loop", false,
         [](const fs::path& at, const fs::path&) { return ::symlink(at.filename().c_str(), at.c_str()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the two device cases are passed over and the other cases still run; the
        // skip at the end of the test then makes the gap visible.
        if (c.needsRoot && ::geteuid() != 0) continue;  // mknod needs root
        const fs::path scratch = dir_ / "scratch";
        fs::remove_all(fs::path(path_).parent_path());
        fs::remove_all(scratch);
        fs::create_directories(fs::path(path_).parent_path());
        fs::create_directories(scratch);
        ASSERT_TRUE(c.make(path_, scratch)) << std::strerror(errno);
        // scratch/null exists only in the case of a link to a device. In the others both snapshots
        // describe nothing there, and the later comparison checks that it stayed so.
        const NodeState before = stateOf(path_), targetBefore = stateOf(scratch / "null");

        log_.clear();
        PrefsStore store(path_, logger());
        EXPECT_FALSE(store.set("ordertype", "sequence"));
        EXPECT_EQ(store.get("ordertype", "random"), "sequence");
        EXPECT_TRUE(sameState(stateOf(path_), before));
        EXPECT_TRUE(sameState(stateOf(scratch / "null"), targetBefore));
        ASSERT_FALSE(log_.empty());
        // Loading may already have logged a line for such a node, so the refusal to write is
        // looked for in the last line and the count is left open.
        EXPECT_NE(log_.back().find("cannot write " + path_), std::string::npos) << log_.back();
        // No temporary file stays behind either.
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
        }
    }
    if (::geteuid() != 0) GTEST_SKIP() << "the device node cases need root (mknod)";
}

// Through a symlink the file it leads to is updated, in its own folder, and the link stays.
TEST_F(Prefs, WritingThroughASymlinkUpdatesItsTarget) {
    struct Case {
        const char* name;
        bool targetExists;
        bool relative;
        int hops;
    };
    for (const Case& c : {Case{"to an existing file", true, false, 1}, Case{"to a file not yet made", false, false, 1},
                          Case{"relative link", true, true, 1}, Case{"chain of links", true, false, 3}}) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = dir_ / "elsewhere";
        fs::remove_all(fs::path(path_).parent_path());
        fs::remove_all(elsewhere);
        fs::create_directories(fs::path(path_).parent_path());
        fs::create_directories(elsewhere);
        const fs::path target = elsewhere / "real.txt";
        if (c.targetExists) {
            ASSERT_TRUE(PrefsStore(target.string(), logger()).set("sound", "off"));
        }
        // A relative link is resolved from the folder that holds it. path_ lies in "sub", so
        // ../elsewhere/real.txt leads to the same target as the absolute form.
        fs::path next = c.relative ? fs::path("../elsewhere/real.txt") : target;
        // Builds the chain from its far end. With three hops, link2 points to real.txt, link1 to
        // link2, and path_ then to link1; with one hop the loop does not run.
        for (int hop = c.hops - 1; hop > 0; --hop) {
            const fs::path link = elsewhere / ("link" + std::to_string(hop));
            fs::create_symlink(next, link);
            next = link;
        }
        fs::create_symlink(next, path_);

        log_.clear();
        PrefsStore store(path_, logger());
        // A link to a file not yet made reads like a first run: defaults and, as the empty log
        // below confirms, no complaint.
        EXPECT_EQ(store.get("sound", "on"), c.targetExists ? "off" : "on");
        EXPECT_TRUE(store.set("ordertype", "sequence"));
        EXPECT_TRUE(log_.empty()) << log_.front();
        EXPECT_TRUE(fs::is_symlink(path_));
        // Reading the target by its own path shows that the write reached it. The read through
        // path_ on the next line shows that the link still leads there.
        EXPECT_EQ(PrefsStore(target.string(), logger()).get("ordertype", ""), "sequence");
        EXPECT_EQ(PrefsStore(path_, logger()).get("ordertype", ""), "sequence");
        for (const auto& entry : fs::directory_iterator(elsewhere)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
        }
    }
}

// A symlink planted at this process's temporary name redirects nothing.
TEST_F(Prefs, PlantedLinkAtTheTemporaryNameIsNotFollowed) {
    ASSERT_TRUE(PrefsStore(path_, logger()).set("sound", "off"));
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, path_ + ".tmp." + std::to_string(::getpid()));

    PrefsStore store(path_, logger());
    EXPECT_TRUE(store.set("ordertype", "sequence"));
    EXPECT_EQ(stateOf(victim).text, "keep me");
    // Had the planted link been renamed into place as if it were the finished temporary file,
    // path_ would now be a link to the victim.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path_)));
    EXPECT_EQ(PrefsStore(path_, logger()).get("ordertype", ""), "sequence");
}

// Writers killed mid-write leave "<file>.tmp.<pid>": the next write removes those of dead
// processes and leaves a running writer's file alone.
TEST_F(Prefs, TemporariesOfDeadWritersAreRemoved) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test program.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its process id and would look alive to a
    // check by id.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its pid now names no process

    fs::create_directories(fs::path(path_).parent_path());
    const std::string dead = path_ + ".tmp." + std::to_string(child);
    // The parent process serves as a running writer: it is alive and its id differs from this
    // one's.
    const std::string live = path_ + ".tmp." + std::to_string(::getppid());
    // A suffix that is not a number names no process, so nothing shows that its writer is dead and
    // the file has to stay.
    const std::string other = path_ + ".tmp.notapid";
    for (const std::string& f : {dead, live, other}) std::ofstream(f) << "numbers-prefs 1\nhalf";

    PrefsStore store(path_, logger());
    EXPECT_TRUE(store.set("sound", "off"));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

// The file is a few settings: a huge one is refused before it is read, and never written.
TEST_F(Prefs, OversizedFileIsRefusedUnread) {
    writeRaw("numbers-prefs 1\nsound=off\nend\n");
    // The size is 3 GiB, or 3221225472 bytes, which does not fit a 32-bit int, hence the ull. The
    // valid text at the start shows that the size alone causes the refusal.
    fs::resize_file(path_, 3ull << 30);  // sparse: takes no space
    {
        PrefsStore store(path_, logger());
        EXPECT_TRUE(store.values().empty());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("larger than"), std::string::npos) << log_[0];
    }
    fs::remove(path_);
    log_.clear();
    PrefsStore store(path_, logger());
    // The value alone is as long as the limit, so the header, key and end line take the file past
    // it.
    EXPECT_FALSE(store.set("big", std::string(PrefsStore::kMaxFileBytes, 'x')));
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_FALSE(fs::exists(path_));
    // Unlike other refused writes, this value is not kept in memory. Since a write puts out all
    // the values, keeping it would make every later one too large as well; the small write below
    // shows that the store still works.
    EXPECT_FALSE(store.has("big"));
    EXPECT_TRUE(store.set("small", "1"));
}

// A rewrite keeps the permissions the file had, whatever the umask: a file shared with a
// group stays shared, a private one stays private.
TEST_F(Prefs, RewriteKeepsTheFilesMode) {
    for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0644), fs::perms(0664)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(mode)));
        // Each mode starts without a file, so neither the mode nor the content of the previous
        // round carries over.
        fs::remove_all(fs::path(path_).parent_path());
        {
            PrefsStore first(path_, logger());
            ASSERT_TRUE(first.set("order", "random"));
        }
        fs::permissions(path_, mode);
        // A umask of 077 strips all group and other bits from newly created files: 0664 would
        // become 0600. The mode survives only if the store sets it explicitly on the new file.
        const mode_t umaskBefore = ::umask(077);
        PrefsStore store(path_, logger());
        // The umask belongs to the whole process, so the result is stored and checked only after
        // the old mask is back.
        const bool written = store.set("order", "sequence");
        ::umask(umaskBefore);
        EXPECT_TRUE(written);
        EXPECT_EQ(fs::status(path_).permissions() & fs::perms::mask, mode);
        EXPECT_EQ(PrefsStore(path_, logger()).get("order", ""), "sequence");
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// A file, or its folder, without write permission is never replaced, not even by root: the
// file keeps its content and its mode, the new value serves from memory, and many writes say
// so in one line.
TEST_F(Prefs, ReadOnlyFileOrFolderIsKeptAndReportedOnce) {
    struct Case {
        const char* name;
        fs::perms file, folder;
    };
    for (const Case& c : {Case{"file 0400", fs::perms(0400), fs::perms(0755)},
                          Case{"file 0444", fs::perms(0444), fs::perms(0755)},
                          Case{"folder 0555", fs::perms(0644), fs::perms(0555)}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::path(path_).parent_path();
        // In the first round there is no folder yet, and setting permissions on a missing path
        // throws.
        if (fs::exists(folder)) fs::permissions(folder, fs::perms(0755));
        fs::remove_all(folder);
        {
            PrefsStore first(path_, logger());
            ASSERT_TRUE(first.set("order", "random"));
        }
        // The modes are set only now because the store above needed a writable folder to create
        // the file.
        fs::permissions(path_, c.file);
        fs::permissions(folder, c.folder);
        const std::string before = readRaw();
        log_.clear();
        PrefsStore store(path_, logger());
        EXPECT_FALSE(store.set("order", "sequence"));
        // This is the value already on disk, yet the call still reports failure: the result tells
        // whether a write took place, not whether memory and file happen to agree.
        EXPECT_FALSE(store.set("order", "random"));
        EXPECT_FALSE(store.set("sound", "off"));
        EXPECT_EQ(store.get("order", ""), "random");
        EXPECT_EQ(store.get("sound", ""), "off");
        EXPECT_EQ(readRaw(), before);
        EXPECT_EQ(fs::status(path_).permissions() & fs::perms::mask, c.file);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
        // Listing the whole folder catches a temporary file under whatever name it was left.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"prefs.txt"}) << "no temporary left behind";
        // Without write permission on the folder, a runner other than root could not delete its
        // content in the next round or in TearDown.
        fs::permissions(folder, fs::perms(0755));
    }
}

// In a sticky, world-writable folder (/tmp) a link owned by another user is followed neither
// to read nor to write, whoever runs the game (root too), as the kernel's protected_symlinks
// rule has it; the link's target keeps every byte. Links the runner or the folder's owner
// made are followed as anywhere else.
TEST_F(Prefs, LinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root (lchown)";
    constexpr uid_t kOther = 65534;  // nobody
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t linkOwner, folderOwner;
        bool followed;
    };
    // A link is refused only when the folder is sticky and world-writable and the link's owner is
    // neither the runner nor the folder's owner. The first row meets all of this: owner 65534
    // against runner 0 and folder owner 0. Each other row changes one condition, which is enough
    // for the link to be followed.
    for (const Case& c : {Case{"other's link in a sticky shared folder", 01777, kOther, 0, false},
                          Case{"own link in a sticky shared folder", 01777, 0, 0, true},
                          Case{"other's link in a folder of the other's", 01777, kOther, kOther, true},
                          Case{"other's link in a folder not shared", 0755, kOther, 0, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path shared = dir_ / "shared";
        const fs::path victim = dir_ / "victim.txt";
        fs::remove_all(shared);
        fs::create_directories(shared);
        const std::string stored = "numbers-prefs 1\nsound=off\nend\n";
        // The victim is written afresh each round, because a followed link lets the store change
        // it.
        std::ofstream(victim, std::ios::binary) << stored;
        const fs::path link = shared / "p.txt";
        fs::create_symlink(victim, link);
        // lchown changes the owner of the link itself, where chown would follow it to the victim.
        // A group of -1 leaves the group as it is.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0) << std::strerror(errno);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0) << std::strerror(errno);
        // The mode is set by chmod because the umask limits what create_directories gives.
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

        log_.clear();
        PrefsStore store(link.string(), logger());
        EXPECT_EQ(store.get("sound", "on"), c.followed ? "off" : "on");
        EXPECT_EQ(store.set("sound", "loud"), c.followed);
        EXPECT_EQ(store.set("order", "random"), c.followed);
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.followed) {
            EXPECT_TRUE(log_.empty()) << log_.front();
            EXPECT_EQ(PrefsStore(victim.string(), logger()).get("sound", ""), "loud");
        } else {
            EXPECT_EQ(stateOf(victim).text, stored);
            // One line covers the refused load and both refused writes.
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find(link.string()), std::string::npos) << log_[0];
            EXPECT_EQ(store.get("sound", ""), "loud");
        }
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(shared)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"p.txt"}) << "no temporary left behind";
    }
    // A planted link to a folder, on the way to the file, is not followed either.
    const fs::path shared = dir_ / "shared", elsewhere = dir_ / "elsewhere";
    fs::remove_all(shared);
    fs::create_directories(shared);
    fs::create_directories(elsewhere);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // Here the link is a folder on the way and p.txt itself does not exist, so looking only at the
    // last part of the path would miss it.
    fs::create_symlink(elsewhere, shared / "folder");
    ASSERT_EQ(::lchown((shared / "folder").c_str(), kOther, static_cast<gid_t>(-1)), 0);
    log_.clear();
    PrefsStore store((shared / "folder" / "p.txt").string(), logger());
    EXPECT_FALSE(store.set("sound", "loud"));
    // The folder behind the link must stay empty: neither the preference file nor a temporary one
    // may be made there.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(log_.size(), 1u);
}
