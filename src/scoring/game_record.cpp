// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_record.h"

#include <charconv>

namespace {

// Indexed by the value of GameResult, so the order here must follow the enum. The store saves
// these texts: after a rewording, ParseResult no longer knows the old rows.
constexpr std::string_view kResultTexts[] = {"won",      "lost",    "given up",
                                             "new game", "restart", "demo"};

// from_chars stops at the first foreign character, so the test of `end` is what refuses "12x".
// Leading zeros pass: "007" reads as 7. On false, `value` may already be overwritten.
bool ParseSmall(std::string_view text, int largest, int& value) {
    if (text.empty() || text.size() > 3) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 &&
           value <= largest;
}

}  // namespace

std::string_view ResultText(GameResult result) {
    return kResultTexts[static_cast<int>(result)];
}

std::optional<GameResult> ParseResult(std::string_view text) {
    for (int i = 0; i < static_cast<int>(std::size(kResultTexts)); ++i)
        if (kResultTexts[i] == text) return static_cast<GameResult>(i);
    return std::nullopt;
}

void AppendAction(std::string& text, const RecordedAction& action) {
    // The space goes before a token and not after it, since ParseActions refuses a trailing one.
    if (!text.empty()) text += ' ';
    switch (action.kind) {
        case RecordedAction::Kind::Deal:
            text += 'd';
            break;
        case RecordedAction::Kind::Undo:
            text += 'u';
            break;
        case RecordedAction::Kind::Move:
            text += std::to_string(action.card);
            text += '>';
            text += std::to_string(action.column);
            break;
    }
}

std::string ActionsText(const std::vector<RecordedAction>& actions) {
    std::string text;
    // Room for a token such as "12>3" and its space; the string grows by itself for longer ones
    // such as "103>9".
    text.reserve(actions.size() * 5);
    for (const RecordedAction& action : actions) AppendAction(text, action);
    return text;
}

// Empty text is a valid list without actions.
bool ParseActions(std::string_view text, std::vector<RecordedAction>& actions) {
    actions.clear();
    // For "d " the loop below would end with `at` equal to the size and never see that token.
    if (!text.empty() && text.back() == ' ') return false;  // an empty last token
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(at, end - at);
        at = end + 1;
        // A leading or doubled space ends up here.
        if (token.empty()) return false;
        if (token == "d") {
            actions.push_back({RecordedAction::Kind::Deal});
        } else if (token == "u") {
            actions.push_back({RecordedAction::Kind::Undo});
        } else {
            // "12>3" splits at 2 into card 12 and column 3. A second '>' falls into the column
            // part, where ParseSmall refuses it.
            const size_t arrow = token.find('>');
            RecordedAction move;
            // Cards 0 to 103 move; the placeholders (104 and above) never do.
            if (arrow == std::string_view::npos ||
                !ParseSmall(token.substr(0, arrow), 103, move.card) ||
                !ParseSmall(token.substr(arrow + 1), 9, move.column))
                return false;
            actions.push_back(move);
        }
    }
    return true;
}
