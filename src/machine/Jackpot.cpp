/*
 * Keeps a set of keyed texts in step with the club's data and scrolls them across a strip.
 * ConfMensajePromocion compares the new keys with the stored ones, retires dropped copies and
 * starts an AddTextProm routine per text, which updates the existing copy or creates one.
 * MovementText runs from Start and works on a snapshot of rectsMsg, so additions and removals
 * reach it only when it takes the next one. WinProm is separate: it plays the overlay and hooks
 * the bursts to its start.
 */
#include "machine/Jackpot.h"

#include "machine/WinAnimations.h"
#include "machine/animacionInicial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/text/Unicode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace karuvel {
namespace {

// A linear search, which keeps the tables in insertion order; that order is also the order in
// which the texts scroll.
template <typename T>
auto Buscar(Jackpot::Tabla<T>& tabla, const std::string& clave) {
    return std::find_if(tabla.begin(), tabla.end(), [&](const auto& e) { return e.first == clave; });
}

template <typename T>
void Quitar(Jackpot::Tabla<T>& tabla, const std::string& clave) {
    if (auto it = Buscar(tabla, clave); it != tabla.end()) tabla.erase(it);
}

std::string Texto(const engine::json::Json& objeto, const char* clave) {
    return engine::json::MemberAsText(objeto, clave).value_or("");
}

// A missing rectangle or text counts as width 0.
float Ancho(const engine::ui::RectTransform* rect) {
    const auto* texto = rect ? rect->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
    return texto ? texto->preferredWidth() : 0;
}

float X(const engine::ui::RectTransform* rect) { return rect->transform().localPosition.x; }

// Also resets y and z to 0, so a copy keeps no offset from its template.
void PonerX(engine::ui::RectTransform* rect, float x) { rect->transform().localPosition = {x, 0, 0}; }

// The copy's rectangle takes its text's width and a little more, so that the text stays on one line.
void Ajustar(engine::ui::RectTransform* rect) { rect->SetSize({Ancho(rect) * 1.1f + 8, rect->size().y}); }

void AlInicio(engine::ui::RectTransform* rect) { PonerX(rect, Jackpot::PosicionInicial(Ancho(rect))); }

float Derecho(const engine::ui::RectTransform* rect) { return Jackpot::BordeDerecho(X(rect), Ancho(rect)); }

}  // namespace

Jackpot::Jackpot() { Bind("MovementText", &Jackpot::MovementText); }

// The member hides the class of the same name inside this scope, hence the qualified type.
void Jackpot::Awake() {
    if (!animacionInicial) animacionInicial = gameObject()->GetComponent<karuvel::animacionInicial>();
}

void Jackpot::Start() { m_ticker = StartRoutine(MovementText()); }

bool Jackpot::ExistKey(const std::string& key) const {
    return std::any_of(keyTexts.begin(), keyTexts.end(), [&](const auto& e) { return e.first == key; });
}

// The general text is put first and is present even when empty, while a raffle with an empty text
// is skipped.
void Jackpot::ConfMensajePromocion(const engine::json::Json& data) {
    // A key sent twice (or a raffle under "default") keeps one text, the later one.
    Tabla<std::string> nuevos;
    auto poner = [&](const std::string& clave, std::string texto) {
        if (auto it = Buscar(nuevos, clave); it != nuevos.end()) it->second = std::move(texto);
        else nuevos.emplace_back(clave, std::move(texto));
    };
    poner("default", Texto(data, "mensajePublicitario"));
    if (auto it = data.find("mensajesSorteo"); it != data.end() && it->is_array()) {
        for (const auto& sorteo : *it) {
            std::string texto = Texto(sorteo, "mensajesPublicitarios");
            if (!texto.empty()) poner(Texto(sorteo, "id_promo"), std::move(texto));
        }
    }
    if (nuevos.size() != keyTexts.size()) {
        // The dropped keys are collected first because Quitar erases from keyTexts, which would
        // invalidate the loop over it.
        std::vector<std::string> caidas;
        for (const auto& [clave, texto] : keyTexts)
            if (Buscar(nuevos, clave) == nuevos.end()) caidas.push_back(clave);
        for (const auto& clave : caidas) {
            if (auto it = Buscar(textPromocionales, clave); it != textPromocionales.end() && it->second) {
                // The ticker may be moving it: it goes once the ticker has let go of it.
                it->second->gameObject()->SetActive(false);
                m_retiradas.emplace_back(it->second->gameObject());
            }
            Quitar(rectsMsg, clave);
            Quitar(textPromocionales, clave);
            Quitar(keyTexts, clave);
        }
    }
    // AddTextProm takes both strings by value, so a routine that outlives this call does not
    // depend on nuevos.
    for (auto& [clave, texto] : nuevos) StartRoutine(AddTextProm(texto, clave));
}

// A known key is updated in place without moving its copy. A new key enters the tables only after
// the wait for the end of the frame, so the key and the copy are both checked again there.
engine::Routine Jackpot::AddTextProm(std::string msg, std::string key) {
    if (ExistKey(key)) {
        if (auto it = Buscar(textPromocionales, key); it != textPromocionales.end() && it->second)
            it->second->text = msg;
        Buscar(keyTexts, key)->second = msg;
        if (auto it = Buscar(rectsMsg, key); it != rectsMsg.end() && it->second) Ajustar(it->second.Get());
        co_return;
    }
    if (!textTemplate || !parentTransform) {
        engine::LogWarning("Jackpot: no ticker template or strip for \"{}\"", key);
        co_return;
    }
    engine::GameObject* objeto = engine::Instantiate(textTemplate.Get(), parentTransform.Get());
    objeto->SetActive(true);
    engine::Ref<engine::ui::Text> copia(objeto->GetComponent<engine::ui::Text>());
    engine::Ref<engine::ui::RectTransform> rect(objeto->GetComponent<engine::ui::RectTransform>());
    if (!copia || !rect) {
        engine::LogWarning("Jackpot: the ticker template has no text");
        engine::Destroy(objeto);
        co_return;
    }
    copia->text = engine::text::ToUpper(msg);
    co_await engine::EndOfFrame{};
    if (!copia || !rect) co_return;
    if (ExistKey(key)) {
        // Two replies in one frame brought the same new key: the later text wins on the one copy.
        if (auto it = Buscar(textPromocionales, key); it != textPromocionales.end() && it->second)
            it->second->text = copia->text;
        Buscar(keyTexts, key)->second = msg;
        engine::Destroy(copia->gameObject());
        co_return;
    }
    keyTexts.emplace_back(key, msg);
    textPromocionales.emplace_back(key, copia);
    // The copy is sized and placed before it joins rectsMsg, so the ticker cannot pick it up at
    // the template's position.
    Ajustar(rect.Get());
    AlInicio(rect.Get());
    rectsMsg.emplace_back(key, rect);
}

// Retired copies are destroyed here because the caller is about to replace its old snapshot, the
// last list through which it would still move them.
std::vector<engine::Ref<engine::ui::RectTransform>> Jackpot::Instantanea() {
    for (auto& copia : m_retiradas)
        if (copia) engine::Destroy(copia.Get());
    m_retiradas.clear();
    std::vector<engine::Ref<engine::ui::RectTransform>> s;
    for (const auto& [clave, rect] : rectsMsg)
        if (rect) s.push_back(rect);
    return s;
}

// Each text enters from the right once the right edge of the one before it has passed middlePos,
// 60 units a second; after the last text the first follows at the same spacing, and so on.
engine::Routine Jackpot::MovementText() {
    steps = 6;
    auto s = Instantanea();
    for (auto& rect : s) AlInicio(rect.Get());
    std::size_t i = 0;
    bool r = false;
    // At 6 units per 0.1 s tick, a text of width 200 starts at x 188 with its right edge at 238.
    auto mover = [this](engine::ui::RectTransform* rect) { PonerX(rect, X(rect) - steps); };
    auto retomar = [&] {
        i = 0;
        r = false;
        s = Instantanea();
    };
    while (true) {
        // The wait comes first in the loop, so the empty case below retries once a tick instead of
        // spinning.
        co_await engine::WaitForSeconds(0.1f);
        // A copy removed from outside the ticker ends this pass.
        if (std::any_of(s.begin(), s.end(), [](const auto& rect) { return !rect; })) retomar();
        if (s.empty()) {
            s = Instantanea();
            continue;
        }
        if (i >= s.size()) i = 0;
        engine::ui::RectTransform* actual = s[i].Get();
        mover(actual);
        // Both texts move until the second one's right edge has also passed middlePos; only then
        // does the second become the current one.
        if (Derecho(actual) <= middlePos && i + 1 < s.size()) {
            engine::ui::RectTransform* siguiente = s[i + 1].Get();
            mover(siguiente);
            if (Derecho(siguiente) <= middlePos) ++i;
        } else if (s.size() == 1) {
            // A lone text restarts once its right edge has left the strip: at width 200 it travels
            // from 238 to -138, which takes 63 ticks.
            if (Derecho(actual) <= -138) {
                AlInicio(actual);
                retomar();
            }
        } else if (i == s.size() - 1) {
            // Done once per pass: the earlier texts go back to the right, and the first then
            // follows the last one in.
            if (!r) {
                for (std::size_t n = 0; n + 1 < s.size(); ++n) AlInicio(s[n].Get());
                r = true;
            }
            engine::ui::RectTransform* primero = s[0].Get();
            mover(primero);
            // The first text has moved 168 units by now, whatever its width, so the last one's
            // right edge has gone from 30 or less to -138 or less and it can be put back unseen.
            // The 30 here matches the default middlePos, so change the two together.
            if (X(primero) <= Ancho(primero) * 0.25f - 30) {
                // Only the last text goes back to the start; the first keeps its place and leads
                // the next pass.
                AlInicio(actual);
                retomar();
            }
        }
    }
}

void Jackpot::WinProm(const std::string& subText) {
    if (!win) {
        engine::LogWarning("Jackpot: no overlay for \"{}\"", subText);
        return;
    }
    win->Play(subText);
    // The callback holds references of its own instead of this object, and tests the lamp
    // controller when the music starts.
    engine::Ref<karuvel::animacionInicial> lamparas = animacionInicial;
    engine::Ref<engine::GameObject> plantilla = particleExplosion;
    win->onStart = [lamparas, plantilla] {
        if (lamparas) lamparas->StartRoutine(lamparas->ExplosionParticula(5, plantilla));
    };
}

}  // namespace karuvel
