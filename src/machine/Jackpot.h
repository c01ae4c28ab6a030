#pragma once
// The promotion ticker and the won promotion. The ticker scrolls the club's promotional texts from
// right to left across its strip, one after another, for ever: the general text under the key
// "default" and one text per raffle under its "id_promo". A won promotion, armed by the play reply in
// winAction, plays the overlay with its text and bursts on the board when the play is saved.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class WinAnimations;
class animacionInicial;

class Jackpot : public engine::Component {
public:
    // A table in the order its keys were added.
    template <typename T>
    using Tabla = std::vector<std::pair<std::string, T>>;

    Jackpot();

    engine::Ref<karuvel::animacionInicial> animacionInicial;  // from this object: the bursts
    engine::Ref<WinAnimations> win;
    engine::Ref<engine::GameObject> textTemplate;     // one ticker text
    engine::Ref<engine::GameObject> parentTransform;  // the strip; positions are in its units
    engine::Ref<engine::GameObject> particleExplosion;
    float outSideRightPos{0};
    float middlePos{30};  // the right edge a text must pass before the next one starts
    float steps{0};       // distance per ticker step
    Tabla<engine::Ref<engine::ui::Text>> textPromocionales;
    Tabla<std::string> keyTexts;
    Tabla<engine::Ref<engine::ui::RectTransform>> rectsMsg;
    std::vector<std::string> msgProms;
    std::function<void()> winAction;  // the armed promotion

    // The club status's "data": rebuilds the ticker's texts.
    void ConfMensajePromocion(const engine::json::Json& data);
    engine::Routine AddTextProm(std::string msg, std::string key);
    bool ExistKey(const std::string& key) const;
    engine::Routine MovementText();
    // Plays the overlay with the promotion's text and five bursts once its music starts.
    void WinProm(const std::string& subText);

    // Where a ticker text starts, and its right edge, for its layout width.
    static float PosicionInicial(float ancho) { return 138 + ancho * 0.25f; }
    static float BordeDerecho(float x, float ancho) { return x + ancho * 0.25f; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<engine::Ref<engine::ui::RectTransform>> Instantanea();
    // Copies of dropped keys: hidden, removed when the ticker next takes its snapshot.
    std::vector<engine::Ref<engine::GameObject>> m_retiradas;
    engine::Routine m_ticker;
};

}  // namespace karuvel
