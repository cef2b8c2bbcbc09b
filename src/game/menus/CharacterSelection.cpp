/*
 * Lets the player browse, buy and select characters. Current_cHar is the character on view and
 * indexes two parallel lists, the panels and the models; the buttons move it, while opening the
 * panel resets it to the stored "Current_char". Buying and selecting write it back to the store
 * and to GameData, from which the level scene takes its character.
 */
#include "game/menus/CharacterSelection.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "game/menus/MenuSounds.hpp"
#include "game/menus/coins_info.hpp"
#include "game/menus/locked_unlocked.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using platform::at;

namespace {

void set_all_active(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (const auto& object : objects) object->set_active(active);
}

}  // namespace

void CharacterSelection::on_enable() {
    disable_everything();
    enabled_everyting();
}

// Reads the store again at start, so the view follows whatever was saved between enabling and
// starting.
void CharacterSelection::start() { enabled_everyting(); }

// No character model may stay visible on the other panels.
void CharacterSelection::on_disable() { disable_everything(); }

void CharacterSelection::disable_everything() {
    set_all_active(Chars, false);
    set_all_active(Player_chars_models, false);
}

// Throws away the browsing position and shows the stored choice; use ShowCurrent to keep the
// position.
void CharacterSelection::enabled_everyting() {
    disable_everything();
    Current_cHar = Prefs().get_int("Current_char");
    // An edited or damaged store can name a character the panel does not have.
    const auto shown = static_cast<long long>(std::min(Chars.size(), Player_chars_models.size()));
    // The shorter list sets the limit: with 5 panels and 4 models, a stored 4 has no model and
    // becomes 1.
    if (Current_cHar < 0 || Current_cHar >= shown) {
        platform::log::error("Stored Current_char {} is not a character of this panel (1 to {}); showing character 1",
                             Current_cHar, shown > 1 ? shown - 1 : 0);
        Current_cHar = 1;
    }
    at(Player_chars_models, Current_cHar, "Player_chars_models")->set_active(true);
    at(Chars, Current_cHar, "Chars")->set_active(true);
}

// Shows the character being browsed without reading the store, which would send the next and
// previous buttons back to the saved one.
void CharacterSelection::ShowCurrent() {
    disable_everything();
    at(Player_chars_models, Current_cHar, "Player_chars_models")->set_active(true);
    at(Chars, Current_cHar, "Chars")->set_active(true);
}

void CharacterSelection::next_btn_press() {
    at(Chars, Current_cHar, "Chars")->set_active(false);
    ++Current_cHar;
    // Entry 0 is skipped when wrapping: with 5 entries, 4 goes on to 1.
    if (Current_cHar > static_cast<int>(Chars.size()) - 1) Current_cHar = 1;
    ShowCurrent();
}

void CharacterSelection::prev_btn_press() {
    at(Chars, Current_cHar, "Chars")->set_active(false);
    --Current_cHar;
    // The mirror of the next button: with 5 entries, 1 goes back to 4.
    if (Current_cHar <= 0) Current_cHar = static_cast<int>(Chars.size()) - 1;
    ShowCurrent();
}

// The form the button is bound to: it steps only when the binding passes no argument.
void CharacterSelection::next_btn_press_bound(platform::Value argument) {
    if (argument.empty()) next_btn_press();
}

bool CharacterSelection::ReadPrice(const platform::ui::Text& label, int& price) {
    // A plain decimal integer, spaces around it allowed, as the labels are written by hand.
    std::string_view text = label.text;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars takes no leading plus sign, so it is removed here; " +250 " reads as 250.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // The whole text must be used up: "250c" stops early and is refused, and so is a number too
    // large for int.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        platform::log::error("Price label '{}' reads '{}', which is not a whole number of coins; nothing is bought",
                             label.game_object().path(), label.text);
        return false;
    }
    return true;
}

void CharacterSelection::BuyCharacterClicked(platform::ui::Text* Pr_Price) {
    if (!Pr_Price) {
        platform::log::error("BuyCharacterClicked on '{}' has no price label; nothing is bought", game_object().path());
        return;
    }
    // The price is read before the store is touched, so an unreadable label changes nothing.
    int price = 0;
    if (!ReadPrice(*Pr_Price, price)) return;
    auto& prefs = Prefs();
    const int balance = prefs.get_int("Total_coins");
    const std::string key = OwnershipKey(Current_cHar);
    // A character already owned is only selected: buying it again would charge its price twice.
    const bool owned = prefs.has_key(key);
    // An exact balance is enough: 300 coins buy a character at 300, while 299 open the panel and
    // leave the selection as it was.
    if (!owned && balance < price) {
        NotEnoughCoinsPanel->set_active(true);
        return;
    }
    // Worked out wide: a negative price written in a label must not wrap the balance round.
    const long long left = static_cast<long long>(balance) - price;
    // Clamped before narrowing, so the stored balance stays within int. With 500 coins and a price
    // of 300, 200 is stored.
    if (!owned) prefs.set_int("Total_coins", static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX)));
    // Ownership is the presence of this key, as the has_key test above shows; the number stored
    // under it is not read here.
    if (!owned) prefs.set_int(key, Current_cHar);
    GameData::CharacterSelected = Current_cHar;
    prefs.set_int("Current_char", Current_cHar);
    if (auto* label = engine().find_object_of_type<coins_info>()) label->show_coins();
    // Reads back the "Current_char" saved just above, so the bought character stays on view.
    enabled_everyting();
}

void CharacterSelection::Car_selected() {
    // Hiding the panel also hides the models, but Current_cHar keeps its value, so set_value can
    // still save it.
    game_object().set_active(false);
    loading_panal->set_active(true);
    set_value();
    SendSoundMessage(engine(), "Main_playClickSound");
}

void CharacterSelection::set_value() {
    auto& prefs = Prefs();
    // After a full reset the key is missing until the next boot; the choice is then not saved.
    if (prefs.has_key("Current_char")) {
        prefs.set_int("Current_char", Current_cHar);
        GameData::CharacterSelected = Current_cHar;
    }
    // Written only when missing, so an existing entry is kept.
    if (!prefs.has_key("unlocked_chars1")) prefs.set_int("unlocked_chars1", 1);
}

// Changes the choice for the running game only; the stored character and the one on view stay as
// they are.
void CharacterSelection::CharacterButtonClicked(int CharNo) { GameData::CharacterSelected = CharNo; }

// The name next_btn_press is bound to the wrapper that takes an argument, not to the plain method,
// while the others go straight to their methods.
struct CharacterSelectionRegistration {
    static void describe(platform::TypeBuilder<CharacterSelection>& type) {
        type.field("NotEnoughCoinsPanel", &CharacterSelection::NotEnoughCoinsPanel)
            .field("loading_panal", &CharacterSelection::loading_panal)
            .field("Chars", &CharacterSelection::Chars)
            .field("Player_chars_models", &CharacterSelection::Player_chars_models)
            .field("Current_cHar", &CharacterSelection::Current_cHar)
            .method("next_btn_press", &CharacterSelection::next_btn_press_bound)
            .method("prev_btn_press", &CharacterSelection::prev_btn_press)
            .method("BuyCharacterClicked", &CharacterSelection::BuyCharacterClicked)
            .method("Car_selected", &CharacterSelection::Car_selected)
            .method("set_value", &CharacterSelection::set_value)
            .method("CharacterButtonClicked", &CharacterSelection::CharacterButtonClicked)
            .method("enabled_everyting", &CharacterSelection::enabled_everyting)
            .method("disable_everything", &CharacterSelection::disable_everything);
    }
};

AXESTORM_REGISTER_COMPONENT(CharacterSelection) { CharacterSelectionRegistration::describe(type); }
