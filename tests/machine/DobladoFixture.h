#pragma once
// The small machine of Management_gameFixture with the prize pass and double-up controls wired as the
// scene wires them: the pass and double-stake controls, high and low with their indicators, the four
// double-up lamps, the pots' displays and the counters' texts. There is no game server: a test hands
// in the double-up draws as the reply would (Responder).

#include "Management_gameFixture.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace karuvel::test {

class DobladoFixture : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        auto* controles = engine::GameObject::Create("controles");
        auto control = [&](const char* nombre) {
            auto* objeto = engine::GameObject::Create(nombre, controles);
            auto* trigger = objeto->AddComponent<engine::ui::EventTrigger>();
            trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
            trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
            return trigger;
        };
        auto* triggerPasar = control("btn_pasar");
        triggerPasar->EntryAt(0)->callback.AddPersistentListener("InicioCoroutine", pasar,
                                                                 &BotonPasar::InicioCoroutine);
        triggerPasar->EntryAt(1)->callback.AddPersistentListener("stopCoroutinePasar", pasar,
                                                                 &BotonPasar::stopCoroutinePasar);
        pasar->imagenPasar = triggerPasar;
        auto* triggerDoblar = control("btn_doblar");
        triggerDoblar->EntryAt(0)->callback.AddPersistentListener("pasarDoblar", pasar, &BotonPasar::pasarDoblar);
        pasar->imagenDoblar = triggerDoblar;
        auto* triggerMayor = control("img_mayor");
        triggerMayor->EntryAt(0)->callback.AddPersistentListener("Mayor", mayorMenor, &MayorMenor::Mayor);
        mayorMenor->img_Mayor = triggerMayor;
        auto* triggerMenor = control("img_menor");
        triggerMenor->EntryAt(0)->callback.AddPersistentListener("Menor", mayorMenor, &MayorMenor::Menor);
        mayorMenor->img_Menor = triggerMenor;
        auto* premiar = control("img_premiar");
        premiar->EntryAt(0)->callback.AddPersistentListener("Premiar", cp, &creditoPremio::Premiar);
        cp->img_premiar = premiar->gameObject();
        // The bet buttons get triggers too, so that their state can be read.
        for (auto* boton : {mult->cerezaBtn.Get(), mult->karuvelBtn.Get()}) {
            auto* trigger = boton->AddComponent<engine::ui::EventTrigger>();
            trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
            trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
            trigger->EntryAt(0)->callback.AddPersistentListener("apuesta", [] {});
            trigger->EntryAt(1)->callback.AddPersistentListener("apuesta", [] {});
        }
        auto* jugar = juego->boton_Jugar.Get();
        jugar->EntryAt(1)->callback.AddPersistentListener("ComenzarJuego", [] {});

        indicadorMayor = engine::GameObject::Create("mayor");
        indicadorMenor = engine::GameObject::Create("menor");
        indicadorMayor->SetActive(false);
        indicadorMenor->SetActive(false);
        mayorMenor->mayor = indicadorMayor;
        mayorMenor->menor = indicadorMenor;
        auto* doblar = engine::GameObject::Create("doblar");
        for (int i = 0; i < 4; ++i) {
            auto* lampara = engine::GameObject::Create("panel_doblar_" + std::to_string(i), doblar);
            lampara->SetActive(false);
            lamparasDoblar.push_back(lampara);
            mayorMenor->panelDoblar.emplace_back(lampara);
        }
        auto texto = [](const char* nombre) {
            return engine::GameObject::Create(nombre)->AddComponent<engine::ui::Text>();
        };
        pots->textBonus = textoAzul = texto("bonus");
        pots->textBonoCoco = textoCoco = texto("bono_coco");
        cp->txtPremio = textoPremio = texto("premio");
        cp->txtCredito = textoCredito = texto("credito");
        datos->bonusInicial = 5000;
        datos->bonoCocoInicial = 3000;
        pots->valorInicialBonus = 5000;
        pots->valorInicialBonoCoco = 3000;
        pots->contenedorBonus(5000);
        pots->contenedorBonoCoco(3000);
        driver.Step();
    }

    // The reply of the double-up request, applied as the game-server client applies it.
    void Responder(int sorteo, int oportunidad) {
        mayorMenor->ResultadoDoblado(
            Json{{"sorteo_oportunidad", std::to_string(oportunidad)}, {"sorteo_doblado", std::to_string(sorteo)}});
        mayorMenor->JugadaDoblado(mayorMenor->btn_Menor, mayorMenor->btn_Mayor);
        Servidor_Slim::stateConnection = true;
    }

    // The lit double-up lamp; -1 for none, -2 for more than one.
    int LamparaEncendida() const {
        int lit = -1;
        for (int i = 0; i < 4; ++i)
            if (lamparasDoblar[static_cast<std::size_t>(i)]->activeSelf()) lit = lit == -1 ? i : -2;
        return lit;
    }

    struct Paso {
        double t;
        int lampara;
    };
    // Runs frames until the light has stopped (the choice controls or the chance game follow),
    // recording every move of the light; the reply comes `respuestaTras` seconds after `t0`.
    std::vector<Paso> SeguirLuz(double t0, double respuestaTras, int sorteo, int oportunidad) {
        std::vector<Paso> pasos;
        bool respondido = false;
        int ultima = LamparaEncendida();
        driver.RunUntil(
            [&] {
                const double t = engine::Time::time() - t0;
                if (!respondido && t >= respuestaTras) {
                    Responder(sorteo, oportunidad);
                    respondido = true;
                }
                const int ahora = LamparaEncendida();
                if (ahora != ultima) {
                    pasos.push_back({t, ahora});
                    ultima = ahora;
                }
                return respondido && mayorMenor->countClass2 == 0 && !mayorMenor->coroutineLedDoblar.IsRunning() &&
                       pasos.size() > 12;
            },
            30.0, "the light stops");
        return pasos;
    }

    engine::GameObject* indicadorMayor{nullptr};
    engine::GameObject* indicadorMenor{nullptr};
    std::vector<engine::GameObject*> lamparasDoblar;
    engine::ui::Text* textoAzul{nullptr};
    engine::ui::Text* textoCoco{nullptr};
    engine::ui::Text* textoPremio{nullptr};
    engine::ui::Text* textoCredito{nullptr};
};

}  // namespace karuvel::test
