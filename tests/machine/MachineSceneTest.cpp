// The composed machine scene holds the board the play controller and the pay table read: the 24 lamps
// in board order with the pay table's names, and on each lamp's parent the tag and fruit name that the
// stop-panel outcome and the coconut bonus read.

#include "MaquinaDePrueba.h"
#include "machine/ValorPaneles.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

TEST(MachineScene, TheBoardCarriesThePayTableNamesAndTheTags) {
    MaquinaDePrueba m;
    ASSERT_EQ(m.juego->figuras_frutas.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        engine::GameObject* lampara = m.juego->figuras_frutas[i].Get();
        ASSERT_TRUE(lampara) << i;
        EXPECT_EQ(lampara->name(), Management_game::NombresPaneles()[i]) << i;
        ASSERT_TRUE(lampara->parent()) << i;
        EXPECT_TRUE(lampara->parent()->GetComponent<ValorPaneles>()) << i;
    }
    struct Caso {
        int panel;
        const char* etiqueta;
        const char* nombre;
    };
    const Caso casos[] = {{3, "CB1", "coco_azul"},  {9, "CB2", "coco_amarillo"}, {13, "CB3", "coco_verde"},
                          {17, "CB4", "coco_rojo"}, {21, "CB5", "coco_naranja"}, {15, "CBG", "bonus"},
                          {14, "KAR1", "karuvel"},  {16, "KAR2", "karuvel"},     {22, "GC", "cereza"},
                          {0, "G", "pina"},         {12, "G", "pina"},           {23, "C", "pina"},
                          {19, "G", "pera"},        {20, "C", "pera"},           {2, "C", "sandia"},
                          {4, "G", "sandia"},       {10, "G", "manzana"},        {11, "C", "manzana"}};
    for (const Caso& c : casos) {
        auto* valor = m.juego->figuras_frutas[c.panel]->parent()->GetComponent<ValorPaneles>();
        EXPECT_EQ(valor->etiqueta, c.etiqueta) << c.panel;
        EXPECT_EQ(valor->nombre, c.nombre) << c.panel;
    }
}

TEST(MachineScene, TheBetButtonsAreWiredInPanelOrder) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 10;
    const char* botones[] = {"btn_cereza", "btn_pina", "btn_limon",  "btn_manzana",
                             "btn_pera",   "btn_uva",  "btn_sandia", "btn_karuvel"};
    for (int i = 0; i < 8; ++i) {
        m.Apostar(botones[i]);
        EXPECT_EQ(m.panel->playSave[i], 1) << botones[i];
        EXPECT_EQ(m.panel->sumaArray, i + 1) << botones[i];
    }
}

}  // namespace
}  // namespace karuvel::test
