// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings.h"

#include <stdexcept>

#include "game/game.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "save/data_file.h"
#include "ui/audio_menager.h"
#include "ui/preference_toggles.h"

// Keeps the card back, the background and the sound: reads them from an XML file, applies them to
// the scene and writes them back when the settings window closes. The values live in the game
// object, except that the background is known by the name of the object standing in the scene. One
// name serves as template, as button in the window and as text in the file. Load works without the
// window, since the button helpers leave the buttons alone while it is not open.
platform::ObjectHandle& Settings::_SettingsWindowObject() {
    return Game::Current().settings._SettingsWindowObject;
}
platform::ObjectHandle& Settings::_BackgroundObject() {
    return Game::Current().settings._BackgroundObject;
}
bool& Settings::Volume() {
    return Game::Current().settings.Volume;
}
bool& Settings::BackOfCardsWasChanged() {
    return Game::Current().settings.BackOfCardsWasChanged;
}

namespace {

// The card back's template name, which the card records draw their backs with
// (PlayingCard::CardBackName), read and written in the game object.
std::string& CardBack() {
    return Game::Current().playingCard._back;
}

data_file::LazyPath& PathState() {
    return Game::Current().settings.path;
}

platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}

// The name comes from a file that may hold anything, so it has to be one of the three and also
// have a template, from which the object is later made.
bool IsChoice(const std::string& name, const char* a, const char* b, const char* c) {
    return (name == a || name == b || name == c) && Scene().HasTemplate(name);
}

}  // namespace

const std::string& Settings::SettingsPath() {
    return PathState().Get();
}

// Applies each setting as it is read and notes which ones succeeded. A failure of the whole file
// throws and ends in defaults for all three; a single missing or unusable setting gets its own
// default at the end.
void Settings::Load() {
    bool backApplied = false, backgroundApplied = false, volumeApplied = false;
    try {
        std::string text;
        switch (data_file::Read(SettingsPath(), text)) {
            case data_file::Outcome::Read:
                break;
            case data_file::Outcome::Missing:
                throw std::runtime_error("no file " + SettingsPath());
            case data_file::Outcome::Unusable:
                throw std::runtime_error("the settings file cannot be used");
            case data_file::Outcome::Unreadable:
                throw std::runtime_error("the settings file could not be read");
        }
        platform::XmlForwardReader reader(text);
        if (reader.Failed()) {
            // The file is rejected before the throw, because the handler below saves the defaults
            // to the same path.
            data_file::Reject(SettingsPath(),
                              "the settings file is not well-formed: " + reader.Error());
            throw std::runtime_error("the settings file was set aside");
        }
        using Type = platform::XmlForwardReader::NodeType;
        while (reader.Read()) {
            if (reader.Type() == Type::DocumentType) {
                data_file::Reject(
                    SettingsPath(),
                    "a document type declaration is not allowed in the settings file");
                throw std::runtime_error("the settings file was set aside");
            }
            if (reader.Type() != Type::Element) continue;
            const std::string name(reader.Name());
            if (name != "CardBackName" && name != "BackgroundName" && name != "Volume") continue;
            // The value is in the node after the start tag, so the reader moves on once more. If
            // the document ends there, the loop stops and the setting keeps its default.
            if (!reader.Read()) break;
            const std::string value(reader.Value());
            if (name == "CardBackName") {
                // When an element occurs twice, the last one decides: "Back2" followed by an
                // unknown name leaves the flag false, and the default replaces Back2.
                backApplied = IsChoice(value, "Back1", "Back2", "Back3");
                if (backApplied) ChangeBackTo(value);
            } else if (name == "BackgroundName") {
                backgroundApplied = IsChoice(value, "BoardGreen", "BoardBlue", "BoardViolet");
                if (backgroundApplied) ChangeBackgroudTo(value);
            } else {
                // Blank text counts as no setting, so the sound gets its default, on, and is not
                // parsed as a false value.
                volumeApplied = !platform::TrimWhiteSpace(value).empty();
                if (volumeApplied) {
                    Volume() = platform::ParseBoolOrFalse(value);
                    if (Volume())
                        AudioMenager::VolumeON();
                    else
                        AudioMenager::VolumeOFF();
                }
            }
        }
    } catch (const std::exception& failure) {
        // Sets all three settings, so nothing applied before the failure remains, and saves them
        // so that the next start finds a complete file if the write succeeds.
        ChangeBackgroud_Green();
        ChangeBack_Red();
        Volume() = true;
        AudioMenager::VolumeON();
        Save();
        Debug::LogError(failure.what());
        return;
    }
    // A readable file that lacks a setting, leaves it empty or names no template: that
    // setting's default.
    if (!backgroundApplied) ChangeBackgroud_Green();
    if (!backApplied) ChangeBack_Red();
    if (!volumeApplied) {
        Volume() = true;
        AudioMenager::VolumeON();
    }
}

bool Settings::Save() {
    const std::string back = CardBack();
    // The file holds the bare template name, which is what Load compares with its choices; the
    // suffix of the scene object would make it unknown.
    const std::string background = _BackgroundObject()
                                       ? RemoveWord(_BackgroundObject()->name(), "(Clone)")
                                       : std::string("BoardGreen");
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("Settings");
    writer.WriteElementString("CardBackName", back);
    writer.WriteElementString("BackgroundName", background);
    writer.WriteElementString("Volume", platform::FormatBool(Volume()));
    writer.EndElement();
    writer.EndDocument();
    return data_file::Write(SettingsPath(), writer.Text());
}

void Settings::InitWindow() {
    if (OpenedWindow()) return;
    // The window has to exist before the calls that follow, which leave its buttons and pictures
    // untouched while it is not open.
    _SettingsWindowObject() = Scene().Instantiate("Settings", {0, 0, -1});
    Button_Deactivate(CardBack());
    Button_Deactivate(_BackgroundObject() ? RemoveWord(_BackgroundObject()->name(), "(Clone)")
                                          : std::string());
    VolumeButtonInitState(Volume());
    PreferenceToggles::Show();
}

void Settings::CloseWindow() {
    if (!OpenedWindow()) return;
    Save();
    Scene().Destroy(_SettingsWindowObject().get());
    _SettingsWindowObject() = nullptr;
    // The cards are told once, on closing, however many backs were tried in the window. The flag
    // is cleared so that a later closing without a change tells nothing.
    if (BackOfCardsWasChanged()) {
        BackOfCardsWasChanged() = false;
        Game::Current().changes.Tell(GameChange::CardBackChanged);  // the cards are drawn anew
    }
}

// Changes the name and raises the flag; the cards already on the table hear of it from
// CloseWindow.
void Settings::ChangeBackTo(const std::string& name) {
    BackOfCardsWasChanged() = true;
    CardBack() = name;
    Button_Deactivate(name);
}

void Settings::ChangeBackgroudTo(const std::string& name) {
    // The old background goes first, while the handle still points to it. Once the handle is
    // overwritten, nothing here could remove it.
    DestroyCurrentBackground();
    _BackgroundObject() = Scene().Instantiate(name, {0, 0, 10});
    Button_Deactivate(name);
}

void Settings::ChangeVolume() {
    Volume() = !Volume();
    if (Volume())
        AudioMenager::VolumeON();
    else
        AudioMenager::VolumeOFF();
}

void Settings::DestroyCurrentBackground() {
    if (_BackgroundObject()) Scene().Destroy(_BackgroundObject().get());
    _BackgroundObject() = nullptr;
}

// Keeps one button of a group of three disabled, the one in force, and enables the other two. For
// "Back2" these are "Back1" and "Back3"; the boards are a group of their own, so a change of back
// does not touch them.
void Settings::Button_Deactivate(const std::string& name) {
    if (OpenedWindow()) {
        if (platform::GameObject* object = Scene().Find(name))
            if (auto* button = object->GetComponent<platform::Button>())
                button->interactable = false;
    }
    const char* others[2] = {nullptr, nullptr};
    if (name == "BoardGreen")
        others[0] = "BoardBlue", others[1] = "BoardViolet";
    else if (name == "BoardBlue")
        others[0] = "BoardViolet", others[1] = "BoardGreen";
    else if (name == "BoardViolet")
        others[0] = "BoardBlue", others[1] = "BoardGreen";
    else if (name == "Back1")
        others[0] = "Back2", others[1] = "Back3";
    else if (name == "Back2")
        others[0] = "Back1", others[1] = "Back3";
    else if (name == "Back3")
        others[0] = "Back1", others[1] = "Back2";
    for (const char* other : others)
        if (other) Button_Activate(other);
    Scene().MarkChanged();
}

void Settings::Button_Activate(const std::string& name) {
    if (!OpenedWindow()) return;
    if (platform::GameObject* object = Scene().Find(name))
        if (auto* button = object->GetComponent<platform::Button>()) button->interactable = true;
}

// Sets the picture to the value passed in and does not change the volume itself.
void Settings::VolumeButtonInitState(bool State) {
    if (!OpenedWindow()) return;
    if (platform::GameObject* object = Scene().Find("VolumeButton")) {
        if (auto* image = object->GetComponent<platform::Image>())
            image->sprite = State ? "soundon" : "soundoff";
        Scene().MarkChanged();
    }
}

// Cuts as many characters off the end as the word has, so the word is expected to be a suffix:
// "BoardGreen(Clone)" has 17 characters, less 7 leaves the 10 of "BoardGreen". A text without the
// word comes back unchanged.
std::string Settings::RemoveWord(const std::string& From, const std::string& unwanted) {
    if (unwanted.empty() || From.find(unwanted) == std::string::npos ||
        From.size() < unwanted.size())
        return From;
    return From.substr(0, From.size() - unwanted.size());
}
