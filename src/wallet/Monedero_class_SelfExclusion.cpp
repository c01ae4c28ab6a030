// Responsible gaming: the panel with its two web pages, the self-exclusion of a number of days (sent
// to the server, whose acceptance ends the session like a log-out), and the lock that covers the
// wallet while a break is in force.

#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/text/DateFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <charconv>
#include <limits>

namespace karuvel {
namespace {

// Takes a number of days from the player, checks it, asks for confirmation and sends it to the
// server, and separately draws the lock shown during a break. The typed text is parsed strictly
// for the check, but the text itself is what goes to the dialog and the server client. The lock
// reads its end date from the shared data object, so that date has to be stored before the lock is
// drawn.
void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

// Covers the six ASCII blanks regardless of locale; a non-breaking space isn't among them and
// makes the number invalid.
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Accepts blanks around an optional sign and digits, and nothing else: " +7 " gives 7, while
// "7.5", "7 8" and "+-3" give no value. Zero and negative numbers are valid results here; the
// caller decides on the range.
std::optional<long long> Monedero_class::DiasExclusion(const std::string& texto) {
    std::size_t inicio = 0;
    std::size_t fin = texto.size();
    while (inicio < fin && EsBlanco(texto[inicio])) ++inicio;
    while (fin > inicio && EsBlanco(texto[fin - 1])) --fin;
    bool negativo = false;
    // The sign is taken off by hand because from_chars accepts no plus sign, and no minus sign for
    // an unsigned type.
    if (inicio < fin && (texto[inicio] == '+' || texto[inicio] == '-')) {
        negativo = texto[inicio] == '-';
        ++inicio;
    }
    // Catches an empty or blank text as well as a lone sign.
    if (inicio == fin) return std::nullopt;
    unsigned long long valor = 0;
    const char* primero = texto.data() + inicio;
    const char* ultimo = texto.data() + fin;
    auto [resto, error] = std::from_chars(primero, ultimo, valor);
    // Parsing stops at the first character that is no digit, so "12a" yields 12 without reaching
    // the end and is refused. A number too large for the unsigned type arrives as an error.
    if (error != std::errc() || resto != ultimo) return std::nullopt;
    const unsigned long long maximo = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The negative range reaches one further than the positive: 9223372036854775808 passes only
    // with a minus sign.
    if (valor > maximo + (negativo ? 1 : 0)) return std::nullopt;
    // That lowest value is returned directly, since its magnitude doesn't fit the signed type and
    // couldn't be converted and negated.
    if (negativo) return valor == maximo + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(valor);
    return static_cast<long long>(valor);
}

void Monedero_class::Juego_responsable(const std::string& evento) {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (evento == "abrir") {
        Mostrar(panelJuegoResponsable, true);
    } else if (evento == "cerrar") {
        Mostrar(panelJuegoResponsable, false);
    } else if (evento == "juego_responsable" || evento == "hacer_test") {
        const std::size_t entrada = evento == "juego_responsable" ? 0 : 1;
        // The conditional yields a temporary, which this reference keeps alive until the end of
        // the block.
        const engine::json::Json& lista = datos ? datos->urls_veralto : engine::json::Json();
        std::optional<std::string> url;
        if (lista.is_array() && lista.size() > entrada) url = engine::json::ValueAsText(lista[entrada]);
        if (!url || !engine::device::WebView::Get().Open(*url)) Aviso("Enlace no disponible.");
    } else if (evento == "autoExclusionAbrir") {
        Mostrar(panelAutoExclusion, true);
        Mostrar(panelJuegoResponsable, false);
        Mostrar(panel_opciones, false);
    } else if (evento == "autoExclusionCerrar") {
        Mostrar(panelAutoExclusion, false);
        Mostrar(panel_opciones, true);
    } else if (evento == "aceptarAutoExclusuion") {
        const std::string texto = inputDiasExlusion ? inputDiasExlusion->text() : std::string();
        if (texto.empty()) {
            Aviso("Complete el campo de requerido.");
            return;
        }
        // The parsed number serves the range check and the choice between "dia" and "días"; the
        // end date is worked out from the text and the current local time.
        const auto dias = DiasExclusion(texto);
        // A break that would end past the last date the calendar holds is no valid count either.
        if (!dias || *dias <= 0 || !Servidor_Slim::FechaFinExclusion(texto, engine::LocalTime::Now())) {
            Aviso("Ingrese un dato valido.");
            return;
        }
        // The answer may come after the wallet is gone, so the action holds a checked reference
        // and its own copy of the text.
        engine::Ref<Monedero_class> self(this);
        Confirmar("Tomaremos un descanso por " + texto + " " + (*dias == 1 ? "dia" : "días"), "Cancelar", "Aceptar",
                  [self, texto] {
                      if (!self) return;
                      self->MostrarCargando("Cargando...");
                      if (self->servidor) self->servidor->StartAutoExlusion(texto);
                      else engine::LogWarning("Monedero_class: no game-server client for the self-exclusion");
                  });
    } else {
        LogUnknownEvent(*this, "Juego_responsable", evento);
    }
}

void Monedero_class::AutoExclusionActivada() {
    Mostrar(btnVolverMonedero, false);
    Mostrar(panel_monedero, true);
    if (panel_monedero) {
        if (auto* imagen = panel_monedero->GetComponent<engine::ui::Image>()) {
            imagen->color = engine::ui::Color{1, 1, 1, 1};
            imagen->sprite = fondoAutoExlusion;
        }
    }
    Mostrar(blockAutoExclusion, true);
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Without the data object the lock still appears, with the earliest date as its end.
    const engine::DateTime fin = datos ? datos->fechaFinalAutoExlu : engine::text::MinDate();
    if (infoAutoExclusion)
        infoAutoExclusion->text = "Te estas tomando un descanso en el juego.\nTu descanso termina el " +
                                  engine::text::FormatDate(fin, "dd-MM-yyyy") + " a las " +
                                  engine::text::FormatDate(fin, "HH:mm") + " hs.";
}

}  // namespace karuvel
