/*
 * Lays out a wheel from its segments and turns it onto the drawn one. GenerateSpinWheel installs
 * the list, forgets the previous draw, spawns one template copy per segment and rebuilds the table
 * of stop angles. randomNumber must be set after that, since StartSpin refuses to run without a
 * valid index. TurnWheel then picks a stop angle for that segment, and the Spin routine turns
 * Circle to it, confirms the result to the server and starts the finish animation. The resting
 * angle carries over to the next spin until ClosePanelLuckyWheel resets it.
 */
#include "wheel/SpinWheel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/ManageLuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace karuvel {
namespace {

// Distances from the wheel's centre, measured along the middle line of a segment.
constexpr float kRadioTexto = 50;
constexpr float kRadioImagen = 140;
constexpr float kRadioAdorno = 210;
// Beyond this many segments a segment is narrower than the 3-degree margin the table keeps inside it.
constexpr int kSegmentosConMargen = 60;

engine::ui::Text* EtiquetaDe(engine::GameObject* copia) {
    return copia->GetComponentInChildren<engine::ui::Text>(true);
}

}  // namespace

// Eases from 0 to 1 with zero slope at both ends, so the wheel neither jerks off nor stops dead:
// 0.25 gives about 0.10 and 0.5 gives 0.5.
float SpinWheel::Suavizado(float t) {
    const float e = t * t * t * (t * (6 * t - 15) + 10);
    return std::clamp(e, 0.0f, 1.0f);
}

// Row i holds the whole-degree steps around i * w on which the wheel may stop for segment i. With
// 8 segments w is 45, h is 22 and cuenta is 38, so the stops run from 19 degrees before the centre
// to 19 after it, while the border lies at 22.5. At 60 segments h is 3 and only the centre is
// left.
std::vector<std::vector<float>> SpinWheel::TablaAngulos(int n) {
    std::vector<std::vector<float>> tabla;
    if (n <= 0) return tabla;
    const float w = 360.0f / static_cast<float>(n);
    const int h = (360 / n) / 2;
    const int cuenta = std::abs(6 - 2 * h);
    tabla.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::vector<float> angulos;
        if (n > kSegmentosConMargen) {
            // Too narrow for the margin: stop on the segment's centre.
            angulos.push_back(static_cast<float>(i) * w);
        } else {
            for (int j = 0; j <= cuenta; ++j) {
                float angulo = static_cast<float>(i) * w - static_cast<float>(h) + 3 + static_cast<float>(j);
                // Segment 0 straddles zero: with 8 segments its first stop, -19, becomes 341.
                if (angulo < 0) angulo += 360;
                angulos.push_back(angulo);
            }
        }
        tabla.push_back(std::move(angulos));
    }
    return tabla;
}

void SpinWheel::GenerateSpinWheel(ListaItems lista) {
    if (!lista) lista = std::make_shared<std::vector<Item>>();
    // The old vector is shared, so clearing empties it for its other holders too. The comparison
    // keeps a list that is passed in again from being wiped before it is laid out.
    if (items && items != lista) items->clear();
    listSpinWheel.push_back(lista);
    items = lista;
    // No segment is drawn for the new wheel yet; StartSpin rejects -1, so the previous wheel's
    // draw cannot be spun on this one.
    randomNumber = -1;
    GenerateCircle(lista);
}

void SpinWheel::GenerateSpinWheel() {
    listSpinWheel.push_back(items);
    GenerateCircle();
}

void SpinWheel::GenerateCircle(ListaItems lista) {
    // The first layout leaves whatever parentItems already holds; later ones remove its children,
    // last to first, so that a removal does not shift the indices still to come.
    if (isGenerate) {
        if (engine::GameObject* padre = parentItems.Get())
            for (int i = padre->childCount() - 1; i >= 0; --i) engine::DestroyImmediate(padre->GetChild(i));
    } else {
        isGenerate = true;
    }
    if (lista) items = lista;
    SpawnItem();
    GenerateItemAngle();
}

void SpinWheel::GenerateCircle() { GenerateCircle(items); }

void SpinWheel::SpawnItem() {
    engine::GameObject* padre = parentItems.Get();
    const std::vector<Item>& segmentos = *items;
    if (!padre || segmentos.empty()) {
        engine::LogWarning("SpinWheel: nothing to lay out");
        return;
    }
    const float n = static_cast<float>(segmentos.size());
    const float a = 360.0f / n;
    // In a copy's own frame the segment's middle lies at b degrees. With 8 segments a is 45 and b
    // is 67.5; the copy's turn of 22.5 for k = 0 brings it to 90, the top, and each further
    // segment sits 45 degrees on.
    const float b = 90 - a / 2;
    const float r = b * std::numbers::pi_v<float> / 180;
    // Opposite to the outward direction b, so the label reads from the rim towards the centre.
    const float c = b - 180;
    for (std::size_t k = 0; k < segmentos.size(); ++k) {
        const Item& item = segmentos[k];
        engine::GameObject* plantilla = item.iconName.empty() ? plantillaTexto.Get() : plantillaImagen.Get();
        if (!plantilla) {
            engine::LogWarning("SpinWheel: no template for segment \"{}\"", item.text);
            // Leaves a gap; the other segments keep their places because their angles come from k.
            continue;
        }
        engine::GameObject* copia = engine::Instantiate(plantilla, padre);
        copia->SetActive(true);
        copia->transform().localPosition = {};
        copia->transform().localRotationZ = 0;
        copia->SetName(item.text);
        if (item.iconName.empty()) {
            if (engine::ui::Text* etiqueta = EtiquetaDe(copia)) {
                etiqueta->transform().localRotationZ = c;
                etiqueta->transform().localPosition = {kRadioTexto * std::cos(r), kRadioTexto * std::sin(r), 0};
                etiqueta->text = item.text;
                etiqueta->color = engine::ui::kWhite;
            }
        } else if (auto* imagen = copia->GetComponentInChildren<engine::ui::RawImage>(true)) {
            // Cancels the turn given to the copy below, which keeps the picture upright while the
            // wheel is at angle 0.
            imagen->transform().localRotationZ = -(a / 2 + static_cast<float>(k) * a);
            imagen->transform().localPosition = {kRadioImagen * std::cos(r), kRadioImagen * std::sin(r), 0};
            imagen->texture = item.icon;
        }
        if (engine::GameObject* adorno = copia->childCount() > 1 ? copia->GetChild(1) : nullptr)
            adorno->transform().localPosition = {kRadioAdorno * std::cos(r), kRadioAdorno * std::sin(r), 0};
        copia->transform().localRotationZ = a / 2 + static_cast<float>(k) * a;
        if (auto* cuna = copia->GetComponent<engine::ui::Image>()) {
            cuna->SetFillAmount(a / 360);
            cuna->color = item.itemColor;
        }
    }
    if (txtTitle) txtTitle->text = segmentos.front().title;
}

void SpinWheel::GenerateItemAngle() { itemsAngles = TablaAngulos(static_cast<int>(items->size())); }

bool SpinWheel::StartSpin() {
    if (_isStarted) {
        engine::LogInfo("SpinWheel: a spin is running");
        return false;
    }
    // Both sizes are checked because TurnWheel indexes itemsAngles and Spin indexes items with
    // this number.
    if (randomNumber < 0 || static_cast<std::size_t>(randomNumber) >= items->size() ||
        static_cast<std::size_t>(randomNumber) >= itemsAngles.size()) {
        engine::LogWarning("SpinWheel: no drawn segment to spin onto ({})", randomNumber);
        return false;
    }
    TurnWheel();
    if (manageLuckyWheel) manageLuckyWheel->BotonGirar(false);
    return true;
}

void SpinWheel::TurnWheel() {
    _currentLerpRotationTime = 0;
    const std::vector<float>& angulos = itemsAngles[static_cast<std::size_t>(randomNumber)];
    const float angulo = angulos[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(angulos.size())))];
    engine::LogDebug("{}", itemsAngles.size());
    engine::LogDebug("random Final Angle: {}", angulo);
    // Set before the routine starts, as Spin's loop runs only while it is true.
    _isStarted = true;
    // Negative, because segments are laid out with growing angles and turning back by a segment's
    // angle brings it to the top. kVueltas has to be whole turns, or the stop would miss the drawn
    // segment.
    _finalAngle = -(angulo + kVueltas);
    m_giro = StartRoutine(Spin());
}

void SpinWheel::AplicarGiro(float t) { FijarAngulo(_startAngle + (_finalAngle - _startAngle) * Suavizado(t)); }

engine::Routine SpinWheel::Spin() {
    engine::LogDebug("_finalAngle: {}", _finalAngle);
    while (_isStarted) {
        co_await engine::WaitForFixedUpdate{};
        _currentLerpRotationTime += engine::Time::fixedDeltaTime();
        // Leaves before a step past the end is applied, so the circle may stand just short of its
        // final angle until FijarAngulo sets it exactly.
        if (_currentLerpRotationTime > kDuracionGiro) break;
        AplicarGiro(_currentLerpRotationTime / kDuracionGiro);
    }
    _currentLerpRotationTime = kDuracionGiro;
    _isStarted = false;
    // Drops whole turns so the next spin starts from the same visible position: -450 becomes -90.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    // A copy, since the list may be cleared by a new wheel during the half-second wait.
    const Item sorteado = (*items)[static_cast<std::size_t>(randomNumber)];
    engine::LogDebug("RandomNumber: {}", randomNumber);
    if (servidor) servidor->StartConfirmacion(sorteado.id);
    else engine::LogWarning("SpinWheel: no server to confirm the turn");
    co_await engine::WaitForSeconds(0.5f);
    if (animationLuckyWheel) animationLuckyWheel->StartFinishAnimation(sorteado);
    FijarAngulo(_finalAngle);
    co_await engine::WaitForFixedUpdate{};
}

float SpinWheel::Angulo() const { return Circle ? Circle->transform().localRotationZ : 0.0f; }

void SpinWheel::FijarAngulo(float angulo) {
    if (Circle) Circle->transform().localRotationZ = angulo;
}

void SpinWheel::ClosePanelLuckyWheel() {
    if (panelLuckyWheel) panelLuckyWheel->SetActive(false);
    // Also affects a Spin still in its half-second wait: it reads _finalAngle afterwards and so
    // leaves the circle at 0.
    _finalAngle = 0;
    _startAngle = 0;
    FijarAngulo(0);
    Monedero_class* monedero = servidor ? servidor->monedero.Get() : nullptr;
    if (monedero) monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    else engine::LogWarning("SpinWheel: no wallet to refresh the balance");
}

}  // namespace karuvel
