// SPDX-License-Identifier: GPL-3.0-or-later
// Recorded games replayed against golden files: at every "dump" of a recorded script (games/)
// the dump, every file of the data folder that changed since the step before (game.xml,
// settings, statistics, preferences, the history's progress file) and a hash of what the
// display list draws must be exactly what the golden file (golden/) holds. A rework of the
// game's insides passes only if nothing a player, a file or a screen could see has changed.
//
// The goldens are written, not compared, with SPIDER_REPLAY_WRITE=1 (tools/replay-goldens).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_player.h"
#include "platform/date_time.h"
#include "platform/display_list.h"
#include "platform/file_writer.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplayDir = SPIDER_TEST_REPLAY_DIR;
// A file up to this size is written into the golden whole, a longer one (game.xml) as its
// size and hash, so that the goldens stay small; a difference names the step either way.
constexpr size_t kFileShownWhole = 4096;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// 64-bit FNV-1a.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const std::string& text) {
        for (unsigned char c : text) value = (value ^ c) * 1099511628211ull;
        value = (value ^ 0xff) * 1099511628211ull;  // a separator, so "ab"+"c" != "a"+"bc"
    }
    void Add(long long n) { Add(std::to_string(n)); }
    void Add(int n) { Add(static_cast<long long>(n)); }
    void Add(float f) { Add(platform::FormatFloat4(f)); }
    void Add(const platform::PixelRect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.w);
        Add(r.h);
    }
};

// What the list draws: every view and item in order, by where, what and how. The object ids
// and creation order are left out: they name things, they are not seen.
std::string DisplayHash() {
    const platform::DisplayList list =
        platform::BuildDisplayList(platform::Runtime::Get(), 1280, 720);
    Hash h;
    for (const platform::DisplayView& v : list.views) {
        h.Add(v.viewport);
        h.Add(v.pxPerUnit);
        h.Add(static_cast<long long>(v.clears) << 24 | v.clearR << 16 | v.clearG << 8 | v.clearB);
    }
    for (const platform::DisplayItem& i : list.items) {
        h.Add(static_cast<long long>(i.kind));
        h.Add(i.view);
        h.Add(i.rect);
        h.Add(i.clip);
        h.Add(static_cast<long long>(i.r) << 24 | i.g << 16 | i.b << 8 | i.alpha);
        h.Add(i.name);
        h.Add(i.cacheKey);
        if (i.kind == platform::DisplayItemKind::Text) {
            h.Add(i.text.pixelSize);
            h.Add(static_cast<long long>(i.text.bold) << 8 | static_cast<int>(i.text.align));
            h.Add(i.text.color.r);
            h.Add(i.text.color.g);
            h.Add(i.text.color.b);
            h.Add(i.text.color.a);
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
    return std::string(hex) + " (" + std::to_string(list.items.size()) + " items)";
}

// The commands of a script between one dump and the next, one entry per dump.
// "# seed N" names the seed the game was recorded with; each "# expect TEXT" is a piece of the
// last dump, which shows that the replay still plays the recorded game (its win, say).
std::vector<std::string> StepsOf(const std::string& script, std::uint64_t& seed,
                                 std::vector<std::string>& expected) {
    std::vector<std::string> steps;
    std::string pending;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# seed ", 0) == 0) seed = std::stoull(line.substr(7));
        if (line.rfind("# expect ", 0) == 0) expected.push_back(line.substr(9));
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (line == "dump") {
            steps.push_back(pending);
            pending.clear();
        } else if (line != "settle") {
            pending += (pending.empty() ? "" : " / ") + line;
        }
    }
    return steps;
}

// The script player's output: each line it completes (a dump) is one step, written down with
// the files that changed and the display hash at that moment.
class StepRecorder : public std::stringbuf {
  public:
    StepRecorder(const fs::path& dataDir, std::vector<std::string> steps)
        : dataDir_(dataDir), steps_(std::move(steps)) {}

    const std::string& text() const { return text_; }
    const std::string& lastDump() const { return lastDump_; }

  protected:
    int sync() override {
        const std::string written = str();
        size_t start = 0;
        for (size_t end; (end = written.find('\n', start)) != std::string::npos; start = end + 1)
            Step(written.substr(start, end - start));
        str(written.substr(start));
        return 0;
    }

  private:
    void Step(const std::string& dump) {
        platform::FileWriter::WaitIdle();
        const std::string commands = step_ < steps_.size() ? steps_[step_] : "?";
        text_ += "== step " + std::to_string(++step_) + ": " + commands + "\n";
        text_ += "dump " + dump + "\n";
        lastDump_ = dump;
        text_ += "display " + DisplayHash() + "\n";
        std::map<std::string, std::string> now;
        for (const fs::directory_entry& e : fs::directory_iterator(dataDir_)) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || name.rfind("history.sqlite", 0) == 0 ||
                (name.size() > 5 && name.substr(name.size() - 5) == ".lock"))
                continue;
            now[name] = NameIdentities(ReadAll(e.path()));
        }
        for (const auto& [name, bytes] : files_)
            if (!now.count(name)) text_ += "file " + name + " removed\n";
        for (const auto& [name, bytes] : now) {
            const auto before = files_.find(name);
            if (before != files_.end() && before->second == bytes) continue;
            text_ += "file " + name + " (" + std::to_string(bytes.size()) + " bytes)";
            if (bytes.size() > kFileShownWhole) {
                Hash h;
                h.Add(bytes);
                char hex[17];
                std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
                text_ += " hash " + std::string(hex) + "\n";
                continue;
            }
            text_ += "\n" + bytes;
            if (!bytes.empty() && bytes.back() != '\n') text_ += "\n";
            text_ += "end " + name + "\n";
        }
        files_ = std::move(now);
    }

    // Each game's identity is random: the files name it by its order of appearance instead
    // ("game-1", "game-2"), which still shows which game a file speaks of.
    std::string NameIdentities(const std::string& text) {
        auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
        std::string out;
        size_t i = 0;
        while (i < text.size()) {
            size_t end = i;
            while (end < text.size() && hex(text[end])) ++end;
            if (end - i == 32) {
                const std::string id = text.substr(i, 32);
                if (!identities_.count(id))
                    identities_[id] = "game-" + std::to_string(identities_.size() + 1);
                out += identities_[id];
            } else {
                out.append(text, i, std::max(end, i + 1) - i);
            }
            i = std::max(end, i + 1);
        }
        return out;
    }

    fs::path dataDir_;
    std::map<std::string, std::string> identities_;
    std::vector<std::string> steps_;
    size_t step_ = 0;
    std::map<std::string, std::string> files_;
    std::string text_, lastDump_;
};

// Where two texts first differ, as the line number and both lines, with the step it lies in.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string la, lb, step = "(before the first step)";
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "no difference";
        if (!ha || !hb || la != lb) {
            auto cut = [](const std::string& s) { return s.size() > 600 ? s.substr(0, 600) : s; };
            return "line " + std::to_string(n) + ", in " + step +
                   "\n  golden: " + (ha ? cut(la) : "(ended)") +
                   "\n  now:    " + (hb ? cut(lb) : "(ended)");
        }
        if (la.rfind("== step ", 0) == 0) step = la;
    }
}

std::vector<std::string> RecordedGames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kReplayDir / "games"))
        if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplayTest : public GameTest, public ::testing::WithParamInterface<std::string> {
  protected:
    std::vector<std::string> expected;

    // The game's steps as this build plays them.
    std::string Replay(const std::string& name) {
        const std::string script = ReadAll(kReplayDir / "games" / (name + ".script"));
        std::uint64_t seed = 0;
        std::vector<std::string> steps = StepsOf(script, seed, expected);
        EXPECT_GT(seed, 0u) << "the script names no seed";
        // A fixed day: the deal of the day, the history's dates and the streaks follow it.
        StartProgram([seed] {
            platform::Random::Seed(seed);
            platform::LocalDateTime::SetNowForTesting(
                platform::LocalDateTime{2027, 1, 4, 21, 30, 0, 0});
        });
        StepRecorder recorder(dataDir.path(), std::move(steps));
        std::ostream out(&recorder);
        std::istringstream in(script);
        std::ostringstream err;
        app::HeadlessDriver driver;
        EXPECT_EQ(app::PlayScript(in, driver, out, err), 0) << err.str();
        out.flush();
        for (const std::string& piece : expected)
            EXPECT_NE(recorder.lastDump().find(piece), std::string::npos)
                << name << ": the last dump lacks " << piece;
        return recorder.text();
    }
};

TEST_P(ReplayTest, everyStep_isWhatTheGoldenFileHolds) {
    const std::string name = GetParam();
    const std::string actual = Replay(name);
    const fs::path golden = kReplayDir / "golden" / (name + ".txt");
    if (std::getenv("SPIDER_REPLAY_WRITE")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << golden;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: tools/replay-goldens writes it";
    const std::string expected = ReadAll(golden);
    if (expected == actual) return;
    // The whole replay beside the golden, for a diff.
    const fs::path now = fs::temp_directory_path() / ("spider-replay-" + name + ".txt");
    std::ofstream(now, std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs from its golden file at "
                  << FirstDifference(expected, actual) << "\n(this build's replay: " << now << ")";
}

INSTANTIATE_TEST_SUITE_P(RecordedGames, ReplayTest, ::testing::ValuesIn(RecordedGames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
