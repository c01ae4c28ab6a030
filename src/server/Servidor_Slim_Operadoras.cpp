// Money between the wallet and the payment operators: a load through an operator's payment button
// (its reply opens the operator's payment page in the in-app web view), a load the player sent to an
// operator's number and reports by its reference, and withdrawals to Tigo Money and the other
// operators. The wallet flows have already put up their wait; every reply and failure reaches the
// player through the wallet's message popup.
//
// Payment addresses may carry a signed-in session: they reach the log only as scheme and host.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "core/ISO3166.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;

// Shown when a load by reference or an ExtraccionBillePeticion withdrawal is accepted: the server
// has taken the request, and the money is still to be credited.
constexpr const char* kSolicitadaConExito = "Transferencia solicitada con exito. En breve será acreditado";
constexpr const char* kRedireccion = "Espere un momento.\nSe le redireccionará a la página";

using popups::CerrarMonedero;
using popups::EnMonedero;
using popups::SoloAceptar;

// The update prompt of these requests reads "Actualizar" where the shared one reads "Descargar".
constexpr const char* kActualizar = "Actualizar";

// Run from the popup buttons that follow an accepted request, not when the reply arrives, so the
// wallet's figures are asked for again once the player has acknowledged the message.
void Refrescar(Monedero_class& m) { m.Panel_actualizar_val_credi("actualizar_valores", ""); }

}  // namespace

// Replaces {0}, {1} and {2} in one pass: "a={0}&b={2}" with x, y, z gives "a=x&b=z". Inserted text
// is not scanned again, so a value that itself contains "{1}" stays as it is. Anything else in
// braces, such as "{3}" or "{10}", is copied literally.
std::string Servidor_Slim::LlenarPlantilla(const std::string& plantilla, const std::array<std::string, 3>& valores) {
    std::string out;
    out.reserve(plantilla.size());
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        // The bound i + 2 < size keeps the look-ahead inside the text; a template ending in "{1"
        // has no closing brace and is copied character by character.
        if (plantilla[i] == '{' && i + 2 < plantilla.size() && plantilla[i + 2] == '}' && plantilla[i + 1] >= '0' &&
            plantilla[i + 1] <= '2') {
            out += valores[plantilla[i + 1] - '0'];
            // Together with the loop's own ++i this steps over the three characters of the
            // placeholder.
            i += 2;
        } else {
            out += plantilla[i];
        }
    }
    return out;
}

// Brings a stored phone number to the national form with a leading 0. With code 595,
// "595981000000" and "+595981000000" both become "0981000000", and a number already starting with
// 0 is unchanged. An empty number becomes "0", so the result is never empty.
std::string Servidor_Slim::TelefonoNacional(const std::string& telefono) {
    std::string codigo = "595";
    // The country table decides the code; 595 stands only when the table has no entry for PY or
    // the entry lists no dial code.
    if (auto paraguay = ISO3166::FromAlpha2("PY"); paraguay && !paraguay->DialCodes.empty())
        codigo = paraguay->DialCodes[0];
    std::string t = telefono;
    auto quitarCodigo = [&] {
        if (t.rfind(codigo, 0) == 0) t.erase(0, codigo.size());
    };
    // The code is tried before and after dropping a "+", because with the sign in front the first
    // try cannot match.
    quitarCodigo();
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
        quitarCodigo();
    }
    if (t.empty() || t[0] != '0') t.insert(0, "0");
    return t;
}

// --- payment button --------------------------------------------------------------------------------

void Servidor_Slim::StartBotonPago(const std::string& operadora, std::int64_t monto, const std::string& telCliente,
                                   const std::string& email, std::int32_t idCliente) {
    StartRoutine(CargaBotonPago(operadora, monto, telCliente, email, idCliente));
}

// The texts are taken by value because the coroutine keeps running after StartBotonPago has
// returned; references to the caller's strings could dangle by then.
engine::Routine Servidor_Slim::CargaBotonPago(std::string operadora, std::int64_t monto, std::string telCliente,
                                              std::string email, std::int32_t idCliente) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("", "Aceptar", Accion(), CerrarMonedero(self), false);

    engine::net::HttpForm form;
    form.AddField("operadora", operadora);
    form.AddField("monto", monto);
    form.AddField("telCliente", telCliente);
    form.AddField("email", email);
    form.AddField("idCliente", static_cast<std::int64_t>(idCliente));
    form.AddField("sucursal", static_cast<std::int64_t>(config ? config->idSucursal : 0));

    auto peticion = CrearPeticion("cargaBotonPago", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    // AplicarBotonPago rewrites the popup before it is shown. If it throws, the Mostrar below is
    // skipped, and the redirect message does not appear for a page that was not opened.
    peticion->isSuccessful = [self, operadora, telCliente, popup, mostrar](const Json& data) {
        if (!self) return;
        self->AplicarBotonPago(data, operadora, telCliente, *popup);
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar, {}, kActualizar);
    co_await peticion->InitPost();
}

// Turns the reply into an address and opens it. Everything that can be rejected is read and
// checked first; the popup, the web view and the amount field are touched only after the last
// check.
void Servidor_Slim::AplicarBotonPago(const Json& data, const std::string& operadora, const std::string& telCliente,
                                     PopupPeticion& popup) {
    if (!monedero) throw std::runtime_error("no wallet");
    // The code sent in the form is mapped back to the operator, since it also serves as the key of
    // the operator's entry in the reply: data["operadora"][code]. Only two operators have a
    // payment page here.
    const OperacionEmpresa cual = monedero->OperadoraDeCodigo(operadora);
    if (cual != OperacionEmpresa::Tigo && cual != OperacionEmpresa::PersonalManual)
        throw std::runtime_error(fmt::format("no payment page for the operator code \"{}\"", operadora));
    const Json& entrada = engine::json::RequiredMember(engine::json::RequiredMember(data, "operadora"), operadora);
    std::string url;
    // Tigo's reply carries the finished address. For PersonalManual it is built from the
    // configured template: {0} the transaction id, {1} the client's phone, {2} the amount, each in
    // Base64.
    if (cual == OperacionEmpresa::Tigo) {
        url = engine::json::RequiredText(entrada, "url");
        if (url.empty()) {
            engine::LogError("Url no disponible");
            throw std::runtime_error("the payment reply has no address");
        }
    } else {
        // Without a Config the template, and so the address, is empty and goes on to the address
        // check below.
        const std::string plantilla = config ? config->urlCargaPersonal : std::string();
        // The amount is the one in the reply, not the one the player asked for.
        url = LlenarPlantilla(plantilla, {Encrypt::Base64Encode(engine::json::RequiredText(entrada, "idTrans")),
                                          Encrypt::Base64Encode(telCliente),
                                          Encrypt::Base64Encode(engine::json::RequiredText(entrada, "monto"))});
    }
    // Checked before anything changes, so the fault's popup keeps the request's own "Aceptar".
    if (!engine::device::IsWebAddress(url))
        throw std::runtime_error("the payment address is not an http or https address: " +
                                 engine::device::AddressForLog(url));
    engine::Ref<Servidor_Slim> self(this);
    SoloAceptar(popup, kRedireccion, "Atras", EnMonedero(self, [](Monedero_class& m) {
                    m.Cargar_billetera("m_principal");
                    Refrescar(m);
                }));
    engine::device::WebView::Get().Open(url);
    // The amount field is reset only for Tigo, and only once the page has been opened, so a
    // rejected reply leaves what the player typed.
    if (cual == OperacionEmpresa::Tigo) monedero->inputMontoBille_c_b.Escribir("0", Estado::Apagado);
}

// --- load by reference -----------------------------------------------------------------------------

void Servidor_Slim::StartCargaBilleRef(std::int64_t monto, OperacionEmpresa operadora, const std::string& referencia) {
    StartRoutine(CargaBilleRef(monto, operadora, referencia));
}

engine::Routine Servidor_Slim::CargaBilleRef(std::int64_t monto, OperacionEmpresa operadora, std::string referencia) {
    engine::Ref<Servidor_Slim> self(this);
    // "Reintentar" presses the wallet's own send button instead of repeating this form, so the
    // retry is a new request made from what the wallet holds at that moment.
    auto popup = popups::Nuevo("Cancelar", "Reintentar", CerrarMonedero(self), EnMonedero(self, [](Monedero_class& m) {
                                   if (m.btnEnviarRef) m.btnEnviarRef->Press();
                               }));

    // A missing session store does not stop the request: the id goes out as 0 and the texts empty,
    // and the server's answer decides.
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("id_usu", static_cast<std::int64_t>(datos ? datos->idCliente : 0));
    form.AddField("ruc_cliente", datos ? datos->User.ciUsu : std::string());
    form.AddField("reftransaccion", referencia);
    form.AddField("empresa", monedero ? monedero->CodigoOperadora(operadora) : std::string());
    form.AddField("telClient", datos ? datos->User.telfUsu : std::string());
    form.AddField("sucursal", static_cast<std::int64_t>(config ? config->idSucursal : 0));
    form.AddField("monto", monto);

    auto peticion = CrearPeticion("peticionTransferenciaCarga", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    // The reply's content is not read; reaching this handler is enough. If the wallet has gone
    // meanwhile, nothing is reset or shown.
    peticion->isSuccessful = [self, popup, mostrar](const Json&) {
        if (!self || !self->monedero) return;
        self->monedero->ReiniciarReferencia();
        SoloAceptar(*popup, kSolicitadaConExito, "", EnMonedero(self, [](Monedero_class& m) {
            m.Cargar_billetera("m_principal");
            Refrescar(m);
        }));
        popup->Mostrar(mostrar);
    };
    // The failure handlers are set before InitPost sends the request, and share the popup with the
    // success handler; on failure it still has the buttons given at its creation.
    AsignarFallos(*peticion, popup, mostrar, {}, kActualizar);
    co_await peticion->InitPost();
}

// --- withdrawals -----------------------------------------------------------------------------------

void Servidor_Slim::Start_Extraer_Billetera(const std::string& monto) { StartRoutine(ExtraccionTm(monto)); }

// The amount stays text from the wallet to the form, with no parsing or range check here;
// ExtraccionBillePeticion takes a number instead.
engine::Routine Servidor_Slim::ExtraccionTm(std::string monto) {
    engine::Ref<Servidor_Slim> self(this);
    // Both buttons hand the wallet one of its own commands: "Atras" cancels the message,
    // "Reintentar" repeats the confirmation step, which belongs to the wallet and not to this
    // routine.
    auto popup = popups::Nuevo(
        "Atras", "Reintentar", EnMonedero(self, [](Monedero_class& m) { m.Extraer_Credito("cancelar_msg"); }),
        EnMonedero(self, [](Monedero_class& m) { m.Extraer_Credito("confirmar_transferencia"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("monto", monto);
    // With no session store the empty phone goes out as "0", as TelefonoNacional makes it.
    form.AddField("clientTelefono", TelefonoNacional(datos ? datos->User.telfUsu : std::string()));
    form.AddField("idUsu", static_cast<std::int64_t>(datos ? datos->idCliente : 0));
    form.AddField("empresa", monedero ? monedero->CodigoOperadora(OperacionEmpresa::Tigo) : std::string("tigo"));

    auto peticion = CrearPeticion("pagarTigo", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar](const Json&) {
        if (!self) return;
        popup->msg = "Transacción en proceso. \nAguarde confirmación.";
        popup->t_btn = {"Volver al Menu", "Aceptar"};
        // Actions pair with the captions above by position: the first refreshes the figures and
        // returns to the main panel, the second also hides the message and closes the wallet.
        // Captions and actions must be replaced together, or a caption would keep the failure
        // popup's action.
        popup->btn_event = {EnMonedero(self,
                                       [](Monedero_class& m) {
                                           Refrescar(m);
                                           m.Extraer_Credito("m_principal");
                                       }),
                            EnMonedero(self, [](Monedero_class& m) {
                                m.OcultarMensaje();
                                m.Extraer_Credito("m_principal");
                                m.Panel_monedero("cerrar");
                            })};
        popup->show_button = {true, true};
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar, {}, kActualizar);
    co_await peticion->InitPost();
}

void Servidor_Slim::StartExtraccionBillePeticion(std::int64_t monto, OperacionEmpresa operadora) {
    StartRoutine(ExtraccionBillePeticion(monto, operadora));
}

engine::Routine Servidor_Slim::ExtraccionBillePeticion(std::int64_t monto, OperacionEmpresa operadora) {
    engine::Ref<Servidor_Slim> self(this);
    // The player retries from the amount panel: both buttons only close the popup.
    auto popup = popups::Nuevo("Cancelar", "Reintentar", CerrarMonedero(self), CerrarMonedero(self));

    // Read once, so the logged code and the one in the form are the same; it is empty when there
    // is no wallet.
    const std::string codigo = monedero ? monedero->CodigoOperadora(operadora) : std::string();
    engine::LogDebug("operadora: {}", Monedero_class::NombreOperadora(operadora));
    engine::LogDebug("monedero.keyOperadora[operadora]: {}", codigo);
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idUsu", static_cast<std::int64_t>(datos ? datos->idCliente : 0));
    form.AddField("empresa", codigo);
    form.AddField("clientTelefono", datos ? datos->User.telfUsu : std::string());
    form.AddField("monto", monto);

    // The same endpoint as ExtraccionTm; the "empresa" field carries the operator.
    auto peticion = CrearPeticion("pagarTigo", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar](const Json&) {
        if (!self) return;
        // The popup's failure buttons give way to a single one, which returns to the main
        // withdrawal panel and then refreshes the figures.
        SoloAceptar(*popup, kSolicitadaConExito, "", EnMonedero(self, [](Monedero_class& m) {
            m.Extraer_Credito("m_principal");
            Refrescar(m);
        }));
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar, {}, kActualizar);
    co_await peticion->InitPost();
}

}  // namespace karuvel
