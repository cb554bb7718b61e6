// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/script_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/best_move.h"
#include "game/coach.h"
#include "game/daily_deal.h"
#include "game/deal_grades.h"
#include "game/deal_number.h"
#include "game/demo.h"
#include "game/general.h"
#include "game/keyboard_play.h"
#include "game/solver_link.h"
#include "game/unseen_cards.h"
#include "game/win_back.h"
#include "game/win_status.h"
#include "hints/hint.h"
#include "history/history.h"
#include "scoring/game_recorder.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "ui/preferences.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace app {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct ScriptError {
    std::string message;
};

class Player {
public:
    Player(FrameDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

    // False once the program has ended by itself.
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!driver_.Frame(kFrame)) return false;
        return true;
    }

    bool Run(const std::vector<std::string>& words) {
        platform::Runtime& rt = platform::Runtime::Get();
        const std::string& command = words[0];
        auto number = [&](size_t i) {
            if (i >= words.size()) throw ScriptError{"\"" + command + "\" needs more numbers"};
            float v = 0;
            if (!platform::TryParseFloat(words[i], v)) throw ScriptError{"\"" + words[i] + "\" is not a number"};
            return v;
        };
        // A count or a number of frames: a float outside ±10,000,000 would not convert to an int.
        auto whole = [&](double v) {
            if (!(v >= -10'000'000.0 && v <= 10'000'000.0)) throw ScriptError{"\"" + command + "\" takes numbers within ±10000000"};
            return static_cast<int>(v);
        };
        auto arguments = [&](size_t n) {
            if (words.size() != n + 1)
                throw ScriptError{"\"" + command + "\" takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s")};
        };
        auto point = [&](size_t i) { return driver_.ScreenPointOf({number(i), number(i + 1), 0}); };
        if (command == "down") {
            arguments(2);
            rt.QueuePointerDown(point(1));
            return Frames(1);
        }
        if (command == "move") {
            arguments(2);
            rt.QueuePointerMove(point(1));
            return Frames(1);
        }
        if (command == "up") {
            arguments(0);
            rt.QueuePointerUp();
            return Frames(1);
        }
        if (command == "tap") {
            arguments(2);
            rt.QueuePointerDown(point(1));
            if (!Frames(1)) return false;
            rt.QueuePointerUp();
            return Frames(1);
        }
        if (command == "drag") {
            arguments(4);
            const float x1 = number(1), y1 = number(2), x2 = number(3), y2 = number(4);
            rt.QueuePointerDown(driver_.ScreenPointOf({x1, y1, 0}));
            if (!Frames(2)) return false;
            for (int i = 1; i <= 8; ++i) {
                const float t = static_cast<float>(i) / 8;
                rt.QueuePointerMove(driver_.ScreenPointOf({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 0}));
                if (!Frames(1)) return false;
            }
            if (!Frames(1)) return false;
            rt.QueuePointerUp();
            return Frames(1);
        }
        if (command == "click" || command == "action") {
            if (words.size() < 2 || words.size() > (command == "action" ? 3u : 2u))
                throw ScriptError{"\"" + command + "\" needs a name"};
            std::optional<int> argument;
            if (words.size() == 3) argument = whole(number(2));
            platform::GameObject* target = nullptr;
            for (platform::GameObject* o : rt.scene().Objects()) {
                const auto* b = o->GetComponent<platform::Button>();
                if (!b || !b->interactable || !o->activeInHierarchy()) continue;
                const bool matches = command == "click" ? o->name() == words[1]
                                                        : b->action == words[1] && (!argument || b->argument == argument);
                if (!matches) continue;
                // Shown: the press at its centre reaches it.
                const platform::Vector2 at = driver_.ScreenPointOf(o->position());
                if (rt.HitAtScreen(at).object != o) continue;
                target = o;
                break;
            }
            if (!target) throw ScriptError{"no shown, interactive button " + words[1]};
            rt.QueuePointerDown(driver_.ScreenPointOf(target->position()));
            if (!Frames(1)) return false;
            rt.QueuePointerUp();
            return Frames(1);
        }
        if (command == "key") {
            // Escape and F11 act when they are let go, the other keys when they go down.
            arguments(1);
            platform::KeyPress press;
            if (!platform::ParseKeyPress(words[1], press))
                throw ScriptError{"unknown key " + words[1]};
            if (press.key == platform::Key::Escape || press.key == platform::Key::F11)
                rt.QueueKeyUp(press.key);
            else
                rt.QueueKeyDown(press);
            return Frames(1);
        }
        if (command == "dblclick") {
            arguments(2);
            rt.QueuePointerDown(point(1));
            if (!Frames(1)) return false;
            rt.QueuePointerUp();
            if (!Frames(1)) return false;
            rt.QueuePointerDown(point(1), 2);
            if (!Frames(1)) return false;
            rt.QueuePointerUp();
            return Frames(1);
        }
        if (command == "rclick") {
            arguments(2);
            rt.QueueSecondaryPress(point(1));
            return Frames(1);
        }
        if (command == "think") {
            // Frames until the solver has answered for the table (or at most N seconds of
            // real time), so that a script reads a settled status whatever the machine.
            arguments(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(number(1));
            while ((SolverLink::Waiting() || WinBack::Busy()) && std::chrono::steady_clock::now() < until) {
                if (!Frames(1)) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return Frames(1);
        }
        if (command == "frames") {
            arguments(1);
            return Frames(whole(number(1)));
        }
        if (command == "seconds") {
            arguments(1);
            return Frames(whole(std::round(number(1) / kFrame)));
        }
        if (command == "settle") {
            arguments(0);
            for (int i = 0; i < 600 && rt.animations().Count() > 0; ++i)
                if (!Frames(1)) return false;
            return true;
        }
        if (command == "pause" || command == "resume") {
            arguments(0);
            rt.ApplicationPause(command == "pause");
            return true;
        }
        if (command == "quit") {
            arguments(0);
            rt.ApplicationQuit();
            rt.RequestQuit();  // the program ends here, also with a window
            return false;
        }
        if (command == "dump") {
            arguments(0);
            out_ << DumpState() << std::endl;
            return true;
        }
        if (command == "timeframes") {
            // N frames, timed: what a frame costs, drawing included when there is a window;
            // the frames during which the solver thread searched are also given apart.
            arguments(1);
            const int n = std::max(1, whole(number(1)));
            double total = 0, longest = 0;
            std::vector<double> busy, idle;
            for (int i = 0; i < n; ++i) {
                const bool searching = SolverLink::Busy();
                const auto start = std::chrono::steady_clock::now();
                if (!driver_.Frame(kFrame)) return false;
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                total += ms;
                longest = std::max(longest, ms);
                (searching && SolverLink::Busy() ? busy : idle).push_back(ms);
            }
            auto mean = [](const std::vector<double>& v) {
                double sum = 0;
                for (double x : v) sum += x;
                return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
            };
            auto most = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
            out_ << "frames " << n << " mean-ms " << total / n << " max-ms " << longest << " searching " << busy.size()
                 << " searching-mean-ms " << mean(busy) << " searching-max-ms " << most(busy) << " idle " << idle.size()
                 << " idle-mean-ms " << mean(idle) << " idle-max-ms " << most(idle) << std::endl;
            return true;
        }
        if (command == "autoplay") {
            // A fixed policy: the first hint, else a deal; each action then settles.
            arguments(1);
            const int actions = whole(number(1));
            for (int i = 0; i < actions && General::ChosenGame > 0 && rt.timeScale() > 0; ++i) {
                if (!Hint::AllElements.empty()) {
                    const HintElement& e = Hint::AllElements.front();
                    e.What()->TryMove(e.Where());
                } else if (AddCards::AvailableCards()) {
                    AddCards::MoveAdditionalCards();
                } else {
                    break;
                }
                for (int f = 0; f < 600 && rt.animations().Count() > 0; ++f)
                    if (!Frames(1)) return false;
            }
            return true;
        }
        if (command == "screenshot") {
            arguments(1);
            std::string error;
            if (!driver_.Screenshot(words[1], error)) throw ScriptError{"no screenshot: " + error};
            return true;
        }
        throw ScriptError{"unknown command \"" + command + "\""};
    }

private:
    FrameDriver& driver_;
    std::ostream& out_;
};

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Vector(const platform::Vector3& v) {
    return "[" + platform::FormatFloat4(v.x) + ", " + platform::FormatFloat4(v.y) + ", " + platform::FormatFloat4(v.z) + "]";
}

}  // namespace

bool FrameDriver::Screenshot(const std::string&, std::string& error) {
    error = "the headless runtime has no pixels";
    return false;
}

bool HeadlessDriver::Frame(float dt) {
    platform::Runtime& rt = platform::Runtime::Get();
    rt.Frame(dt);
    if (rt.quitRequested()) {
        rt.ApplicationQuit();
        return false;
    }
    return true;
}

platform::Vector2 HeadlessDriver::ScreenPointOf(const platform::Vector3& table) {
    const platform::Camera* camera = platform::Runtime::Get().MainCamera();
    return camera ? camera->WorldToScreenPoint(table) : platform::Vector2{};
}

std::string DumpState() {
    platform::Runtime& rt = platform::Runtime::Get();
    std::ostringstream j;
    const std::string window = WindowsMenager::ActiveWindowName();
    const std::string popup = WindowsMenager::ActivePopUpName();
    j << "{\"window\": " << (window.empty() ? "null" : Quote(window)) << ", \"popup\": "
      << (popup.empty() ? "null" : Quote(popup)) << ", \"settings\": " << (Settings::OpenedWindow() ? "true" : "false")
      << ", \"timeScale\": " << platform::FormatFloat4(rt.timeScale()) << ", \"chosenGame\": " << General::ChosenGame
      << ", \"columns\": [";
    for (size_t c = 0; c < 10; ++c) {
        if (c) j << ", ";
        std::vector<PlayingCard*> cards;
        for (PlayingCard* card = General::Board[c]; card && card->Value() > 0 && cards.size() < 120; card = card->before)
            cards.insert(cards.begin(), card);
        j << "[";
        for (size_t i = 0; i < cards.size(); ++i) {
            const PlayingCard* card = cards[i];
            const platform::GameObject* object = card->ActiveObject.get();
            j << (i ? ", " : "") << "{\"id\": " << Quote(card->ID()) << ", \"value\": " << card->Value()
              << ", \"suit\": " << card->Color() << ", \"up\": " << (card->Visible() ? "true" : "false")
              << ", \"shadow\": " << (card->shadow() ? "true" : "false") << ", \"pos\": " << Vector(card->CardPosition())
              << ", \"obj\": " << (object ? Vector(object->position()) : "null") << "}";
        }
        j << "]";
    }
    j << "], \"stock\": [";
    bool firstGroup = true;
    for (int g = AddCards::licz; g >= 0; --g) {
        j << (firstGroup ? "" : ", ") << "[";
        firstGroup = false;
        for (int k = 0; k < 10; ++k) {
            const size_t index = static_cast<size_t>(54 + 10 * g + k);
            j << (k ? ", " : "") << (index < General::Cards.size() ? Quote(General::Cards[index]->ID()) : "null");
        }
        j << "]";
    }
    const auto* banner = dynamic_cast<const platform::LocalBannerService*>(&rt.banner());
    const bool bannerShown = General::Banner && banner && !banner->views().empty() && banner->views()[0]->visible;
    const std::string background =
        Settings::_BackgroundObject ? Settings::RemoveWord(Settings::_BackgroundObject->name(), "(Clone)") : "";
    j << "], \"licz\": " << AddCards::licz << ", \"removed\": " << PlayingCard::GatherCounter
      << ", \"points\": " << PointsMenager::Value() << ", \"moves\": " << MovesMenager::Value()
      << ", \"clock\": " << Quote(TimeMenager::GetGameTime())
      << ", \"hints\": " << Hint::AllElements.size()
      << ", \"banner\": " << (bannerShown ? "true" : "false")
      << ", \"volume\": " << (Settings::Volume ? "true" : "false")
      << ", \"back\": " << Quote(PlayingCard::CardBackName())
      << ", \"background\": " << Quote(background)
      << ", \"chosen\": " << (General::ChosenCard ? Quote(General::ChosenCard->ID()) : "null")
      << ", \"animations\": " << rt.animations().Count()
      << ", \"redo\": " << History::RedoSteps.size() << ", \"focus\": "
      << (KeyboardPlay::Focus == KeyboardPlay::Stock ? std::string("\"stock\"")
          : KeyboardPlay::Focus >= 0                 ? std::to_string(KeyboardPlay::Focus)
                                                     : std::string("null"))
      << ", \"deal\": " << (DealNumber::Current && General::ChosenGame > 0 ? std::to_string(*DealNumber::Current) : "null");
    const std::string status = WinStatus::Text();
    j << ", \"status\": " << (status.empty() ? "null" : Quote(status)) << ", \"demo\": " << (Demo::Playing ? "true" : "false");
    // The coach: the step that lost the game (after going back), the next move of a found
    // win, the deal's grade, the deal of the day, the way back's search and the unseen cards.
    const std::optional<WinBack::LostMove> lost = WinBack::Lost();
    j << ", \"lostAt\": "
      << (lost ? "{\"step\": " + std::to_string(lost->step) + ", \"move\": " + Quote(solver::MoveText(lost->move)) +
                     ", \"text\": " + Quote(lost->text) + "}"
               : std::string("null"));
    const std::optional<solver::Move> best = BestMove::Known();
    j << ", \"bestMove\": " << (best ? Quote(solver::MoveText(*best)) : "null");
    const std::optional<Grade> grade = DealGrades::Current();
    j << ", \"grade\": " << (grade ? Quote(DealGrades::Name(*grade)) : "null")
      << ", \"gradeChoice\": " << Quote(DealGrades::Name(DealGrades::Chosen));
    j << ", \"daily\": "
      << (DailyDeal::CurrentIsDaily() ? Quote(DailyDeal::IsoDate(Preferences::DailyGameDay)) : "null")
      << ", \"dailyToday\": {";
    const int today = DailyDeal::Today();
    bool firstVariant = true;
    for (int suits : {1, 2, 4}) {
        const std::optional<std::uint32_t> number = DailyDeal::Number(today, suits);
        j << (firstVariant ? "" : ", ") << "\"" << suits << "\": {\"deal\": " << (number ? std::to_string(*number) : "null")
          << ", \"streak\": " << DailyDeal::Streak(suits) << "}";
        firstVariant = false;
    }
    const char* back = "idle";
    switch (WinBack::Status()) {
        case WinBack::State::Idle: break;
        case WinBack::State::Searching: back = "searching"; break;
        case WinBack::State::Found: back = "found"; break;
        case WinBack::State::NoneInTime: back = "none"; break;
    }
    j << "}, \"backOffered\": " << (WinBack::Offered() ? "true" : "false") << ", \"back\": " << Quote(back)
      << ", \"notice\": " << (Coach::Notice.empty() ? "null" : Quote(Coach::Notice))
      << ", \"unseenPanel\": " << (UnseenCards::Open ? "true" : "false")
      << ", \"unseen\": " << UnseenCards::Total(UnseenCards::Count());
    // The games in the history, once the writer has stored what it was handed.
    GameRecorder::Settle();
    j << ", \"history\": " << GameRecorder::RecordCount() << "}";
    return j.str();
}

int PlayScript(std::istream& script, FrameDriver& driver, std::ostream& out, std::ostream& err) {
    Player player(driver, out);
    // The first frame starts the program (the start-up handlers run in it).
    if (!driver.Frame(kFrame)) return 0;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        try {
            if (!player.Run(parts)) return 0;
        } catch (const ScriptError& e) {
            err << "script line " << number << ": " << e.message << std::endl;
            return 2;
        }
    }
    return 0;
}

}  // namespace app
