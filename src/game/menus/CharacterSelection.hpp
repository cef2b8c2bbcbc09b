// The character selection panel: shows one character at a time (its information element and its
// model), browses with next and previous, buys the character on show with coins and confirms it,
// which starts loading the level. Characters are numbered from 1; slot 0 of the arrays belongs to
// no character and browsing never reaches it.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/value.hpp"
#include "platform/ui/text.hpp"

class CharacterSelection : public platform::Component {
public:
    platform::Ref<platform::GameObject> NotEnoughCoinsPanel;
    platform::Ref<platform::GameObject> loading_panal;
    std::vector<platform::Ref<platform::GameObject>> Chars;
    std::vector<platform::Ref<platform::GameObject>> Player_chars_models;

    void on_enable() override;
    void start() override;
    void on_disable() override;

    // ---- buttons -------------------------------------------------------------------------------
    void next_btn_press();
    void next_btn_press(int) {}
    void prev_btn_press();
    void BuyCharacterClicked(platform::ui::Text* Pr_Price);
    void Car_selected();
    void set_value();
    void CharacterButtonClicked(int CharNo);
    void enabled_everyting();
    void disable_everything();

    int current_character() const { return Current_cHar; }

private:
    friend struct CharacterSelectionRegistration;

    // Buttons name one "next_btn_press": without an argument it browses, with a number it does
    // nothing, as the two C++ overloads do.
    void next_btn_press_bound(platform::Value argument);
    // Deactivates every element of both arrays, then shows the character on show.
    void ShowCurrent();
    // The number on the price label, or nothing (and an error naming the label) when it is not one.
    static bool ReadPrice(const platform::ui::Text& label, int& price);

    int Current_cHar = 0;
};
