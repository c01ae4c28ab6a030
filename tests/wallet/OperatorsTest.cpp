// The operators' rules without a server: the phone forms, the payment-address template, the reference
// keypad, the operator codes, the operator buttons for each currency, and the steps that never send.

#include "../machine/MaquinaDePrueba.h"
#include "core/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <string>

namespace karuvel::test {
namespace {

using Op = OperacionEmpresa;
// These paths are plain C strings, so a test wraps one in std::string before adding a suffix such
// as "/pila/menu/"; two literals cannot be joined with +.
constexpr const char* kCarga = "Canvas/panel_monedero/panel_cargar";
constexpr const char* kExtraer = "Canvas/panel_monedero/panel_extraer";
// The parent of this node, "Canvas/panel_msg_monedero", also holds the "cargando" wait, so a check
// that nothing at all is shown must look at the parent.
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";

TEST(Operators, PhoneFormsOfThePaymentButtonsAndOfTheTigoMoneyWithdrawal) {
    struct Caso {
        const char* guardado;
        const char* internacional;
        const char* nacional;
    };
    // Both forms first reduce the phone and then put their own prefix in front. With
    // "5950981123456", dropping "595" leaves "0981123456" and dropping the zero leaves
    // "981123456"; the results are then "595981123456" and "0981123456". An empty rest leaves the
    // bare prefix, "595" or "0".
    const Caso casos[] = {
        {"0981123456", "595981123456", "0981123456"},
        {"981123456", "595981123456", "0981123456"},
        {"5950981123456", "595981123456", "0981123456"},
        {"595981123456", "595981123456", "0981123456"},
        {"+595981123456", "595+595981123456", "0981123456"},
        // Short and empty phones: nothing throws, and none starts with "595".
        {"", "595", "0"},
        {"0", "595", "0"},
        {"59", "59559", "059"},
        {"595", "595", "0"},
        {"+", "595+", "0"},
    };
    for (const Caso& c : casos) {
        // The trace names the stored phone in a failure, and EXPECT lets the remaining rows run
        // after one.
        SCOPED_TRACE(c.guardado);
        EXPECT_EQ(Monedero_class::TelefonoInternacional(c.guardado), c.internacional);
        EXPECT_EQ(Servidor_Slim::TelefonoNacional(c.guardado), c.nacional);
    }
}

TEST(Operators, ThePaymentAddressTemplateReplacesOnlyItsThreePlaces) {
    // A value's index in the array is the number between the braces. Values go in untouched, so
    // the "=" of the first one reaches the address as it is.
    const std::array<std::string, 3> v{"Nzc=", "NTk1", "NTAw"};
    struct Caso {
        const char* plantilla;
        const char* llena;
    };
    // The rows fix a plain replacement and not std::format rules: a repeated {2} is filled both
    // times, an index without a value stays as text, and doubled braces are no escape. In "{{0}}"
    // only the inner {0} is replaced, which leaves one brace on each side.
    const Caso casos[] = {
        {"https://pago.test/p?t={0}&tel={1}&m={2}", "https://pago.test/p?t=Nzc=&tel=NTk1&m=NTAw"},
        {"https://pago.test/{2}/{2}/{0}", "https://pago.test/NTAw/NTAw/Nzc="},
        {"https://pago.test/{3}{x}{}{", "https://pago.test/{3}{x}{}{"},
        {"{{0}}", "{Nzc=}"},
        {"{0", "{0"},
        {"}{1}", "}NTk1"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        EXPECT_EQ(Servidor_Slim::LlenarPlantilla(c.plantilla, v), c.llena);
    }
}

// Each test gets its own machine scene, but the culture and the currency are static and outlive
// it.
class OperatorsScene : public ::testing::Test {
protected:
    void SetUp() override { monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros"); }
    // Runs after a failed assertion too. Without it, the Spanish separators or the dollar currency
    // set by one test would change what the following tests see.
    void TearDown() override {
        engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
        Config::monedaActual = Config::TipoMoneda::Guaranies;
    }
    // Find's result is used without a check, so the path must exist in the scene. It also has to
    // reach objects that are switched off, since half of the checks expect false.
    bool Activo(const std::string& ruta) const { return m.ui.Find(ruta)->activeSelf(); }

    MaquinaDePrueba m;
    // Points into the scene owned by m; the fixture does not delete it.
    Monedero_class* monedero{nullptr};
};

TEST_F(OperatorsScene, TheReferenceKeepsEveryDigitAsTypedAndOnlyShowsThemGrouped) {
    const std::string campo = std::string(kCarga) + "/pila/referencia/inputCargaRefTransaccion";
    // Types the digits one key at a time; c - '0' turns the character '7' into the key number 7.
    // Negative key numbers are commands: -1 deletes the last digit and -2 clears.
    auto teclas = [&](const std::string& digitos) {
        for (char c : digitos) monedero->PanelNumericoReferencia(c - '0');
    };
    // A numeric type would lose the three leading zeros, and a double could not hold the remaining
    // seventeen digits exactly. Grouping runs from the right, so twenty digits show as a first
    // group of two and six groups of three.
    teclas("00012345678901234567");  // twenty digits, three of them leading zeros
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "00012345678901234567");
    EXPECT_EQ(m.ui.TextOf(campo), "00,012,345,678,901,234,567");
    monedero->PanelNumericoReferencia(-1);
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "0001234567890123456");

    // The culture the movements screen sets changes only what is shown.
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    // Puts back the digit just deleted, so the same twenty digits are compared under both
    // separators.
    monedero->PanelNumericoReferencia(7);
    EXPECT_EQ(m.ui.TextOf(campo), "00.012.345.678.901.234.567");
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "00012345678901234567");

    // Deleting the last digit or clearing leaves the placeholder, which is no reference.
    monedero->PanelNumericoReferencia(-2);
    EXPECT_EQ(m.ui.TextOf(campo), "0");
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "");
    // A typed zero and the placeholder look the same on screen. Only digitos tells them apart, "0"
    // against the empty string, so the reference has to be read from there and not from the text.
    teclas("0");
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "0");
    monedero->PanelNumericoReferencia(-1);
    EXPECT_EQ(m.ui.TextOf(campo), "0");
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "");
}

TEST_F(OperatorsScene, OperatorCodesBothWays) {
    // Some codes begin alike: "personal" is the manual operator and "personal_boton_pago" the
    // payment button, so a code must be matched whole and not by its start.
    const std::pair<Op, const char*> codigos[] = {
        {Op::Tigo, "tigo"},
        {Op::Personal, "personal_boton_pago"},
        {Op::TigoManual, "tigo_manual"},
        {Op::ClaroManual, "claro"},
        {Op::PersonalManual, "personal"},
        {Op::AquiPago, "aqui_pago"},
        {Op::PagoExpress, "pago_express"},
        {Op::Paypal, "paypal"},
    };
    for (const auto& [op, codigo] : codigos) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(monedero->CodigoOperadora(op), codigo);
        EXPECT_EQ(monedero->OperadoraDeCodigo(codigo), op);
    }
    // None has no code of its own, and an unknown or empty code comes back as None instead of
    // failing.
    EXPECT_EQ(monedero->CodigoOperadora(Op::None), "");
    EXPECT_EQ(monedero->OperadoraDeCodigo("bancard"), Op::None);
    EXPECT_EQ(monedero->OperadoraDeCodigo(""), Op::None);
}

TEST_F(OperatorsScene, TheOperatorButtonsOfEachCurrency) {
    m.datos->estadoUsuario = 3;
    const std::string menu = std::string(kExtraer) + "/pila/menu/";
    const char* guaranies[] = {"btnTmExtraccion", "btnClaroExtraccion", "btnBillPersonalExtraccion",
                               "btnClubVeraltoExtraccion"};
    // The currency has to be set before the panel opens, because opening is what switches the
    // buttons.
    Config::monedaActual = Config::TipoMoneda::Dolares;
    monedero->Extraer_Credito("m_extraer_billetera");
    EXPECT_TRUE(Activo(kExtraer));
    EXPECT_TRUE(Activo(menu + "btnPaypalExtraccion"));
    for (const char* boton : guaranies) EXPECT_FALSE(Activo(menu + boton)) << boton;

    monedero->Extraer_Credito("m_principal");
    EXPECT_FALSE(Activo(kExtraer));
    // Back in guaraníes PayPal goes; the buttons a dollar account hid stay as they were left.
    Config::monedaActual = Config::TipoMoneda::Guaranies;
    // The dollar opening left this button hidden, so it is switched on by hand; the check below
    // then shows that opening in guaraníes does not hide it.
    m.ui.Find(menu + "btnTmExtraccion")->SetActive(true);
    monedero->Extraer_Credito("m_extraer_billetera");
    EXPECT_FALSE(Activo(menu + "btnPaypalExtraccion"));
    EXPECT_TRUE(Activo(menu + "btnTmExtraccion"));
}

TEST_F(OperatorsScene, WhoCannotOpenTheFlowsAndWhatDollarGamesOpenInstead) {
    // An account not verified is told why and gets no panel.
    m.datos->estadoUsuario = 1;
    monedero->Extraer_Credito("m_extraer_billetera");
    EXPECT_FALSE(Activo(kExtraer));
    EXPECT_EQ(m.ui.TextOf(std::string(kMensaje) + "/texto_msg"), "Datos de usuario en proceso de verificacion");

    // The occasional player: every word does nothing.
    m.datos->estadoUsuario = 3;
    // An occasional player is recognised by a client id equal to the device code. State 3 is set
    // first, so the account state is not what stops the calls.
    m.datos->User.ciUsu = kCodigoDispositivo;
    // Closes the message of the first step; otherwise the check that no message panel is active
    // would see the old one.
    monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
    monedero->Cargar_billetera("m_cargar_billetera");
    monedero->Extraer_Credito("m_extraer_billetera");
    EXPECT_FALSE(Activo(kCarga));
    EXPECT_FALSE(Activo(kExtraer));
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));

    // Dollar games (above 5) wait for the club's web sign-in instead of the load menu.
    m.datos->User.ciUsu = kCiUsuario;
    // 6 and 5 are the two sides of the limit: the first waits for the sign-in, the second opens
    // the load menu with nothing else changed.
    m.datos->idJuego = 6;
    monedero->Cargar_billetera("m_cargar_billetera");
    EXPECT_FALSE(Activo(kCarga));
    EXPECT_EQ(m.ui.TextOf("Canvas/panel_msg_monedero/cargando/txt_gif"), "Cargando...");
    EXPECT_EQ(m.ui.LogCount("club web sign-in for \"pasarela-pagos\""), 1);
    m.datos->idJuego = 5;
    monedero->Cargar_billetera("m_cargar_billetera");
    EXPECT_TRUE(Activo(kCarga));
}

TEST_F(OperatorsScene, MissingOrNullOperatorNumbersShowEmptyTexts) {
    // One number is null and the other is a JSON number instead of a string. The first must show
    // as empty text and the second as "971". The consultation line finds no number here either, so
    // its colour tags stay empty.
    m.config->telSistema = engine::json::Json::object({{"aquipago", nullptr}, {"pagoexpress", 971}});
    monedero->Cargar_billetera("m_cargar_billetera");
    EXPECT_EQ(m.ui.TextOf(std::string(kCarga) + "/txtTelConsultasCarga"), "Consultas al <color=brown></color>");
    m.ui.GetComponent<engine::ui::Button>(std::string(kCarga) + "/pila/menu/btnAquiPagoCarga")->Press();
    EXPECT_EQ(m.ui.TextOf(std::string(kCarga) + "/pila/aqui_pago/telefono"), "");
    m.ui.GetComponent<engine::ui::Button>(std::string(kCarga) + "/pila/menu/btnPagoExpressCarga")->Press();
    EXPECT_EQ(m.ui.TextOf(std::string(kCarga) + "/pila/pago_express/telefono"), "971");
    m.config->telSistema = engine::json::Json();  // the balance has not brought them yet
    // The withdrawal menu opens only for a verified account, so the state is set before its text
    // can be checked.
    m.datos->estadoUsuario = 3;
    monedero->Extraer_Credito("m_extraer_billetera");
    EXPECT_EQ(m.ui.TextOf(std::string(kExtraer) + "/txtTelConsultasExtraer"), "Consultas al ");
}

}  // namespace
}  // namespace karuvel::test
