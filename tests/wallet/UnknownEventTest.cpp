// The machine scene's panel operations given an event word no listener of theirs sends: each writes
// one warning naming itself and the word, and leaves every panel and text as it was.

#include "../machine/MaquinaDePrueba.h"
#include "support/SceneState.h"
#include "wallet/Club_veralto.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

// Runs 24 operations of four components with two words each, all in one scene, so every call also
// has to leave the scene fit for the next one.
TEST(UnknownEvent, MachineSceneOperationsLogTheWordAndChangeNothing) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    auto* club = m.ui.GetComponent<Club_veralto>("scripts_y_otros");
    // The calls below use these pointers unchecked, so a missing component has to end the test
    // here.
    ASSERT_TRUE(monedero && club && m.juego && m.servidor);
    // One step runs before the first snapshot, so that whatever it changes is not blamed on an
    // operation.
    m.ui.Step();

    struct Case {
        // Also the name expected in the warning, so it must match what the operation writes about
        // itself, letter by letter.
        const char* operation;
        // std::function lets methods of different classes stand in one table. The lambdas hold
        // references to locals of this test and must not outlive it.
        std::function<void(const std::string&)> call;
    };
    const Case cases[] = {
        {"Panel_monedero", [&](const std::string& w) { monedero->Panel_monedero(w); }},
        {"Panel_Transferencia", [&](const std::string& w) { monedero->Panel_Transferencia(w); }},
        {"Panel_terminos_Condiciones", [&](const std::string& w) { monedero->Panel_terminos_Condiciones(w); }},
        {"PanelCuenta", [&](const std::string& w) { monedero->PanelCuenta(w); }},
        {"PanelEstadoCuenta", [&](const std::string& w) { monedero->PanelEstadoCuenta(w); }},
        {"Panel_Datos_personales", [&](const std::string& w) { monedero->Panel_Datos_personales(w); }},
        {"Panel_Cambiar_Contasena", [&](const std::string& w) { monedero->Panel_Cambiar_Contasena(w); }},
        {"ActivarCuenta", [&](const std::string& w) { monedero->ActivarCuenta(w); }},
        {"PanelConfiguracion", [&](const std::string& w) { monedero->PanelConfiguracion(w); }},
        {"PanelEnlaces", [&](const std::string& w) { monedero->PanelEnlaces(w); }},
        {"Club_veralto", [&](const std::string& w) { monedero->Club_veralto(w); }},
        {"TablaPago", [&](const std::string& w) { monedero->TablaPago(w); }},
        {"InformeUsuario", [&](const std::string& w) { monedero->InformeUsuario(w); }},
        {"Panel_Cerrar_Sesion", [&](const std::string& w) { monedero->Panel_Cerrar_Sesion(w); }},
        {"Panel_Movimientos", [&](const std::string& w) { monedero->Panel_Movimientos(w); }},
        {"PanelCambio", [&](const std::string& w) { monedero->PanelCambio(w); }},
        {"Panel_Ultimas_jugadas", [&](const std::string& w) { monedero->Panel_Ultimas_jugadas(w); }},
        {"Juego_responsable", [&](const std::string& w) { monedero->Juego_responsable(w); }},
        {"Cargar_billetera", [&](const std::string& w) { monedero->Cargar_billetera(w); }},
        {"Extraer_Credito", [&](const std::string& w) { monedero->Extraer_Credito(w); }},
        {"Panel_Club_Veralto", [&](const std::string& w) { club->Panel_Club_Veralto(w); }},
        {"Eventos_Debug", [&](const std::string& w) { m.juego->Eventos_Debug(w); }},
        {"Panel_Actualizar", [&](const std::string& w) { m.servidor->Panel_Actualizar(w); }},
        {"Terminos_Condiciones", [&](const std::string& w) { m.servidor->Terminos_Condiciones(w); }},
    };
    // A near miss of a real word (case differs) and a word of another panel.
    for (const std::string palabra : {"Abrir", "aceptar_transferencias"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + " " + palabra);
            // State and log start afresh for every call; a change or warning left by one operation
            // would otherwise be counted against the next.
            const std::string antes = engine::test::SceneState(m.ui);
            m.ui.ClearLogs();
            c.call(palabra);
            const auto logs = engine::test::WarningsAndErrors(m.ui);
            // Warnings and errors are counted together, so an extra error fails as well. ASSERT
            // guards logs[0] and ends the whole test, leaving the remaining cases unrun.
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_EQ(logs[0].level, engine::LogLevel::Warning);
            // For the first case this reads: "scripts_y_otros": Panel_monedero of unknown event
            // "Abrir". The object's name is the same for all components.
            EXPECT_EQ(logs[0].text,
                      "\"scripts_y_otros\": " + std::string(c.operation) + " of unknown event \"" + palabra + "\"");
            // An empty difference means equal states; otherwise the failure prints what changed.
            EXPECT_EQ(engine::test::StateDifference(antes, engine::test::SceneState(m.ui)), "");
        }
    }
}

}  // namespace
}  // namespace karuvel::test
