// The wallet's amounts: the keypads with their limits, delete and clear, the money field, the
// thousands formatting in both cultures and with a server format.

#include "../machine/MaquinaDePrueba.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Culture.h"
#include "platform/ui/InputField.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using engine::text::Culture;

// Typing goes through the keypad handler into the credits field at this path, and the money field
// below it follows at 1000 a credit. The tests read both back as the player would see them, then
// check the stored digits and the parsed value, because formatting must stay out of the amount
// itself.
constexpr const char* kCreditos = "Canvas/panel_monedero/pop_up_transferir/caja/input_monto_transferir_cre";
constexpr const char* kDinero = "Canvas/panel_monedero/pop_up_transferir/caja/input_monto_transferir_gs";

// Each test gets its own machine scene, but the server's money format and the current culture are
// static and outlive it, so the fixture sets the one and restores both.
class Montos : public ::testing::Test {
protected:
    void SetUp() override {
        monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
        // A fatal failure here makes gtest skip the test body, so no test dereferences a null
        // wallet.
        ASSERT_TRUE(monedero);
        Config::formatoMonedaBilletera = "N2";
    }
    // Runs after a failed body too, so a test that stops in Spanish culture does not change the
    // separators another test expects.
    void TearDown() override {
        Config::formatoMonedaBilletera.clear();
        Culture::SetCurrent(Culture::Invariant());
    }
    // A field of a later panel, made here.
    CampoMonto Campo(const char* nombre) {
        CampoMonto campo;
        campo.campo = engine::GameObject::Create(nombre)->AddComponent<engine::ui::InputField>();
        return campo;
    }
    // Keys are sent as the words the buttons send: a digit appends, "-1" deletes the last digit
    // and "-2" clears.
    void Teclas(const std::vector<std::string>& teclas) {
        for (const auto& t : teclas) monedero->Panel_Numerico(t);
    }

    MaquinaDePrueba m;
    Monedero_class* monedero{nullptr};
};

TEST_F(Montos, TransferKeypadStopsAtNinetyThousandCreditsAndShowsTheirMoney) {
    // The first 0 must give way to the 9, or the field would read 090000.
    Teclas({"0", "9", "0", "0", "0", "0"});
    EXPECT_EQ(m.Texto(kCreditos), "90000");
    EXPECT_EQ(m.Texto(kDinero), "90,000,000.00");
    Teclas({"0"});  // nine hundred thousand is refused
    EXPECT_EQ(m.Texto(kCreditos), "90000");
    EXPECT_EQ(monedero->input_monto_transferir_cre.digitos, "90000");
    EXPECT_EQ(m.Texto(kDinero), "90,000,000.00");
    // Deleting drops the last digit and recomputes the money: 90000 becomes 9000, and 9000 x 1000
    // is 9,000,000.
    Teclas({"-1"});
    EXPECT_EQ(m.Texto(kCreditos), "9000");
    EXPECT_EQ(m.Texto(kDinero), "9,000,000.00");
    Teclas({"-2"});
    EXPECT_EQ(m.Texto(kCreditos), "0");
    // A cleared amount shows a bare 0 without decimals, in line with the one-digit rule in the
    // SeparadorMiles table.
    EXPECT_EQ(m.Texto(kDinero), "0");

    // The player's culture changes what is shown, never the amount typed.
    Culture::SetCurrent(Culture::SpanishSpain());
    Teclas({"1", "2", "3", "4"});
    EXPECT_EQ(m.Texto(kDinero), "1.234.000,00");
    // Reading the value back must undo the Spanish separators; a dot taken for a decimal point
    // would turn 1.234.000,00 into about 1.2.
    EXPECT_EQ(monedero->input_monto_transferir_gs.Valor(), 1234000);
    Teclas({"5"});
    EXPECT_EQ(m.Texto(kCreditos), "12345");
    EXPECT_EQ(monedero->input_monto_transferir_gs.Valor(), 12345000);
}

// Calls the keypad core directly with formatting off, so the returned number and the written text
// can be compared without separators.
TEST_F(Montos, DeleteAndClearOnTheKeypadCore) {
    struct Caso {
        const char* nombre;
        const char* antes;  // nullptr: an empty field
        float tecla;
        double resultado;
        const char* mostrado;
    };
    // Deleting the last remaining digit leaves "0", while deleting in a field that was empty
    // leaves it empty, though both return 0.
    const Caso casos[] = {
        {"delete on 5", "5", -1, 0, "0"},
        {"delete on 0", "0", -1, 0, "0"},
        {"delete on 120", "120", -1, 12, "12"},
        {"delete on an empty field", nullptr, -1, 0, ""},
        {"clear", "987", -2, 0, "0"},
        {"leading zero goes", "0", 5, 5, "5"},
        {"digit after digits", "12", 3, 123, "123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CampoMonto campo = Campo("campo");
        // The null row skips the write, so its field keeps the state it was created in.
        if (c.antes) campo.Escribir(c.antes, Estado::Apagado);
        EXPECT_EQ(monedero->PanelNumerico(c.tecla, campo, Estado::Apagado), c.resultado);
        EXPECT_EQ(campo.campo->text(), c.mostrado);
    }
}

TEST_F(Montos, SeparadorMilesInBothCulturesAndWithTheServersFormat) {
    struct Caso {
        const char* nombre;
        const char* formato;  // Config::formatoMonedaBilletera
        const Culture* cultura;
        // The amount is passed as text with a dot for decimals whatever the culture, which is why
        // "150000.5" comes out as 150.000,50 in Spanish.
        const char* valor;
        Estado estado;
        const char* esperado;
    };
    const Culture* inv = &Culture::Invariant();
    const Culture* es = &Culture::SpanishSpain();
    // The 18-digit row rules out a conversion through double: the nearest double to
    // 123456789012345678 is 123456789012345680, so the last digits would change.
    const Caso casos[] = {
        {"one digit is not formatted", "N2", inv, "7", Estado::Encendido, "7"},
        {"two digits are", "N2", inv, "70", Estado::Encendido, "70.00"},
        {"N2", "N2", inv, "1234567", Estado::Encendido, "1,234,567.00"},
        {"N2 in es-ES", "N2", es, "1234567", Estado::Encendido, "1.234.567,00"},
        {"decimals from the server", "N2", es, "150000.5", Estado::Encendido, "150.000,50"},
        {"a server format", "#,##0", inv, "12345", Estado::Encendido, "12,345"},
        {"0,0", "0,0", inv, "1234", Estado::Encendido, "1,234"},
        {"0,0 in es-ES", "0,0", es, "1234", Estado::Encendido, "1.234"},
        {"long amounts keep their digits", "0,0", inv, "123456789012345678", Estado::Encendido,
         "123,456,789,012,345,678"},
        {"off takes the commas out", "N2", inv, "1,234", Estado::Apagado, "1234"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Format and culture are not arguments of the two-argument call, so both have to be in
        // place before it.
        Config::formatoMonedaBilletera = c.formato;
        Culture::SetCurrent(*c.cultura);
        EXPECT_EQ(monedero->SeparadorMiles(c.valor, c.estado), c.esperado);
    }
    Culture::SetCurrent(Culture::Invariant());
    // The third argument picks the decimals: 0 gives none even though the last row left the format
    // at "N2", and 1 gives two.
    EXPECT_EQ(Monedero_class::SeparadorMiles("1234567", Estado::Encendido, 0), "1,234,567");
    EXPECT_EQ(Monedero_class::SeparadorMiles("1234567", Estado::Encendido, 1), "1,234,567.00");
}

// An amount above the balance is replaced by the whole units of the balance. With 150.5, the keys
// 2 and 20 fit, 200 does not, and the field becomes 150; the remainder then reads 0, not 0.5.
TEST_F(Montos, WithdrawalKeypadOffersTheWholeBalanceNeverMoreThanThereIs) {
    // The keypad writes the amount and the remaining balance, so both fields must exist before the
    // first key.
    monedero->input_monto_bille_e_b = Campo("input_monto_bille_e_b");
    monedero->input_saldo_bille_e_b = Campo("input_saldo_bille_e_b");
    struct Caso {
        double saldo;
        std::vector<std::string> teclas;
        const char* monto;
        const char* resto;
    };
    const Caso casos[] = {
        {150.5, {"2", "0", "0"}, "150", "0"},  // half to even
        {150.5, {"5", "0"}, "50", "100.5"},
        {11.5, {"2", "0"}, "11", "0"},  // half to even would offer 12
        {2.5, {"9"}, "2", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.saldo);
        m.credito->SaldoBilletera = c.saldo;
        // Without emptying, the next row's keys would be appended to the amount the previous row
        // left.
        monedero->input_monto_bille_e_b.Vaciar();
        for (const auto& t : c.teclas) monedero->Panel_Numerico_e_b(t);
        EXPECT_EQ(monedero->input_monto_bille_e_b.campo->text(), c.monto);
        EXPECT_EQ(monedero->input_saldo_bille_e_b.campo->text(), c.resto);
    }
}

TEST_F(Montos, LoadKeypadHoldsAtItsLimitAndTheReferenceKeepsEveryDigit) {
    Config::formatoMonedaBilletera = "#,##0";
    monedero->inputMontoBille_c_b = Campo("inputMontoBille_c_b");
    // Eight nines are the largest amount accepted. A ninth digit is refused whichever it is, since
    // even a 1 would make 999,999,991.
    for (int i = 0; i < 8; ++i) monedero->Panel_Numerico_c_b(9);
    EXPECT_EQ(monedero->inputMontoBille_c_b.campo->text(), "99,999,999");
    monedero->Panel_Numerico_c_b(9);
    monedero->Panel_Numerico_c_b(1);
    EXPECT_EQ(monedero->inputMontoBille_c_b.campo->text(), "99,999,999");
    EXPECT_EQ(monedero->inputMontoBille_c_b.Valor(), 99999999);

    monedero->inputCargaRefTransaccion = Campo("inputCargaRefTransaccion");
    // Seventeen digits are more than a double holds exactly: 40123456789012345 would be rounded to
    // 40123456789012344. The reference therefore has to be kept as digits, and its grouping done
    // on the text.
    for (int d : {4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5}) monedero->PanelNumericoReferencia(d);
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "40123456789012345");
    EXPECT_EQ(monedero->inputCargaRefTransaccion.campo->text(), "40,123,456,789,012,345");
}

}  // namespace
}  // namespace karuvel::test
