// Amounts: the fields that hold them, the keypad core every keypad of the wallet goes through, the
// four keypads with their limits, and the thousands formatting of amount texts.
//
// A field keeps its amount as digits (culture-invariant) and only shows it formatted, so neither the
// culture the movements screen sets nor the server's wallet format can change a typed amount.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/creditoPremio.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/InputField.h"
#include "wallet/Monedero_class.h"

#include <cmath>
#include <optional>

namespace karuvel {
namespace {

// Most digits a typed amount keeps: every longer number would lose digits on its way to a number.
constexpr std::size_t kMaxDigitos = 18;
constexpr double kLimiteCreditosTransferencia = 90000;
constexpr double kLimiteCarga = 99999999;

std::string SinComas(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != ',') out.push_back(c);
    return out;
}

// The amount formatted as the player reads it. Whole amounts are formatted as integers so that long
// ones keep every digit.
std::string Formatear(const std::string& value, const std::string& formato) {
    if (auto entero = engine::json::ParseInt64(value))
        return engine::text::FormatNumber(static_cast<long long>(*entero), formato);
    if (auto real = engine::json::ParseDouble(value)) return engine::text::FormatNumber(*real, formato);
    engine::LogWarning("Monedero_class: \"{}\" is not an amount", value);
    return value;
}

std::string Encendido(const std::string& value, const std::string& formato) {
    if (value.size() == 1) return Formatear(value, "");
    return Formatear(value, formato);
}

// Round half to even, as the machine's credit rounding does.
double RedondeoPar(double v) { return std::nearbyint(v); }

}  // namespace

double CampoMonto::Valor() const {
    if (digitos.empty()) return 0;
    return engine::json::ParseDouble(digitos).value_or(0);
}

void CampoMonto::Escribir(std::string numero, Estado forma) {
    digitos = std::move(numero);
    if (!campo) return;
    const std::string mostrado =
        forma == Estado::Encendido ? Encendido(digitos, Config::formatoMonedaBilletera) : digitos;
    campo->SetText(mostrado);
}

void CampoMonto::Vaciar() {
    digitos.clear();
    if (campo) campo->SetText("");
}

std::string Monedero_class::SeparadorMiles(const std::string& value, Estado estado) const {
    if (estado == Estado::Apagado) return SinComas(value);
    if (estado == Estado::Encendido) return Encendido(value, Config::formatoMonedaBilletera);
    return {};
}

std::string Monedero_class::SeparadorMiles(const std::string& value, Estado estado, int tipoMoneda) {
    if (estado == Estado::Apagado) return SinComas(value);
    if (estado != Estado::Encendido) return {};
    return Encendido(value, tipoMoneda == static_cast<int>(Config::TipoMoneda::Dolares) ? "N2" : "0,0");
}

double Monedero_class::PanelNumerico(float number, CampoMonto& inputNumber, Estado separadorMiles) {
    std::string digitos = SinComas(inputNumber.digitos);
    if (number >= 0) {
        if (digitos.size() < kMaxDigitos) digitos += std::to_string(static_cast<int>(number));
        // Leading zeros go ("0" then "5" is 5).
        const auto valor = engine::json::ParseInt64(digitos).value_or(0);
        inputNumber.Escribir(std::to_string(valor), separadorMiles);
        return static_cast<double>(valor);
    }
    if (number == -1) {
        if (inputNumber.Vacio()) return 0;
        digitos.pop_back();
        if (digitos.empty()) digitos = '0';  // a char: g++ 12's -Wrestrict misfires on "0"
        inputNumber.Escribir(digitos, separadorMiles);
        return static_cast<double>(engine::json::ParseInt64(digitos).value_or(0));
    }
    if (number == -2) {
        inputNumber.Escribir("0", Estado::Apagado);
        return 0;
    }
    // Any other key rewrites the digits as they are.
    if (digitos.empty()) return 0;
    const double valor = engine::json::ParseDouble(digitos).value_or(0);
    inputNumber.Escribir(digitos, separadorMiles);
    return valor;
}

void Monedero_class::Panel_Numerico(const std::string& numero) {
    const auto tecla = engine::json::ParseDouble(numero);
    if (!tecla) {
        engine::LogWarning("Monedero_class: no keypad key \"{}\"", numero);
        return;
    }
    const std::string antes = input_monto_transferir_cre.digitos;
    double creditos = PanelNumerico(static_cast<float>(*tecla), input_monto_transferir_cre, Estado::Apagado);
    if (creditos > kLimiteCreditosTransferencia) {
        const std::string anterior = antes.empty() ? "0" : antes;
        input_monto_transferir_cre.Escribir(anterior, Estado::Apagado);
        creditos = input_monto_transferir_cre.Valor();
    }
    input_monto_transferir_gs.Escribir(engine::json::NumberForServer(creditos * MonedaMaquina()), Estado::Encendido);
}

void Monedero_class::Panel_Numerico_e_b(const std::string& numero) {
    const auto tecla = engine::json::ParseDouble(numero);
    if (!tecla) {
        engine::LogWarning("Monedero_class: no keypad key \"{}\"", numero);
        return;
    }
    const double monto = PanelNumerico(static_cast<float>(*tecla), input_monto_bille_e_b, Estado::Apagado);
    const double saldo = creditoPremio ? creditoPremio->SaldoBilletera : 0;
    const double resto = std::round(saldo * 100) / 100 - monto;
    engine::LogDebug("Monedero_class: withdrawal key {} balance {} amount {} left {}", numero, saldo, monto, resto);
    if (resto < 0) {
        // The whole balance, in whole money: never more than there is (11.5 offers 11, 150.5 offers 150).
        double entero = RedondeoPar(saldo);
        if (entero > saldo) entero = std::floor(saldo);
        input_monto_bille_e_b.Escribir(engine::json::NumberForServer(entero), Estado::Apagado);
        input_saldo_bille_e_b.Escribir("0", Estado::Apagado);
    } else {
        input_saldo_bille_e_b.Escribir(engine::json::NumberForServer(resto), Estado::Apagado);
        if (input_saldo_bille_e_b.campo) input_saldo_bille_e_b.campo->SetText(engine::text::FormatNumber(resto, ""));
    }
}

void Monedero_class::Panel_Numerico_c_b(int numero) {
    const double monto = PanelNumerico(static_cast<float>(numero), inputMontoBille_c_b, Estado::Encendido);
    if (monto >= kLimiteCarga) inputMontoBille_c_b.Escribir("99999999", Estado::Encendido);
}

}  // namespace karuvel
