/*
 * Builds cards by cloning a template under a card area and filling in its title, text and button.
 * Start, Show and the list overload all end in the single-card SpawnNotification, and of these
 * only Show also makes the area visible. AddNotification takes a separate path: it appends to a
 * list and creates no card.
 */
#include "messaging/InAppNotification.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace karuvel {

void InAppNotification::Start() {
    const auto sample = [] { engine::LogDebug("Accion"); };
    SpawnNotification({
        {"Bienvenido", "El mejor", "", "Aceptar", sample, {}},
        {"Novedades", "El mejor", "", "Aceptar", sample, {}},
    });
}

void InAppNotification::Show(const std::string& title, const std::string& description, const std::string& link,
                             const std::string& buttonText, std::function<void()> buttonAction,
                             const engine::ui::Sprite& sprite) {
    if (parentNotification) parentNotification->SetActive(true);
    SpawnNotification(title, description, link, buttonText, std::move(buttonAction), sprite);
}

void InAppNotification::SpawnNotification(const std::vector<StructNotification>& cards) {
    for (const auto& card : cards)
        SpawnNotification(card.title, card.description, card.link, card.buttonText, card.buttonAction, card.sprite);
}

// Returns null when the template or the area is not set, and otherwise the new card, even if its
// parts could not be filled.
engine::GameObject* InAppNotification::SpawnNotification(const std::string& title, const std::string& description,
                                                         const std::string& /*link*/, const std::string& buttonText,
                                                         std::function<void()> buttonAction,
                                                         const engine::ui::Sprite& /*sprite*/) {
    if (!inAppNotificationObj || !parentNotification) {
        engine::LogWarning("InAppNotification: no card template or card area");
        return nullptr;
    }
    engine::GameObject* card = engine::Instantiate(inAppNotificationObj.Get(), parentNotification.Get());
    card->SetActive(true);
    // The parts are found by child position, so reordering the template's children breaks the
    // lookup. A missing child or component gives null and ends in the warning below.
    auto* titulo = card->GetChild(0) ? card->GetChild(0)->GetComponent<engine::ui::Text>() : nullptr;
    auto* texto = card->GetChild(1) ? card->GetChild(1)->GetComponent<engine::ui::Text>() : nullptr;
    auto* boton = card->GetChild(2) ? card->GetChild(2)->GetComponent<engine::ui::Button>() : nullptr;
    if (!titulo || !texto || !boton) {
        engine::LogWarning("InAppNotification: the card template lacks its title, text or button");
        return card;
    }
    titulo->text = title;
    texto->text = description;
    boton->SetCaption(buttonText);
    // Clears whatever the button already holds, so that one click runs just the action given here;
    // an empty action adds no listener at all.
    boton->onClick.RemoveAllListeners();
    if (buttonAction) boton->onClick.AddListener(std::move(buttonAction));
    return card;
}

void InAppNotification::AddNotification(const std::string& title, const std::string& description,
                                        const std::string& link, const std::string& buttonText,
                                        std::function<void()> buttonAction, const engine::ui::Sprite& sprite) {
    listNotification.push_back({title, description, link, buttonText, std::move(buttonAction), sprite});
}

}  // namespace karuvel
