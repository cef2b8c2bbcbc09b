/*
 * Settles in awake which one of the carried models is visible, then makes the animator bind to it.
 * An empty list leaves names, visibility and animator untouched.
 */
#include "game/player/SelectedCharacterModel.hpp"

#include <string>

#include "game/core/GameData.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void SelectedCharacterModel::awake() {
    if (Models.empty()) return;
    int chosen = GameData::CharacterSelected;
    // The range is tested before the list is indexed. With three models, 0 and 4 both fall back to
    // 1, as does a number whose entry is empty.
    if (chosen < 1 || static_cast<std::size_t>(chosen) > Models.size() || !Models[chosen - 1]) {
        platform::log::error("'{}': GameData CharacterSelected {} has no model here (1 to {}); showing character 1",
                             game_object().path(), chosen, Models.size());
        chosen = 1;
    }
    for (std::size_t i = 0; i < Models.size(); ++i) {
        platform::GameObject* model = Models[i].get();
        if (!model) continue;
        const bool shown = static_cast<int>(i) + 1 == chosen;
        // With three models and choice 2 the names become "Model1", "Model" and "Model3", so just
        // one matches the clips.
        model->set_name(shown ? "Model" : "Model" + std::to_string(i + 1));
        model->set_active(shown);
    }
    // Has to follow the renaming, since binding resolves the bones by those names.
    if (auto* animator = get_component<platform::animation::Animator>()) animator->rebind();
}

AXESTORM_REGISTER_COMPONENT(SelectedCharacterModel) { type.field("Models", &SelectedCharacterModel::Models); }
