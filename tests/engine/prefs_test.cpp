#include "engine/engine.h"
#include "engine/testing/prefs_file.h"

#include <gtest/gtest.h>

#include <csignal>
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

#include <sys/wait.h>
#include <unistd.h>

using PrefsStore = engine::testing::PrefsFile;
namespace fs = std::filesystem;

namespace {

class Prefs : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("numbers-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "sub" / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::function<void(const std::string&)> logger() {
        return [this](const std::string& line) { log_.push_back(line); };
    }
    void writeRaw(const std::string& text) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }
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
        for (const auto& [k, v] : entries) EXPECT_TRUE(store.set(k, v));
        for (const auto& [k, v] : entries) EXPECT_EQ(store.get(k, "?"), v);
    }
    PrefsStore reloaded(path_, logger());
    EXPECT_EQ(reloaded.values().size(), entries.size());
    for (const auto& [k, v] : entries) {
        EXPECT_TRUE(reloaded.has(k));
        EXPECT_EQ(reloaded.get(k, "?"), v) << "key " << k;
    }
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(Prefs, SetReplacesAValueOnDisk) {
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
    EXPECT_EQ(readRaw(), "numbers-prefs 1\na=back\\\\slash=\nb\\=key=x\\ny\nend\n");

    // A hand-written file in the same format loads (the last line may lack its newline).
    writeRaw("numbers-prefs 1\nsound=off\nname\\n\\==Ann\\\\e\nend");
    PrefsStore reloaded(path_, logger());
    EXPECT_EQ(reloaded.values(), (std::map<std::string, std::string>{{"sound", "off"}, {"name\n=", "Ann\\e"}}));
    EXPECT_TRUE(log_.empty());
}

TEST_F(Prefs, CorruptFileGivesDefaultsAndOneLogLine) {
    const char garbage[] = "\x89\x00\xff garbage\n\x01\x02";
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
        ASSERT_NO_THROW(store = std::make_unique<PrefsStore>(path_, logger()));
        EXPECT_TRUE(store->values().empty());
        EXPECT_EQ(store->get("sound", "on"), "on");
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
    }
}

TEST_F(Prefs, DirectoryInPlaceOfTheFile) {
    fs::create_directories(path_);
    std::unique_ptr<PrefsStore> store;
    ASSERT_NO_THROW(store = std::make_unique<PrefsStore>(path_, logger()));
    EXPECT_TRUE(store->values().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];

    // Writing cannot replace a directory either: reported, and the value still serves reads.
    log_.clear();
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
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(store.set("sound", "off"));
    EXPECT_EQ(store.get("sound", "on"), "off");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(blocked), std::string::npos) << log_[0];
}

TEST_F(Prefs, WorksWithoutALogger) {
    writeRaw("garbage");
    PrefsStore store(path_, nullptr);
    EXPECT_TRUE(store.values().empty());
}

TEST_F(Prefs, KilledWriterLeavesOldOrNewValueNeverAMix) {
    const std::string a(4096, 'a'), b(4096, 'b');
    const std::string initial = "initial";
    ASSERT_TRUE(PrefsStore(path_, logger()).set("key", initial));

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pause(1, 20);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore writer(path_, nullptr);
            for (unsigned i = 0;; ++i) writer.set("key", (i & 1) ? b : a);
        }
        ::usleep(static_cast<useconds_t>(pause(rng) * 1000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        log_.clear();
        PrefsStore reader(path_, logger());
        EXPECT_TRUE(log_.empty()) << log_.front();
        const std::string got = reader.get("key", "<missing>");
        EXPECT_TRUE(got == a || got == b || got == initial) << "got " << got.size() << " bytes starting "
                                                            << got.substr(0, 16);
        EXPECT_EQ(reader.values().size(), 1u);
    }
}

TEST(PrefsDefaultPath, FollowsXdgThenHomeThenWorkingDirectory) {
    // Restores the environment afterwards so other tests in this process see it unchanged.
    struct SavedEnv {
        std::string name;
        std::optional<std::string> value;
        explicit SavedEnv(std::string n) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) value = v;
        }
        ~SavedEnv() { value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()); }
    };
    const SavedEnv xdg("XDG_CONFIG_HOME"), home("HOME");

    struct Case { const char* xdg; const char* home; std::string expected; };
    for (const Case& c : {Case{"/x/conf", "/home/kid", "/x/conf/numbers/prefs.txt"},
                          Case{"", "/home/kid", "/home/kid/.config/numbers/prefs.txt"},
                          Case{nullptr, "/home/kid", "/home/kid/.config/numbers/prefs.txt"},
                          Case{nullptr, nullptr, "numbers-prefs.txt"}}) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(engine::defaultPrefsFile("numbers"), c.expected);
    }
}
