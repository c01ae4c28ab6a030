// The wallet's month filter across a turn of the year, on a pinned local date, the answer to each
// support topic and the self-exclusion's own update prompt, in the composed machine scene against the
// stand-in game server.

#include "AccountFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/LocalTime.h"
#include "platform/ui/Dropdown.h"

namespace karuvel::test {
namespace {

using engine::test::StandInReply;

class MonthsAndBreak : public AccountFixture {
protected:
    void TearDown() override {
        engine::LocalTime::UseSystemTime();
        AccountFixture::TearDown();
    }
    void AbrirOpciones() {
        UntilWalletOpen();
        ui().Click(kOpciones + std::string("/btn_mas_opciones"));
        ASSERT_TRUE(Activo(kPanel + std::string("/panelConfiguracion")));
    }
    engine::ui::Dropdown* Filtro() {
        return ui().GetComponent<engine::ui::Dropdown>(kPanel + std::string("/panel_movimiento/filtroMesMovimientos"));
    }
    std::vector<std::string> Opciones() {
        std::vector<std::string> textos;
        for (const auto& o : Filtro()->options()) textos.push_back(o.text);
        return textos;
    }
    static Json Meses(std::initializer_list<const char*> fechas) {
        Json filtro = Json::array();
        for (const char* f : fechas) filtro.push_back(Json{{"fecha", f}});
        return Json{{"filter", filtro}, {"content", Json::array()}};
    }
};

// On 18 January the months of the year before come after this January, whatever the server's order
// across years; within a year the server's order stands, and a month already listed is not repeated.
TEST_F(MonthsAndBreak, JanuaryListsTheYearBeforeAfterIt) {
    engine::LocalTime::SetNow(engine::DateTime{2025, 1, 18, 9, 30, 0, 0, 6});
    AbrirOpciones();
    server.Script("movimientosUsuario",
                  {StandInReply::Ok(Meses({"2024-11-01", "2025-01-18", "2024-12-01", "2025-01-02"})),
                   StandInReply::Ok(Meses({"2024-12-05", "2025-01-03"}))});
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Movimientos"));
    // Until the reply: this month alone, sent as today's date.
    EXPECT_EQ(Opciones(), (Names{"ENERO 2025"}));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the movements"));
    ASSERT_EQ(server.Requests("movimientosUsuario").size(), 1u);
    EXPECT_EQ(server.Requests("movimientosUsuario")[0].Field("mes"), "2025-01-18");
    EXPECT_EQ(Opciones(), (Names{"ENERO 2025", "NOVIEMBRE 2024", "DICIEMBRE 2024"}));
    EXPECT_EQ(Filtro()->value(), 0);

    // "Ver mes" on the second option asks for November; the reply, this time without today, keeps the selection
    // and puts today first.
    Filtro()->SetValueWithoutNotify(1);
    ui().Click(kPanel + std::string("/panel_movimiento/btn_buscar"));
    ASSERT_TRUE(Until([&] { return server.Requests("movimientosUsuario").size() == 2 && !Activo(kPopup); },
                      "the movements of November"));
    EXPECT_EQ(server.Requests("movimientosUsuario")[1].Field("mes"), "2024-11-01");
    EXPECT_EQ(Opciones(), (Names{"ENERO 2025", "DICIEMBRE 2024"}));
    EXPECT_EQ(Filtro()->value(), 1);
    Filtro()->SetValueWithoutNotify(0);
    ui().Click(kPanel + std::string("/panel_movimiento/btn_buscar"));
    ASSERT_TRUE(Until([&] { return server.Requests("movimientosUsuario").size() == 3 && !Activo(kPopup); },
                      "the movements of this month"));
    EXPECT_EQ(server.Requests("movimientosUsuario")[2].Field("mes"), "2025-01-18");
}

// An outdated app refused a break: "Cancelar" quits, "Actualizar" opens the update page.
TEST_F(MonthsAndBreak, ARefusedBreakOnAnOutdatedAppOffersTheUpdate) {
    AbrirOpciones();
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Juego_responsable"));
    ui().Click(kPanel + std::string("/panelJuegoResponsable/btn_Tomar_un_descanso"));
    const std::string p = kPanel + std::string("/panelAutoExclusion/");
    ASSERT_TRUE(Activo(p));
    for (bool izquierdo : {false, true}) {
        SCOPED_TRACE(izquierdo ? "Cancelar" : "Actualizar");
        server.Script("autoExclusion",
                      {StandInReply::Refuse("actualizar", {{"msg", "Actualice la aplicación"},
                                                           {"urls", {"https://karuvel.example/nueva"}}})});
        SetText(p + "inputDiasExlusion", "3");
        ui().Click(p + "btn_aceptar");
        ExpectMessage("Tomaremos un descanso por 3 días", "Cancelar", "Aceptar");
        ui().Click(kBotonDerecho);
        ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
        ExpectMessage("Actualice la aplicación", "Cancelar", "Actualizar");
        const auto abiertas = engine::Application::openedUrls().size();
        ui().Click(izquierdo ? kBotonIzquierdo : kBotonDerecho);
        if (izquierdo) {
            EXPECT_TRUE(engine::Application::quitRequested());
            EXPECT_EQ(engine::Application::openedUrls().size(), abiertas);
        } else {
            EXPECT_FALSE(engine::Application::quitRequested());
            ASSERT_EQ(engine::Application::openedUrls().size(), abiertas + 1);
            EXPECT_EQ(engine::Application::openedUrls().back(), "https://karuvel.example/nueva");
        }
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
    }
}

// Each topic of a support message gets its own answer: a suggestion and a complaint the thanks, a
// fault the promise of contact; the form starts again after each.
TEST_F(MonthsAndBreak, EachSupportTopicGetsItsAnswer) {
    AbrirOpciones();
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Soporte"));
    const std::string p = kPanel + std::string("/panelContactarse/");
    ASSERT_TRUE(Activo(p));
    struct Caso {
        int tema;
        const char* titulo;
        const char* respuesta;
    };
    const Caso casos[] = {
        {1, "Sugerencia", "Enviado Correctamente.\nGracias por su colaboración."},
        {2, "Queja", "Enviado Correctamente.\nGracias por su colaboración."},
        {3, "Mal funcionamiento", "Enviado Correctamente.\nNos Comunicaremos con usted en la brevedad posible ."},
        {2, "Queja", "Enviado Correctamente.\nGracias por su colaboración."},
    };
    std::size_t enviados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        ui().ChooseOption(p + "temaMensaje", c.tema);
        SetText(p + "descripcionMensaje", std::string("Sobre ") + c.titulo);
        ui().Click(p + "btn_enviar");
        ASSERT_TRUE(Until([&] { return Activo(kMensaje) && server.Requests("soporte").size() > enviados; },
                          "the support reply"));
        ++enviados;
        ExpectMessage(c.respuesta, "Volver\nMenu Principal", "Continuar");
        EXPECT_EQ(server.Requests("soporte").back().Field("titulo"), c.titulo);
        EXPECT_EQ(ui().GetComponent<engine::ui::Dropdown>(p + "temaMensaje")->value(), 0);
        EXPECT_EQ(ui().TextOf(p + "descripcionMensaje"), "");
        ui().Click(kBotonDerecho);  // "Continuar": the form stays
        EXPECT_FALSE(Activo(kPopup));
        EXPECT_TRUE(Activo(p));
    }
}

}  // namespace
}  // namespace karuvel::test
