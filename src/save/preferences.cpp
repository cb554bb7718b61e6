// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/preferences.h"

#include "game/deals/deal_number.h"
#include "game/game.h"
#include "log/debug.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "save/data_file.h"

// Loads and writes the player's choices as one XML document, while the values themselves live in
// the current Game object. The accessors return references into that state, so a read, an
// assignment and a parse helper filling its output argument all touch the same field. Load
// replaces a field only when its element holds an acceptable value, so whatever stood there before
// the call is the fallback. Serialise writes the element names that Load looks up, and Save hands
// that text to data_file. LastVariant travels in the same file but belongs to the game's dealEntry
// state.
bool& Preferences::OnlyWinnableDeals() {
    return Game::Current().preferences.OnlyWinnableDeals;
}
bool& Preferences::ShowWinStatus() {
    return Game::Current().preferences.ShowWinStatus;
}
bool& Preferences::FourColourSuits() {
    return Game::Current().preferences.FourColourSuits;
}
int& Preferences::WindowX() {
    return Game::Current().preferences.WindowX;
}
int& Preferences::WindowY() {
    return Game::Current().preferences.WindowY;
}
int& Preferences::WindowWidth() {
    return Game::Current().preferences.WindowWidth;
}
int& Preferences::WindowHeight() {
    return Game::Current().preferences.WindowHeight;
}
bool& Preferences::WindowFullScreen() {
    return Game::Current().preferences.WindowFullScreen;
}
bool& Preferences::HintsKnowTheWay() {
    return Game::Current().preferences.HintsKnowTheWay;
}
std::array<int, 3>& Preferences::DailyStreak() {
    return Game::Current().preferences.DailyStreak;
}
std::array<int, 3>& Preferences::DailyLastWon() {
    return Game::Current().preferences.DailyLastWon;
}
int& Preferences::DailyGameDay() {
    return Game::Current().preferences.DailyGameDay;
}
int& Preferences::DailyGameSuits() {
    return Game::Current().preferences.DailyGameSuits;
}
std::uint32_t& Preferences::DailyGameNumber() {
    return Game::Current().preferences.DailyGameNumber;
}
int& Preferences::DemoPace() {
    return Game::Current().preferences.DemoPace;
}
int& Preferences::AnimationSpeed() {
    return Game::Current().preferences.AnimationSpeed;
}

namespace {

// The path is part of the game's preferences state and not a static of its own, so it belongs to
// whichever Game is current.
data_file::LazyPath& PathState() {
    return Game::Current().preferences.path;
}

// A missing element skips the parse and leaves the field alone. The parser's result is not looked
// at, so keeping the old value for unreadable text rests on TryParseBool.
void ReadBool(const pugi::xml_node& root, const char* name, bool& field) {
    if (const pugi::xml_node node = root.child(name))
        platform::TryParseBool(node.text().get(), field);
}

// Window places are kept within what any desktop can have, so a damaged value cannot make
// a window of absurd size.
void ReadInt(const pugi::xml_node& root, const char* name, int& field, int low, int high) {
    const pugi::xml_node node = root.child(name);
    // Parsed into a local first, so a number out of range never reaches the field: a WindowWidth
    // of "-5" converts, fails the low bound of 0 and leaves the old width.
    int value = 0;
    if (node && platform::TryParseInt(node.text().get(), value) && value >= low && value <= high)
        field = value;
}

// A day written as "2026-12-24"; anything else keeps the field, with a log line.
void ReadDay(const pugi::xml_node& root, const char* name, int& field) {
    const pugi::xml_node node = root.child(name);
    if (!node) return;
    const std::string text = node.text().get();
    int day = 0;
    // Empty text is a real value here: Serialise writes day 0 as an empty element, so it has to
    // read back as 0 without the warning below.
    if (text.empty()) {
        field = 0;
    } else if (platform::ParseIsoDate(text, day)) {
        field = day;
    } else {
        Debug::LogWarning(std::string("preferences: ") + name + " \"" + text +
                          "\" is not a date like 2026-12-24; kept as it was");
    }
}

// Name endings by array index, shared by Load and Serialise so that both use the same elements:
// index 2 is the four-suit variant, stored as DailyStreak4 and DailyLastWon4.
constexpr const char* VariantDigits[3] = {"1", "2", "4"};

}  // namespace

const std::string& Preferences::PreferencesPath() {
    return PathState().Get();
}

// The file must be read, parsed and found to have its root element before the first field is
// touched, so a rejected file leaves every value as it stood. Those are the defaults only if
// nothing was changed before this call.
void Preferences::Load() {
    std::string text, error;
    // Only a regular file of a sane size is read; anything else is kept aside (data_file).
    if (data_file::Read(PreferencesPath(), text) != data_file::Outcome::Read) return;
    pugi::xml_document document;
    if (!platform::ParseXml(text, document, error)) {
        data_file::Reject(PreferencesPath(), "preferences not read, defaults used: " + error,
                          "ERROR Xml: ");
        return;
    }
    const pugi::xml_node root = document.child("Preferences");
    if (!root) {
        data_file::Reject(PreferencesPath(),
                          "preferences not read, defaults used: no Preferences element",
                          "ERROR Xml: ");
        return;
    }
    ReadBool(root, "OnlyWinnableDeals", OnlyWinnableDeals());
    ReadBool(root, "ShowWinStatus", ShowWinStatus());
    ReadBool(root, "FourColourSuits", FourColourSuits());
    // A place may be negative, as a monitor left of or above the main one has negative
    // coordinates. A size starts at 0, which stands for no kept window.
    ReadInt(root, "WindowX", WindowX(), -100000, 100000);
    ReadInt(root, "WindowY", WindowY(), -100000, 100000);
    ReadInt(root, "WindowWidth", WindowWidth(), 0, 100000);
    ReadInt(root, "WindowHeight", WindowHeight(), 0, 100000);
    ReadBool(root, "WindowFullScreen", WindowFullScreen());
    ReadBool(root, "HintsKnowTheWay", HintsKnowTheWay());
    for (int v = 0; v < 3; ++v) {
        // The joined name is a temporary that lives until the call returns, so its c_str() stays
        // valid while the helper uses it.
        ReadInt(root, (std::string("DailyStreak") + VariantDigits[v]).c_str(), DailyStreak()[v], 0,
                1000000);
        ReadDay(root, (std::string("DailyLastWon") + VariantDigits[v]).c_str(), DailyLastWon()[v]);
    }
    ReadDay(root, "DailyGameDay", DailyGameDay());
    ReadInt(root, "DailyGameSuits", DailyGameSuits(), 0, 4);
    // Goes through DealNumber::Parse and not ReadInt because the field is unsigned: a number above
    // 2147483647 would not fit the int that ReadInt parses into.
    std::uint32_t number = 0;
    if (const pugi::xml_node node = root.child("DailyGameNumber")) {
        const std::string text = node.text().get();
        if (DealNumber::Parse(text, number))
            DailyGameNumber() = number;
        else
            Debug::LogWarning("preferences: DailyGameNumber \"" + text +
                              "\" is not a deal number; kept as it was");
    }
    ReadInt(root, "DemoPace", DemoPace(), 0, 2);
    if (const pugi::xml_node node = root.child("AnimationSpeed")) {
        const std::string text = node.text().get();
        // -2 marks an unknown word, while -1 is the valid "none chosen". An empty element gives
        // -1, "fast" matches index 1, and "slow" stays at -2 and is logged. The comparison is
        // exact, so "Fast" is refused as well.
        int speed = text.empty() ? -1 : -2;
        for (int i = 0; i < 3; ++i)
            if (text == AnimationSpeedNames[i]) speed = i;
        if (speed >= -1)
            AnimationSpeed() = speed;
        else
            Debug::LogWarning("preferences: AnimationSpeed \"" + text +
                              "\" is not normal, fast or none; kept as it was");
    }
    // The variant Return deals in the variant choice; anything but 1, 2 or 4 keeps two suits.
    int variant = Game::Current().dealEntry.LastVariant;
    ReadInt(root, "LastVariant", variant, 1, 4);
    // ReadInt can only check an unbroken range, so a 3 passes its limits of 1 to 4. This test
    // drops it and LastVariant keeps its earlier value.
    if (variant == 1 || variant == 2 || variant == 4)
        Game::Current().dealEntry.LastVariant = variant;
}

// Load finds elements by name, so their order is free as far as reading goes. Keeping it fixed
// makes equal values give equal text.
std::string Preferences::Serialise() {
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("Preferences");
    writer.WriteElementString("OnlyWinnableDeals", platform::FormatBool(OnlyWinnableDeals()));
    writer.WriteElementString("ShowWinStatus", platform::FormatBool(ShowWinStatus()));
    writer.WriteElementString("FourColourSuits", platform::FormatBool(FourColourSuits()));
    writer.WriteElementString("WindowX", std::to_string(WindowX()));
    writer.WriteElementString("WindowY", std::to_string(WindowY()));
    writer.WriteElementString("WindowWidth", std::to_string(WindowWidth()));
    writer.WriteElementString("WindowHeight", std::to_string(WindowHeight()));
    writer.WriteElementString("WindowFullScreen", platform::FormatBool(WindowFullScreen()));
    writer.WriteElementString("HintsKnowTheWay", platform::FormatBool(HintsKnowTheWay()));
    for (int v = 0; v < 3; ++v) {
        writer.WriteElementString(std::string("DailyStreak") + VariantDigits[v],
                                  std::to_string(DailyStreak()[v]));
        // The inverse of ReadDay: day 0 has no date to show, so it becomes an empty element, which
        // loads as 0 again.
        writer.WriteElementString(std::string("DailyLastWon") + VariantDigits[v],
                                  DailyLastWon()[v] ? platform::IsoDate(DailyLastWon()[v]) : "");
    }
    writer.WriteElementString("DailyGameDay",
                              DailyGameDay() ? platform::IsoDate(DailyGameDay()) : "");
    writer.WriteElementString("DailyGameSuits", std::to_string(DailyGameSuits()));
    writer.WriteElementString("DailyGameNumber", std::to_string(DailyGameNumber()));
    writer.WriteElementString("LastVariant", std::to_string(Game::Current().dealEntry.LastVariant));
    writer.WriteElementString("DemoPace", std::to_string(DemoPace()));
    // Written once chosen: a file of a player who never chose keeps its bytes.
    if (const int speed = AnimationSpeed(); speed >= 0 && speed < 3)
        writer.WriteElementString("AnimationSpeed", AnimationSpeedNames[speed]);
    writer.EndElement();
    writer.EndDocument();
    // Taken only after the root element and the document are closed, so the text is complete.
    return writer.Text();
}

// The text is built before Write is entered, so it is a snapshot: a value changed afterwards needs
// another Save.
bool Preferences::Save() {
    return data_file::Write(PreferencesPath(), Serialise());
}
