// The club panel's own operations in the composed machine scene: the points format, exact point sums,
// the level shown, and the points table with the dates the points lapse.

#include "../machine/MaquinaDePrueba.h"
#include "platform/engine/LocalTime.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "wallet/Club_veralto.h"
#include "wallet/Decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using Json = engine::json::Json;
using engine::text::Culture;

constexpr const char* kTabla = "Canvas/panel_club_veralto/tabla_puntos";

TEST(ClubPoints, SeparadorMilesFormatsPointsInThePlayersCulture) {
    struct Caso {
        const char* valor;
        Estado estado;
        const char* invariante;
        const char* espanol;
    };
    // The input uses a point for decimals whatever the culture; only the output follows it.
    // Encendido groups the thousands and, if the value has a decimal part, shows two decimals, so
    // "7" stays "7" but "300.0" becomes "300.00". Apagado only takes the commas out, with the same
    // result in both cultures.
    const Caso casos[] = {
        {"7", Estado::Encendido, "7", "7"},
        {"0", Estado::Encendido, "0", "0"},
        {"300.0", Estado::Encendido, "300.00", "300,00"},
        {"1234567.5", Estado::Encendido, "1,234,567.50", "1.234.567,50"},
        {"0.125", Estado::Encendido, "0.13", "0,13"},  // midpoints away from zero
        {"-2.5", Estado::Encendido, "-2.50", "-2,50"},
        // Seventeen digits survive, which a double would not keep.
        {"12345678901234567.89", Estado::Encendido, "12,345,678,901,234,567.89", "12.345.678.901.234.567,89"},
        {"1,234", Estado::Apagado, "1234", "1234"},
        {"1,234,567.5", Estado::Apagado, "1234567.5", "1234567.5"},
    };
    // The current culture is shared beyond this test, so it is kept here and put back after the
    // loop.
    const Culture& antes = Culture::Current();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Culture::SetCurrent(Culture::Invariant());
        EXPECT_EQ(Club_veralto::SeparadorMiles(c.valor, c.estado), c.invariante);
        Culture::SetCurrent(Culture::SpanishSpain());
        EXPECT_EQ(Club_veralto::SeparadorMiles(c.valor, c.estado), c.espanol);
    }
    Culture::SetCurrent(antes);
    // A state that is neither of the two gives an empty text instead of the unformatted value.
    EXPECT_EQ(Club_veralto::SeparadorMiles("12", static_cast<Estado>(5)), "");
}

TEST(ClubPoints, DecimalSumsKeepEveryDigit) {
    // A text that does not parse is reported as a failure and replaced by a default Decimal, so
    // the sum still runs and no empty optional is read.
    auto d = [](const char* texto) {
        auto valor = Decimal::Parse(texto);
        EXPECT_TRUE(valor) << texto;
        return valor.value_or(Decimal());
    };
    // A sum keeps the longest decimal part of its operands, trailing zeros included: 150.5 + 100 +
    // 49.5 is "300.0", not "300". The case that carries into 10000000000000000.00 needs more
    // digits than a double holds.
    EXPECT_EQ((d("150.5") + d("100") + d("49.5")).ToString(), "300.0");
    EXPECT_EQ((d("0") + d("0")).ToString(), "0");
    EXPECT_EQ((d("0.1") + d("0.2")).ToString(), "0.3");
    EXPECT_EQ((d("9999999999999999.99") + d("0.01")).ToString(), "10000000000000000.00");
    EXPECT_EQ((d("-5.25") + d("2")).ToString(), "-3.25");
    EXPECT_EQ(d(" 0.05 ").ToString(), "0.05");
    // Only plain digits with an optional sign and one point are accepted, apart from surrounding
    // spaces. Exponents, commas, hexadecimal and a number of 29 digits are refused at parsing.
    for (const char* malo :
         {"", " ", "-", ".", "1e5", "1,5", "1.2.3", "abc", "12a", "NaN", "0x10", "12345678901234567890123456789"})
        EXPECT_FALSE(Decimal::Parse(malo)) << malo;
    // Overflow in a sum throws, so a total that does not fit can never turn into a wrong number of
    // points.
    EXPECT_THROW(d("9999999999999999999999999999") + d("1"), std::overflow_error);
}

class ClubPanel : public ::testing::Test {
protected:
    void SetUp() override {
        club = m.ui.GetComponent<Club_veralto>("scripts_y_otros");
        ASSERT_NE(club, nullptr);
    }
    // Runs after every test of the fixture, so the fixed date of the table test does not reach the
    // tests that follow, even if that test stops early.
    void TearDown() override { engine::LocalTime::UseSystemTime(); }

    // Each row's two columns, in order.
    std::vector<std::vector<std::string>> Filas() const {
        std::vector<std::vector<std::string>> filas;
        engine::GameObject* tabla = m.ui.Get(kTabla);
        for (int i = 0; tabla && i < tabla->childCount(); ++i) {
            engine::GameObject* fila = tabla->GetChild(i);
            filas.push_back({fila->GetChild(0)->GetComponent<engine::ui::Text>()->text,
                             fila->GetChild(1)->GetComponent<engine::ui::Text>()->text});
        }
        return filas;
    }

    MaquinaDePrueba m;
    Club_veralto* club{nullptr};
};

TEST_F(ClubPanel, TheLevelShowsItsNameAndCoinAndAnUnknownLevelChangesNothing) {
    const char* nombres[] = {"FIDELIDAD BRONCE", "FIDELIDAD PLATA", "FIDELIDAD ORO", "FIDELIDAD PLATINO"};
    // One index selects both the name and the coin image: level 2 is "FIDELIDAD ORO" with
    // monedas[2].
    for (int nivel = 0; nivel < 4; ++nivel) {
        club->Nivel_Fidelidad(nivel);
        EXPECT_EQ(m.Texto("Canvas/panel_club_veralto/nivel_fidelidad_text"), nombres[nivel]);
        EXPECT_EQ(club->nivel_fidelidad_img->sprite, club->monedas[static_cast<std::size_t>(nivel)]);
    }
    // The loop above ends on level 3, so its name and coin must still be showing. This requires
    // the range check to come before either of them is changed; -1 and 4 are the values just
    // outside the range.
    for (int nivel : {-1, 4, 1000}) {
        EXPECT_THROW(club->Nivel_Fidelidad(nivel), std::out_of_range) << nivel;
        EXPECT_EQ(m.Texto("Canvas/panel_club_veralto/nivel_fidelidad_text"), "FIDELIDAD PLATINO");
        EXPECT_EQ(club->nivel_fidelidad_img->sprite, club->monedas[3]);
    }
}

TEST_F(ClubPanel, ThePointsTableShowsWhenEachRecordLapses) {
    // The last day of a 31-day month makes the clamping visible: one month on there is no 31 June,
    // so the pending points lapse on 30/06/2024.
    engine::LocalTime::SetNow({.year = 2024, .month = 5, .day = 31, .hour = 23, .minute = 59});
    struct Caso {
        const char* nombre;
        Json data;
        std::vector<std::vector<std::string>> filas;
    };
    // An empty "mes" counts as no months. In the case with swapped keys the first value is taken
    // as the points and the second as the date: "5" does not read as a date, so it becomes
    // 01/01/0001, and two months more give 01/03/0001. The record of 31 December shows the step
    // into the next year.
    const Caso casos[] = {
        {"the day is clamped to the month's end, the pending points lapse from today",
         {{"puntos", "12.5"},
          {"array", Json::array({{{"puntos", "100"}, {"fecha", "2024-01-31"}},
                                 {{"puntos", "0"}, {"fecha", "2024-02-15"}},
                                 {{"puntos", "49.5"}, {"fecha", "2023-12-31 18:30:00"}}})},
          {"mes", "1"}},
         {{"100", "29/02/2024"}, {"49.5", "31/01/2024"}, {"12.5", "30/06/2024"}}},
        {"no months: the pending row shows today",
         {{"puntos", "3"}, {"array", Json::array()}, {"mes", ""}},
         {{"3", "31/05/2024"}}},
        {"a date that does not read is the earliest date",
         {{"puntos", "0"}, {"array", Json::array({{{"puntos", "8"}, {"fecha", "ayer"}}})}, {"mes", "0"}},
         {{"8", "01/01/0001"}}},
        {"records are read by position, whatever their keys",
         {{"puntos", "0"}, {"array", Json::array({{{"fecha", "2024-03-10"}, {"puntos", "5"}}})}, {"mes", "2"}},
         {{"2024-03-10", "01/03/0001"}}},
        {"all at zero: no rows",
         {{"puntos", "0"}, {"array", Json::array({{{"puntos", "0"}, {"fecha", "2024-01-01"}}})}, {"mes", "6"}},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        club->GenerarTablaPuntos(c.data);
        // The rows of the last table are gone at once: only the new ones are there in the same frame.
        EXPECT_EQ(Filas(), c.filas);
        // The frame lets any delayed removal of the old rows take effect; the new rows must come
        // through it unchanged.
        m.ui.Step();
        EXPECT_EQ(Filas(), c.filas);
    }
}

TEST_F(ClubPanel, ABadRecordOrMonthCountStopsTheTableAndKeepsTheRowsBuilt) {
    // Leaves two rows in place, one for the record and one for the pending point, so that the
    // counts below also prove that old rows are cleared before the bad data is reached.
    club->GenerarTablaPuntos(
        {{"puntos", "1"}, {"array", Json::array({{{"puntos", "1"}, {"fecha", "2024-01-01"}}})}, {"mes", ""}});
    ASSERT_EQ(Filas().size(), 2u);
    struct Caso {
        const char* nombre;
        Json data;
        std::size_t filas;
    };
    // In the first case the good record already has its row when the second one fails, hence 1,
    // and the pending row is never added. The other cases fail before any row is built. "seis" is
    // an error, although an empty month count is accepted.
    const Caso casos[] = {
        {"a record with one value",
         {{"puntos", "1"},
          {"array", Json::array({{{"puntos", "4"}, {"fecha", "2024-01-01"}}, {{"puntos", "2"}}})},
          {"mes", "1"}},
         1},
        {"a record without points",
         {{"puntos", "1"}, {"array", Json::array({{{"fecha", "2024-01-01"}}})}, {"mes", "1"}},
         0},
        {"a month count that is not a number", {{"puntos", "1"}, {"array", Json::array()}, {"mes", "seis"}}, 0},
        {"no list of records", {{"puntos", "1"}, {"mes", "1"}}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_THROW(club->GenerarTablaPuntos(c.data), std::runtime_error);
        EXPECT_EQ(Filas().size(), c.filas);
    }
}

}  // namespace
}  // namespace karuvel::test
