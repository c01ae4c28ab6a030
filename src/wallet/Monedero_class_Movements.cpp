// The movements of a month and the currency exchange, both reached from the wallet's options. The
// requests and their replies are the game-server client's; here are the panels, the month names and
// what the exchange panel computes as the player types.
//
// Naming a month switches what the player reads to the "es-ES" culture; amounts typed and sent stay
// culture-invariant (the amount field is read as plain digits).

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/text/Culture.h"
#include "platform/text/DateFormat.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <algorithm>
#include <cmath>

namespace karuvel {
namespace {

// These values serve both as dropdown option indices and as the currency argument of
// SeparadorMiles. They must stay 0 and 1, because the code gets the opposite currency as 1 - da.
constexpr int kGuaranies = 0;
constexpr int kDolares = 1;
constexpr const char* kMontoInvalido = "Ingresar un monto válido";

void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

// The currency the player hands over. A missing dropdown, or any value other than 1, counts as
// guaraníes, so 1 - result is again 0 or 1.
int MonedaEntregada(const engine::Ref<engine::ui::Dropdown>& dpd) {
    return dpd && dpd->value() == kDolares ? kDolares : kGuaranies;
}

std::string Formato(double valor, int moneda) {
    return Monedero_class::SeparadorMiles(engine::json::NumberForServer(valor), Estado::Encendido, moneda);
}

}  // namespace

// --- movements ---------------------------------------------------------------------------------------

std::string Monedero_class::ObtenerNombreMesNumero(int numeroMes) {
    // The culture is switched before the range check, so even a number outside 1 to 12 leaves
    // Spanish in force for later formatting.
    const engine::text::Culture& espanol = engine::text::Culture::SpanishSpain();
    engine::text::Culture::SetCurrent(espanol);
    if (numeroMes < 1 || numeroMes > 12) return "Desconocido";
    return engine::text::ToUpper(espanol.MonthName(numeroMes));
}

void Monedero_class::Panel_Movimientos(const std::string& cerrar_abrir) {
    if (cerrar_abrir == "abrir") {
        std::string mes;
        // The list of dates runs parallel to the dropdown's options: the chosen index picks the
        // date sent to the server. std::clamp needs a non-empty list, since its upper bound would
        // otherwise be -1.
        if (!listaFiltroMovimiento.empty()) {
            const int elegido = filtroMesMovimientos ? filtroMesMovimientos->value() : 0;
            // Keeps a stale dropdown index inside the list: with 3 months, a value of 5 reads
            // entry 2 and a value of -1 reads entry 0.
            mes = listaFiltroMovimiento[static_cast<std::size_t>(
                std::clamp(elegido, 0, static_cast<int>(listaFiltroMovimiento.size()) - 1))];
        } else {
            // With no months yet, today becomes the single entry, kept as a full date for the
            // request and shown as month name and year. Both containers get one item, so their
            // indices still match, and the next opening takes the branch above.
            const engine::DateTime hoy = engine::LocalTime::Now();
            mes = engine::text::FormatDate(hoy, "yyyy-MM-dd");
            listaFiltroMovimiento.push_back(mes);
            if (filtroMesMovimientos) {
                filtroMesMovimientos->ClearOptions();
                filtroMesMovimientos->AddOptions(std::vector<std::string>{ObtenerNombreMesNumero(hoy.month) + " " +
                                                                          engine::text::FormatDate(hoy, "yyyy")});
            }
        }
        if (servidor) servidor->StartPost_Movimientos(mes);
        else engine::LogWarning("Monedero_class: no game-server client for the movements");
        Mostrar(panel_movimiento, true);
        Mostrar(panelConfiguracion, false);
        Mostrar(panel_opciones, false);
        MostrarCargando("Cargando...");
    } else if (cerrar_abrir == "cerrar") {
        Mostrar(panel_movimiento, false);
        Mostrar(panel_opciones, true);
    } else {
        LogUnknownEvent(*this, "Panel_Movimientos", cerrar_abrir);
    }
}

// --- exchange ----------------------------------------------------------------------------------------

void Monedero_class::PanelCambio(const std::string& evento) {
    if (evento == "abrir") {
        Mostrar(panelCambio, true);
        Mostrar(panel_opciones, false);
        MostrarCargando("Cargando...");
        if (txtSaldoCambiar) txtSaldoCambiar->text = '0';  // chars: g++ 12's -Wrestrict misfires on "0"
        // Any current currency other than guaraníes starts the exchange from dollars.
        const int da = Config::monedaActual != Config::TipoMoneda::Guaranies ? kDolares : kGuaranies;
        // Both dropdowns are set without notifying, so opening the panel does not run their change
        // handlers before the rates have been requested.
        if (dpdElegirMonedaCambio) dpdElegirMonedaCambio->SetValueWithoutNotify(da);
        if (dpdCambioMoneda) dpdCambioMoneda->SetValueWithoutNotify(1 - da);
        if (servidor) servidor->StartObtenerCotizacion();
        else engine::LogWarning("Monedero_class: no game-server client for the exchange rate");
    } else if (evento == "cerrar") {
        Mostrar(panelCambio, false);
        Mostrar(panel_opciones, true);
    } else if (evento == "cambiar") {
        const std::string texto = inputElegirMonedaCambio ? inputElegirMonedaCambio->text() : std::string();
        const double monto = engine::json::ParseDouble(texto).value_or(0);
        // Text that does not parse has become 0 and is refused here. Written as a negated
        // comparison, the test also refuses NaN, which monto <= 0 would let through.
        if (!(monto > 0)) {
            Aviso(kMontoInvalido);
            return;
        }
        MostrarCargando("Cargando...");
        if (servidor) servidor->StartCambiarMoneda(monto, MonedaEntregada(dpdElegirMonedaCambio));
        else engine::LogWarning("Monedero_class: no game-server client for the exchange");
    } else {
        LogUnknownEvent(*this, "PanelCambio", evento);
    }
}

// Two sources meet here: valor only feeds the formatted echo of what was typed, while the
// calculation reads the input field itself.
void Monedero_class::IngresarNumeroElegido(const std::string& valor) {
    const int da = MonedaEntregada(dpdElegirMonedaCambio);
    const int recibe = 1 - da;
    if (txtIngresarMontoCambio)
        txtIngresarMontoCambio->text = SeparadorMiles(valor.empty() ? "0" : valor, Estado::Encendido, da);
    const std::string texto = inputElegirMonedaCambio ? inputElegirMonedaCambio->text() : std::string();
    std::int64_t monto = 0;
    // An empty field is not an error: the amount stays 0 and the result is computed from it.
    if (!texto.empty()) {
        auto entero = engine::json::ParseInt64(texto);
        if (!entero) {
            if (inputValorARecibirCambio) inputValorARecibirCambio->text = '0';
            Aviso(kMontoInvalido);
            return;
        }
        monto = *entero;
    }
    // Without session data both rates are 0, so giving guaraníes ends at the check below and
    // giving dollars yields 0.
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const double compra = datos ? datos->cotizacionCompraActual : 0;
    const double venta = datos ? datos->cotizacionVentaActual : 0;
    if (da == kGuaranies && venta == 0) {
        // No sell rate: nothing can be computed in dollars.
        if (inputValorARecibirCambio) inputValorARecibirCambio->text = '0';
        Aviso("Cotización no disponible");
        return;
    }
    // Both rates are guaraníes per dollar, so dollars are multiplied by the buy rate and guaraníes
    // divided by the sell rate. With a buy rate of 7300, 10 dollars give 73000; with a sell rate
    // of 7400, 100000 guaraníes give 13.5135..., rounded below to 13.51.
    const double recibido = da == kDolares ? static_cast<double>(monto) * compra : static_cast<double>(monto) / venta;
    const double redondeado = std::nearbyint(recibido * 100) / 100;  // halves to the even neighbour
    if (inputValorARecibirCambio) inputValorARecibirCambio->text = Formato(redondeado, recibe);
}

// Refreshes the panel for the currency now being given. The argument is ignored because the
// dropdown is read again, and both displayed amounts go back to 0 since they belonged to the
// previous direction.
void Monedero_class::OnChangeDpdCambioMoneda(int /*value*/) {
    if (txtIngresarMontoCambio) txtIngresarMontoCambio->text = '0';
    if (inputValorARecibirCambio) inputValorARecibirCambio->text = '0';
    const int da = MonedaEntregada(dpdElegirMonedaCambio);
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Same choice of rate as in IngresarNumeroElegido: buy when dollars are given, sell when
    // guaraníes are. The two must agree, or the rate shown would not be the one used.
    const double cotizacion =
        datos ? (da == kDolares ? datos->cotizacionCompraActual : datos->cotizacionVentaActual) : 0;
    // Formatted as guaraníes in both directions, because either rate is a price in guaraníes.
    if (txtCotizacion) txtCotizacion->text = Formato(cotizacion, kGuaranies) + " Gs";
    engine::LogDebug("Monedero_class: exchange rate {}", cotizacion);
    // The balance belongs to the currency being given, so it is also formatted in that currency.
    const double saldo =
        datos ? (da == kDolares ? datos->saldoCuentaCambioActualUSD : datos->saldoCuentaCambioActualGS) : 0;
    if (txtSaldoCambiar) txtSaldoCambiar->text = Formato(saldo, da);
    // Keeps the receiving dropdown on the opposite currency, without notifying so that its own
    // change handler does not run.
    if (dpdCambioMoneda) dpdCambioMoneda->SetValueWithoutNotify(1 - da);
}

}  // namespace karuvel
