// The coconut bonus's train run and random run.

#include "machine/Bono_Cocos.h"

#include "machine/Management_game.h"
#include "machine/Sonidos.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "server/Servidor_Slim.h"

namespace karuvel {
namespace {

// Braking adds 0.05 s a step to the cruising delay; the step whose delay would pass 0.6 s ends the run.
// The test sits between the eighth (0.55 s) and the ninth (0.6 s) delay, so that no rounding of the
// sum can add or drop a braking step.
constexpr double kFinFrenoTren = 0.575;

using sonidos::Sonar;

}  // namespace

std::int32_t Bono_Cocos::PanelTren(std::int32_t c, int atras) {
    return ((c - atras) % Management_game::kPaneles + Management_game::kPaneles) % Management_game::kPaneles;
}

void Bono_Cocos::sonidoPorPanel_tren(int clip) {
    if (!tren_sonidoP1 || clip < 0 || clip >= static_cast<int>(clipsTren.size())) return;
    tren_sonidoP1->PlayOneShot(clipsTren[static_cast<std::size_t>(clip)]);
}

// --- the train ------------------------------------------------------------------------------------------

void Bono_Cocos::explota_tren() {
    auto* juego = managementGame.Get();
    if (!juego) return;
    explTren = true;
    ApagarMenos(juego->ultimoCoco);
    RandomTren = posicionesSorteadasJExpl[0];
    juego->count = PanelInicio();
    m_pasosTren = 0;
    StartRoutine(m_rutinaTren);
    Sonar(whistleTrain);
}

engine::Routine Bono_Cocos::explota_2() {
    while (true) {
        co_await engine::WaitForSeconds(time_explota);
        auto* juego = managementGame.Get();
        if (!juego) continue;
        std::int32_t& c = juego->count;
        ++m_pasosTren;
        if (c < Management_game::kPaneles) {
            if (acel_count < 7) time_explota += static_cast<float>(acel_count) * -0.0075f;
            else time_explota = time_static;
            Encender(c, true);
            if (startTrain > 0) Encender(c - 1, true);
            if (c == 1) Encender(23, true);
            else if (startTrain > 1) Encender(c - 2, true);
            if (c > 0) {
                Encender(PanelTren(c, 3), false);
                Encender(juego->ultimoCoco, true);
            }
            ++acel_count;
            ++startTrain;
            ++c;
        } else {
            Encender(21, false);
            Encender(0, true);
            Encender(juego->ultimoCoco, true);
            c = 1;
            ++count_function;
        }
        sonidoPorPanel_tren((m_pasosTren - 1) % 3);

        // Braking may begin from the third lap, once the light has reached or passed its table entry
        // (an entry of 0 begins it on the step that completes the second lap).
        if (count_function > 1 && (c >= array_rebotetren[static_cast<std::size_t>(RandomTren)] || desacEncendido)) {
            desacEncendido = true;
            ++desac_count;
            const double espera = static_cast<double>(time_static) + desac_count * 0.05;
            time_explota = static_cast<float>(espera);
            if (espera > kFinFrenoTren) {
                nArrayT1 = PanelTren(c, 1);
                m_rutinaTren.Stop();
                explota_switch(2, 0);
            }
        }
        if (m_pasosTren > 20 && (m_pasosTren - 1) % 20 == 0) Sonar(whistleTrain);
    }
}

// One car's prize: its panel goes dark on the first call and explodes with the car's amount on the
// second, which hands over to the next car.
void Bono_Cocos::PremioTren(int carro, std::int32_t& llamadas, std::int32_t& total, const char* propio,
                            const char* siguiente) {
    auto* juego = managementGame.Get();
    if (!juego) return;
    ++llamadas;
    nArray = PanelTren(juego->count, carro + 1);
    if (llamadas == 1) {
        Encender(nArray, false);
        return;
    }
    if (llamadas != 2) return;
    Sonar(juego->sonidoRM_explota);
    CancelInvoke(propio);
    const std::size_t i = static_cast<std::size_t>(carro);
    m_panelSorteado = posicionesSorteadasJExpl[i];
    explota_switch(0, i < juego->montosPremios.size() ? juego->montosPremios[i] : 0);
    m_panelSorteado = -1;
    total = premioGanado2;
    Encender(nArray, true);
    if (siguiente) {
        premioGanado2 = 0;
        InvokeRepeating(siguiente, 0.4f, 0.4f);
    }
}

void Bono_Cocos::trenPremio1() { PremioTren(0, y, premTren1, "trenPremio1", "trenPremio2"); }
void Bono_Cocos::trenPremio2() { PremioTren(1, w, premTren2, "trenPremio2", "trenPremio3"); }

void Bono_Cocos::trenPremio3() {
    trenValidacion = true;
    PremioTren(2, z, premTren3, "trenPremio3", nullptr);
    if (z != 2) return;
    Management_game::isRun = false;
    FinDeRun(0.3f, 0.5f, false);
}

// --- the random run -------------------------------------------------------------------------------------

void Bono_Cocos::explota_aleatorio() {
    auto* juego = managementGame.Get();
    if (!juego) return;
    ApagarMenos(juego->ultimoCoco);
    explAleatorio = true;
    randonStop3 = 3;
    AleatorioPanel = posicionesSorteadasJExpl[0];
    juego->count = PanelInicio();
    countSecundario = juego->count;
    m_vueltaAleatoria = false;
    StartRoutine(m_rutinaAleatoria);
}

engine::Routine Bono_Cocos::ExplotaT3() {
    while (true) {
        co_await engine::WaitForSeconds(tiempo3);
        auto* juego = managementGame.Get();
        if (!juego) continue;
        std::int32_t& c = juego->count;
        if (c > 23) {
            m_vueltaAleatoria = true;
            countSecundario = 0;
            c = 1;
            Encender(0, true);
            if (!(panel_elige_n[0] == 23 && panel_elige_n[1] == 23)) Encender(23, false);
        } else {
            Encender(c, true);
            if (c > 0) {
                Encender(c - 1, false);
                Encender(juego->ultimoCoco, true);
                // The exploded panels stay lit, in order of explosion.
                for (std::size_t k = 0; k < panel_elige_n.size(); ++k) {
                    const bool valido = k == 0 ? panel_elige_n[k] > 0 : panel_elige_n[k] >= 0;
                    if (!valido || !flagActive[k]) break;
                    Encender(panel_elige_n[k], true);
                }
            }
            ++c;
            ++countSecundario;
        }
        juego->sonidoPorPanel();

        if (countSecundario == AleatorioPanel && m_vueltaAleatoria && Servidor_Slim::stateConnection) {
            panel_elige = countSecundario;
            ++contadorExplota2;
            const std::size_t i = static_cast<std::size_t>(contadorExplota2 - 1);
            explota_switch(3, i < juego->montosPremios.size() ? juego->montosPremios[i] : 0);
            if (i < prem_aleatorio.size()) prem_aleatorio[i] = premioGanado2;
            premioGanado2 = 0;
            m_vueltaAleatoria = false;
        }
        if (contadorExplota2 < randonStop3) continue;

        m_rutinaAleatoria.Stop();
        aleatorio_Vali = true;
        Management_game::isRun = false;
        FinDeRun(0.3f, 0.5f, true);
    }
}

}  // namespace karuvel
