// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/script_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/coach.h"
#include "game/assist/solver_link.h"
#include "game/assist/unseen_cards.h"
#include "game/assist/win_back.h"
#include "game/assist/win_status.h"
#include "game/controller/general.h"
#include "game/deals/daily_deal.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/deals/game_facts.h"
#include "game/demo/demo.h"
#include "game/input/keyboard_play.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/frame_step.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "save/preferences.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace app {
namespace {

// Plays a text script against the running program and prints the game as JSON. PlayScript splits
// each line into words; Player::Run looks the first one up in kCommands, checks the number of
// arguments and calls the handler. Handlers typically queue input with the Runtime and step frames
// through the FrameDriver, which hides whether there is a window. False passed upwards means that
// the program has ended, and a ScriptError means a bad line; PlayScript turns the first into code
// 0 and the second into 2.
constexpr float kFrame = platform::FrameStep;

// Thrown from a handler or from the reading of its arguments and caught in PlayScript, which adds
// the line number; the message needs to give the reason only.
struct ScriptError {
    std::string message;
};

// One line of a script: the command word and its arguments, read as the command needs them.
struct Line {
    // Both members are references, so a Line must not be kept beyond the Run call that made it.
    const std::vector<std::string>& words;
    FrameDriver& driver;

    const std::string& command() const { return words[0]; }
    // The index counts the command word as 0, so the first argument is 1. A missing or unreadable
    // number throws instead of counting as 0.
    float Number(size_t i) const {
        if (i >= words.size()) throw ScriptError{"\"" + command() + "\" needs more numbers"};
        float v = 0;
        if (!platform::TryParseFloat(words[i], v))
            throw ScriptError{"\"" + words[i] + "\" is not a number"};
        return v;
    }
    // A count or a number of frames: a float outside ±10,000,000 would not convert to an int.
    int Whole(double v) const {
        // The range test is negated so that a NaN, for which both comparisons are false, is
        // refused as well. The cast then drops the fraction: 2.9 becomes 2.
        if (!(v >= -10'000'000.0 && v <= 10'000'000.0))
            throw ScriptError{"\"" + command() + "\" takes numbers within ±10000000"};
        return static_cast<int>(v);
    }
    // The screen point of the table point given by the arguments i and i + 1.
    platform::Vector2 Point(size_t i) const {
        return driver.ScreenPointOf({Number(i), Number(i + 1), 0});
    }
};

// Gives the handlers their frame stepping, the driver and the output. Its stepping methods return
// false once the program has ended, and a handler must then return false itself without stepping
// on.
class Player {
  public:
    Player(FrameDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

    // Runs one line; false once the program has ended by itself.
    bool Run(const std::vector<std::string>& words);

    // False once the program has ended by itself.
    bool Frames(int n) {
        // A count of zero or less steps nothing and still returns true.
        for (int i = 0; i < n; ++i)
            if (!driver_.Frame(kFrame)) return false;
        return true;
    }
    // Frames until no animation runs, at most ten seconds of them.
    bool Settle() {
        platform::Runtime& rt = platform::Runtime::Get();
        // 600 frames of 1/60 s make the ten seconds. The limit keeps an animation that never ends
        // from holding the script for good.
        for (int i = 0; i < 600 && rt.animations().Count() > 0; ++i)
            if (!Frames(1)) return false;
        return true;
    }
    // A press at the screen point and its release, a frame each.
    bool Tap(platform::Vector2 at, int clicks = 1) {
        platform::Runtime& rt = platform::Runtime::Get();
        // A double-click is two taps: the first is queued with clicks 1 and the second with clicks
        // 2.
        rt.QueuePointerDown(at, clicks);
        if (!Frames(1)) return false;
        // Queued only after a frame has run with the press, so that press and release do not fall
        // into the same frame.
        rt.QueuePointerUp();
        return Frames(1);
    }

    FrameDriver& driver() { return driver_; }
    std::ostream& out() { return out_; }

  private:
    FrameDriver& driver_;
    std::ostream& out_;
};

platform::Runtime& Rt() {
    return platform::Runtime::Get();
}

bool Drag(Player& p, const Line& line) {
    // All four numbers are read before the pointer goes down, so a bad one ends the script without
    // leaving a press behind.
    const float x1 = line.Number(1), y1 = line.Number(2), x2 = line.Number(3), y2 = line.Number(4);
    Rt().QueuePointerDown(p.driver().ScreenPointOf({x1, y1, 0}));
    if (!p.Frames(2)) return false;
    for (int i = 1; i <= 8; ++i) {
        // t runs from 1/8 to 1. A drag from x 0 to x 4 moves to 0.5, 1, 1.5 and so on, and the
        // last move lands on the end point itself.
        const float t = static_cast<float>(i) / 8;
        Rt().QueuePointerMove(
            p.driver().ScreenPointOf({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 0}));
        if (!p.Frames(1)) return false;
    }
    // One more frame at the end point, so that the release does not come straight after the last
    // move's frame.
    if (!p.Frames(1)) return false;
    Rt().QueuePointerUp();
    return p.Frames(1);
}

// "click NAME" presses the shown, interactive button of that object name; "action NAME [N]"
// the one that calls that action (with that argument).
bool PressButton(Player& p, const Line& line) {
    const bool byName = line.command() == "click";
    std::optional<int> argument;
    // Run has already checked the count, and click takes one argument only, so three words can
    // only be "action NAME N".
    if (line.words.size() == 3) argument = line.Whole(line.Number(2));
    for (platform::GameObject* o : Rt().scene().Objects()) {
        const auto* b = o->GetComponent<platform::Button>();
        if (!b || !b->interactable || !o->activeInHierarchy()) continue;
        // Without N an action matches whatever argument the button carries; with N the two must be
        // equal.
        const bool matches =
            byName ? o->name() == line.words[1]
                   : b->action == line.words[1] && (!argument || b->argument == argument);
        if (!matches) continue;
        // Shown: the press at its centre reaches it.
        const platform::Vector2 at = p.driver().ScreenPointOf(o->position());
        // A button covered by something else is passed over and the search goes on, since another
        // match may be within reach.
        if (Rt().HitAtScreen(at).object != o) continue;
        return p.Tap(at);
    }
    throw ScriptError{"no shown, interactive button " + line.words[1]};
}

bool Key(Player& p, const Line& line) {
    // Escape and F11 act when they are let go, the other keys when they go down.
    platform::KeyPress press;
    if (!platform::ParseKeyPress(line.words[1], press))
        throw ScriptError{"unknown key " + line.words[1]};
    if (press.key == platform::Key::Escape || press.key == platform::Key::F11)
        Rt().QueueKeyUp(press.key);
    else
        Rt().QueueKeyDown(press);
    return p.Frames(1);
}

// Frames until the solver has answered for the table (or at most N seconds of real time), so
// that a script reads a settled status whatever the machine.
bool Think(Player& p, const Line& line) {
    // The limit is real time, not frames, because the solver's speed does not depend on the game's
    // clock. A steady clock is used so that a change of the system time cannot stretch or cut the
    // wait.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(line.Number(1));
    while ((SolverLink::Waiting() || WinBack::Busy()) && std::chrono::steady_clock::now() < until) {
        if (!p.Frames(1)) return false;
        // A short rest between frames leaves the processor to the search instead of spinning
        // through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This frame is stepped after an answer and after a time-out alike, so "think 0" still steps
    // one frame.
    return p.Frames(1);
}

// N frames, timed: what a frame costs, drawing included when there is a window; the frames
// during which the solver thread searched are also given apart.
bool TimeFrames(Player& p, const Line& line) {
    // At least one frame, so that the mean below does not divide by zero.
    const int n = std::max(1, line.Whole(line.Number(1)));
    double total = 0, longest = 0;
    std::vector<double> busy, idle;
    for (int i = 0; i < n; ++i) {
        // Asked again after the frame. Only a frame with the solver busy at both ends counts as
        // searching; one in which a search began or ended goes to the idle group.
        const bool searching = SolverLink::Busy();
        const auto start = std::chrono::steady_clock::now();
        if (!p.driver().Frame(kFrame)) return false;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        total += ms;
        longest = std::max(longest, ms);
        (searching && SolverLink::Busy() ? busy : idle).push_back(ms);
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    // For an empty vector max_element returns the end, which must not be read, so an empty group
    // reports 0, as it does for the mean.
    auto most = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    p.out() << "frames " << n << " mean-ms " << total / n << " max-ms " << longest << " searching "
            << busy.size() << " searching-mean-ms " << mean(busy) << " searching-max-ms "
            << most(busy) << " idle " << idle.size() << " idle-mean-ms " << mean(idle)
            << " idle-max-ms " << most(idle) << std::endl;
    return true;
}

// A fixed policy for N actions: the first hint, else a deal; each action then settles.
bool Autoplay(Player& p, const Line& line) {
    const int actions = line.Whole(line.Number(1));
    // The loop can end before N actions: when no game is chosen, when the time scale is 0, or when
    // there is neither a hint nor a deal left. That is no error, and the script goes on with its
    // next line.
    for (int i = 0; i < actions && General::ChosenGame() > 0 && Rt().timeScale() > 0; ++i) {
        if (!Hint::AllElements().empty()) {
            const HintElement& e = Hint::AllElements().front();
            e.What()->TryMove(e.Where());
        } else if (AddCards::AvailableCards()) {
            AddCards::MoveAdditionalCards();
        } else {
            break;
        }
        if (!p.Settle()) return false;
    }
    return true;
}

using Handler = bool (*)(Player&, const Line&);

// A command of the script language with the handler that runs it.
struct Command {
    // The word, the argument text, the least and greatest number of arguments, and the help text.
    // Run enforces the two numbers, so a handler may read words up to its minimum without checking
    // that they are there.
    ScriptCommand about;
    Handler run;
};

// Every command, as the README lists them.
const Command kCommands[] = {
    {{"down", "X Y", 2, 2, "press the pointer at a table point"},
     [](Player& p, const Line& l) {
         // The frame after the queued event keeps the events of successive lines in separate
         // frames; down, move and up all work this way.
         Rt().QueuePointerDown(l.Point(1));
         return p.Frames(1);
     }},
    {{"move", "X Y", 2, 2, "move the held pointer to a table point"},
     [](Player& p, const Line& l) {
         Rt().QueuePointerMove(l.Point(1));
         return p.Frames(1);
     }},
    {{"up", "", 0, 0, "let the pointer go"},
     [](Player& p, const Line&) {
         Rt().QueuePointerUp();
         return p.Frames(1);
     }},
    {{"tap", "X Y", 2, 2, "press and let go at a table point"},
     [](Player& p, const Line& l) { return p.Tap(l.Point(1)); }},
    {{"dblclick", "X Y", 2, 2, "double-click at a table point"},
     [](Player& p, const Line& l) { return p.Tap(l.Point(1)) && p.Tap(l.Point(1), 2); }},
    {{"rclick", "X Y", 2, 2, "right-click at a table point"},
     [](Player& p, const Line& l) {
         Rt().QueueSecondaryPress(l.Point(1));
         return p.Frames(1);
     }},
    {{"drag", "X1 Y1 X2 Y2", 4, 4, "drag from one table point to another in eight steps"}, Drag},
    {{"click", "NAME", 1, 1, "press the shown button of that object name"}, PressButton},
    {{"action", "NAME [N]", 1, 2,
      "press the shown button that calls that action (with that argument)"},
     PressButton},
    {{"key", "NAME", 1, 1, "press a key, such as ctrl+shift+z, f1, left or 3"}, Key},
    {{"frames", "N", 1, 1, "step N frames of 1/60 s"},
     [](Player& p, const Line& l) { return p.Frames(l.Whole(l.Number(1))); }},
    {{"seconds", "S", 1, 1, "step the frames of S seconds"},
     [](Player& p, const Line& l) { return p.Frames(l.Whole(std::round(l.Number(1) / kFrame))); }},
    {{"settle", "", 0, 0, "step until no animation runs (at most ten seconds)"},
     [](Player& p, const Line&) { return p.Settle(); }},
    {{"think", "S", 1, 1, "step until the solver has answered, at most S seconds of real time"},
     Think},
    {{"pause", "", 0, 0, "the application is paused"},
     [](Player&, const Line&) {
         // Calls the application directly and steps no frame; a script that wants to see what
         // follows must step frames itself.
         Rt().ApplicationPause(true);
         return true;
     }},
    {{"resume", "", 0, 0, "the application is resumed"},
     [](Player&, const Line&) {
         Rt().ApplicationPause(false);
         return true;
     }},
    {{"quit", "", 0, 0, "the application quits (the game is saved); the script ends"},
     [](Player&, const Line&) {
         // The false below ends PlayScript with code 0, and the quit request is what main looks at
         // to keep from starting the window's loop after the script.
         Rt().ApplicationQuit();
         Rt().RequestQuit();  // the program ends here, also with a window
         return false;
     }},
    {{"dump", "", 0, 0, "print the game as one line of JSON"},
     [](Player& p, const Line&) {
         // endl also flushes, so a program reading the output through a pipe gets the line at
         // once.
         p.out() << DumpState() << std::endl;
         return true;
     }},
    {{"timeframes", "N", 1, 1, "step N frames, timed, and print what they cost"}, TimeFrames},
    {{"autoplay", "N", 1, 1, "play N actions: the first hint, else a deal"}, Autoplay},
    {{"screenshot", "FILE", 1, 1, "save the window as a PNG file"},
     [](Player& p, const Line& l) {
         // The driver fills in the reason when it cannot take a picture, and the script ends with
         // it.
         std::string error;
         if (!p.driver().Screenshot(l.words[1], error))
             throw ScriptError{"no screenshot: " + error};
         return true;
     }},
};

bool Player::Run(const std::vector<std::string>& words) {
    const Line line{words, driver_};
    for (const Command& c : kCommands) {
        if (line.command() != c.about.word) continue;
        // PlayScript skips lines without words, so there is at least the command and the
        // subtraction cannot wrap round.
        const size_t given = words.size() - 1;
        if (given < c.about.minArguments || given > c.about.maxArguments) {
            // Equal limits print as one number and different ones as a pair: "action" without a
            // name reports that it takes 1 or 2 arguments. The pair reads correctly only for
            // limits that are one apart.
            const std::string count = c.about.minArguments == c.about.maxArguments
                                          ? std::to_string(c.about.minArguments)
                                          : std::to_string(c.about.minArguments) + " or " +
                                                std::to_string(c.about.maxArguments);
            throw ScriptError{"\"" + line.command() + "\" takes " + count + " argument" +
                              (c.about.maxArguments == 1 ? "" : "s")};
        }
        return c.run(*this, line);
    }
    throw ScriptError{"unknown command \"" + line.command() + "\""};
}

// Only quotes and backslashes are escaped: a"b becomes "a\"b". The text must hold no control
// characters such as a line break, which JSON does not allow bare inside a string.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Vector(const platform::Vector3& v) {
    return "[" + platform::FormatFloat4(v.x) + ", " + platform::FormatFloat4(v.y) + ", " +
           platform::FormatFloat4(v.z) + "]";
}

}  // namespace

std::vector<ScriptCommand> ScriptCommands() {
    std::vector<ScriptCommand> all;
    // Copied from the same table that Run searches, so a command added there is listed here too.
    for (const Command& c : kCommands) all.push_back(c.about);
    return all;
}

bool FrameDriver::Screenshot(const std::string&, std::string& error) {
    // The default for a driver that does not override it: the caller gets a reason, and no file is
    // written.
    error = "the headless runtime has no pixels";
    return false;
}

bool HeadlessDriver::Frame(float dt) {
    platform::Runtime& rt = platform::Runtime::Get();
    rt.Frame(dt);
    // Looked at after the frame, so the frame in which the quit was requested still runs to its
    // end. There is no window loop to call ApplicationQuit here, so the driver does it.
    if (rt.quitRequested()) {
        rt.ApplicationQuit();
        return false;
    }
    return true;
}

platform::Vector2 HeadlessDriver::ScreenPointOf(const platform::Vector3& table) {
    const platform::Camera* camera = platform::Runtime::Get().MainCamera();
    // Without a main camera there is nothing to project with, and a default point is returned.
    return camera ? camera->WorldToScreenPoint(table) : platform::Vector2{};
}

std::string DumpState() {
    platform::Runtime& rt = platform::Runtime::Get();
    // The JSON is put together by hand in one stream, and a section often closes the bracket that
    // the one before it opened. A new key has to go where no inner array or object is still open.
    std::ostringstream j;
    const std::string window = WindowsMenager::ActiveWindowName();
    const std::string popup = WindowsMenager::ActivePopUpName();
    j << "{\"window\": " << (window.empty() ? "null" : Quote(window))
      << ", \"popup\": " << (popup.empty() ? "null" : Quote(popup))
      << ", \"settings\": " << (Settings::OpenedWindow() ? "true" : "false")
      << ", \"timeScale\": " << platform::FormatFloat4(rt.timeScale())
      << ", \"chosenGame\": " << General::ChosenGame() << ", \"columns\": [";
    for (size_t c = 0; c < 10; ++c) {
        if (c) j << ", ";
        std::vector<PlayingCard*> cards;
        // The chain starts at the board's entry and follows before. Each card is put in front of
        // those already found, so a chain C, B, A is printed as A, B, C. A null or a value of 0 or
        // less ends the walk, and the limit of 120 ends it should the links ever form a ring.
        for (PlayingCard* card = General::Board()[c];
             card && card->Value() > 0 && cards.size() < 120; card = card->before)
            cards.insert(cards.begin(), card);
        j << "[";
        for (size_t i = 0; i < cards.size(); ++i) {
            const PlayingCard* card = cards[i];
            // pos comes from the card and obj from its object on the table, so the two can be
            // compared; obj is null when the card has no object.
            const platform::GameObject* object = card->ActiveObject.get();
            j << (i ? ", " : "") << "{\"id\": " << Quote(card->ID())
              << ", \"value\": " << card->Value() << ", \"suit\": " << card->Color()
              << ", \"up\": " << (card->Visible() ? "true" : "false")
              << ", \"shadow\": " << (card->shadow() ? "true" : "false")
              << ", \"pos\": " << Vector(card->CardPosition())
              << ", \"obj\": " << (object ? Vector(object->position()) : "null") << "}";
        }
        j << "]";
    }
    j << "], \"stock\": [";
    bool firstGroup = true;
    // Groups are printed from the highest index down. When licz() is below 0 the loop does not run
    // and the stock is an empty array.
    for (int g = AddCards::licz(); g >= 0; --g) {
        j << (firstGroup ? "" : ", ") << "[";
        firstGroup = false;
        for (int k = 0; k < 10; ++k) {
            // The groups start at index 54 and take ten cards each: g 2 and k 3 give 54 + 20 + 3 =
            // 77. An index past the end of the cards prints null.
            const size_t index = static_cast<size_t>(54 + 10 * g + k);
            j << (k ? ", " : "")
              << (index < General::Cards().size() ? Quote(General::Cards()[index]->ID()) : "null");
        }
        j << "]";
    }
    // Only the local service offers its views for a look. With another service the cast gives
    // null, and the banner is reported as not shown.
    const auto* banner = dynamic_cast<const platform::LocalBannerService*>(&rt.banner());
    const bool bannerShown =
        General::Banner() && banner && !banner->views().empty() && banner->views()[0]->visible;
    const std::string background =
        Settings::_BackgroundObject()
            ? Settings::RemoveWord(Settings::_BackgroundObject()->name(), "(Clone)")
            : "";
    // The focus prints as "stock", as a number from 0 up, or as null for other negative values;
    // the stock is tested first, so its own value does not matter. The deal is null unless its
    // number is known and a game is chosen.
    j << "], \"licz\": " << AddCards::licz() << ", \"removed\": " << PlayingCard::GatherCounter()
      << ", \"points\": " << PointsMenager::Value() << ", \"moves\": " << MovesMenager::Value()
      << ", \"clock\": " << Quote(TimeMenager::GetGameTime())
      << ", \"hints\": " << Hint::AllElements().size()
      << ", \"banner\": " << (bannerShown ? "true" : "false")
      << ", \"volume\": " << (Settings::Volume() ? "true" : "false")
      << ", \"back\": " << Quote(PlayingCard::CardBackName())
      << ", \"background\": " << Quote(background)
      << ", \"chosen\": " << (General::ChosenCard() ? Quote(General::ChosenCard()->ID()) : "null")
      << ", \"animations\": " << rt.animations().Count()
      << ", \"redo\": " << History::RedoSteps().size() << ", \"focus\": "
      << (KeyboardPlay::Focus() == KeyboardPlay::Stock ? std::string("\"stock\"")
          : KeyboardPlay::Focus() >= 0                 ? std::to_string(KeyboardPlay::Focus())
                                                       : std::string("null"))
      << ", \"deal\": "
      << (DealNumber::Current() && General::ChosenGame() > 0
              ? std::to_string(*DealNumber::Current())
              : "null");
    const std::string status = WinStatus::Text();
    j << ", \"status\": " << (status.empty() ? "null" : Quote(status))
      << ", \"demo\": " << (Demo::Playing() ? "true" : "false");
    // The coach: the step that lost the game (after going back), the next move of a found
    // win, the deal's grade, the deal of the day, the way back's search and the unseen cards.
    const std::optional<WinBack::LostMove> lost = WinBack::Lost();
    j << ", \"lostAt\": "
      << (lost ? "{\"step\": " + std::to_string(lost->step) + ", \"move\": " +
                     Quote(solver::MoveText(lost->move)) + ", \"text\": " + Quote(lost->text) + "}"
               : std::string("null"));
    const std::optional<solver::Move> best = BestMove::Known();
    j << ", \"bestMove\": " << (best ? Quote(solver::MoveText(*best)) : "null");
    const std::optional<Grade> grade = GameFacts::CurrentGrade();
    j << ", \"grade\": " << (grade ? Quote(DealGrades::Name(*grade)) : "null")
      << ", \"gradeChoice\": " << Quote(DealGrades::Name(DealGrades::Chosen()));
    j << ", \"daily\": "
      << (DailyDeal::CurrentIsDaily() ? Quote(DailyDeal::IsoDate(Preferences::DailyGameDay()))
                                      : "null")
      << ", \"dailyToday\": {";
    // Read once, so that the three variants belong to the same day even if midnight passes during
    // the dump.
    const int today = DailyDeal::Today();
    bool firstVariant = true;
    for (int suits : {1, 2, 4}) {
        // A variant without a number prints null for its deal, but its streak is still given.
        const std::optional<std::uint32_t> number = DailyDeal::Number(today, suits);
        j << (firstVariant ? "" : ", ") << "\"" << suits
          << "\": {\"deal\": " << (number ? std::to_string(*number) : "null")
          << ", \"streak\": " << DailyDeal::Streak(suits) << "}";
        firstVariant = false;
    }
    // The word for Idle, which the switch leaves as it is. The switch has no default, so a
    // compiler can warn about a state that is added and not named here.
    const char* back = "idle";
    switch (WinBack::Status()) {
        case WinBack::State::Idle:
            break;
        case WinBack::State::Searching:
            back = "searching";
            break;
        case WinBack::State::Found:
            back = "found";
            break;
        case WinBack::State::NoneInTime:
            back = "none";
            break;
    }
    // The first brace closes dailyToday, which the loop over the variants left open.
    j << "}, \"wayBackOffered\": " << (WinBack::Offered() ? "true" : "false")
      << ", \"wayBack\": " << Quote(back)
      << ", \"notice\": " << (Coach::Notice().empty() ? "null" : Quote(Coach::Notice()))
      << ", \"unseenPanel\": " << (UnseenCards::Open() ? "true" : "false")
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
        // Counted before empty lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++number;
        const size_t hash = line.find('#');
        // A # starts a comment wherever it stands, even inside a word, so no argument can contain
        // one.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        // Words are split at white space and there is no quoting, so "screenshot my file.png" has
        // two arguments and is refused.
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        try {
            // The program has ended by itself, which is not an error: the remaining lines are left
            // unread.
            if (!player.Run(parts)) return 0;
        } catch (const ScriptError& e) {
            // The first bad line ends the script; what the lines before it did stays done.
            err << "script line " << number << ": " << e.message << std::endl;
            return 2;
        }
    }
    // The script ran out with the program still running. The code is the same as for an ended
    // program, so a caller that must tell them apart has to ask the driver or the runtime.
    return 0;
}

}  // namespace app
