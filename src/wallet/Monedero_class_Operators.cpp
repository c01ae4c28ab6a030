// Loads and withdrawals through the payment operators: the load panel stack (payment buttons, manual
// sends with their transfer reference, the club, agents and paying-point panels), the withdrawal
// panel stack, and the operators' codes for the server.
//
// Each stack has one back button that always holds exactly one action: every step that changes the
// panel in view replaces it with the next way back.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "machine/creditoPremio.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fx/Animator.h"
#include "platform/json/JsonText.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <algorithm>
#include <utility>

namespace karuvel {
namespace {

using Op = Monedero_class::OperacionEmpresa;
using D = Monedero_class::DireccionAnimacionPanel;

constexpr const char* kCompleteCampo = "Complete el campo requerido.";
constexpr const char* kSeguroOperacion = "¿Está seguro que desea realizar esta operación?";

// Load stack indices.
constexpr int kMenuCarga = 0, kClubCarga = 1, kPreguntaTm = 2, kAgentesCarga = 3, kEnvioPersonal = 5, kEnvioClaro = 6,
              kEnvioTigo = 7, kAquiPago = 8, kPagoExpress = 9, kReferencia = 10, kMontoCarga = 11;
// Withdrawal stack indices.
constexpr int kMenuExtraccion = 0, kTelefonoTm = 1, kClubExtraccion = 2, kMontoExtraccion = 3, kAgentesExtraccion = 4;

// The buttons' listeners added here are run-time ones; the scene's own bindings stay.
void Reemplazar(engine::ui::Button* boton, Monedero_class::Accion accion) {
    // Removing before adding is what leaves a button with a single run-time action. The back
    // button's own action often leads here, so its listeners are replaced while one of them is
    // still running.
    if (!boton) return;
    boton->onClick.RemoveAllListeners();
    boton->onClick.AddListener([accion = std::move(accion)] {
        // An empty action makes the click do nothing; calling an empty std::function would throw.
        if (accion) accion();
    });
}

// Unlike Reemplazar, this keeps the listeners already there. Wiring the same button twice would
// run its step twice per click.
void Agregar(engine::ui::Button* boton, Monedero_class::Accion accion) {
    if (boton) boton->onClick.AddListener(std::move(accion));
}

void Mostrar(engine::GameObject* objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

// Finds a component by the panel's index and the child's position, so the order of panels and
// children in the scene is part of the contract. An index out of range, an unset panel, a missing
// child or a missing component gives null, which the helpers here skip.
template <class T>
T* Hijo(const std::vector<engine::Ref<engine::GameObject>>& paneles, int panel, int hijo) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (panel < 0 || static_cast<std::size_t>(panel) >= paneles.size() || !paneles[panel]) return nullptr;
    engine::GameObject* objeto = paneles[panel]->GetChild(hijo);
    return objeto ? objeto->GetComponent<T>() : nullptr;
}

// The result has one slot per panel, left unset where there is no panel, so the stack indices
// above address animators and panels alike.
Monedero_class::Animadores AnimadoresDe(const std::vector<engine::Ref<engine::GameObject>>& paneles) {
    Monedero_class::Animadores animadores(paneles.size());
    for (std::size_t i = 0; i < paneles.size(); ++i)
        if (paneles[i]) animadores[i] = paneles[i]->GetComponent<engine::fx::Animator>();
    return animadores;
}

// An entry of the operators' numbers as text; empty when it is missing, null or not text.
std::string NumeroOperadora(const Config* config, const char* clave) {
    if (!config || !config->telSistema.is_object() || !config->telSistema.contains(clave)) return {};
    return engine::json::ValueAsText(config->telSistema[clave]).value_or("");
}

void Escribir(engine::ui::Text* texto, const std::string& valor) {
    if (texto) texto->text = valor;
}

// An amount field read as a whole number: -1 when it does not read.
std::int64_t Entero(const CampoMonto& campo) { return engine::json::ParseInt64(campo.digitos).value_or(-1); }

// The digits of a reference grouped by thousands for the player, in the culture in force.
std::string Agrupar(const std::string& digitos) {
    const std::string& separador = engine::text::Culture::Current().GroupSeparator();
    std::string out;
    for (std::size_t i = 0; i < digitos.size(); ++i) {
        // A separator goes before a digit when the count of digits from it to the end is a
        // multiple of 3. With a dot as separator, "1234567" becomes "1.234.567" and "0012" becomes
        // "0.012". The i > 0 test keeps "123" from starting with a separator.
        if (i > 0 && (digitos.size() - i) % 3 == 0) out += separador;
        out += digitos[i];
    }
    return out;
}

// Can be null when there is no session object, so callers test the result.
Dont_Destroy_datos* Datos() { return Dont_Destroy_datos::instance.Get(); }

}  // namespace

// --- operators ----------------------------------------------------------------------------------------

const char* Monedero_class::NombreOperadora(OperacionEmpresa operadora) {
    switch (operadora) {
        case Op::Tigo:
            return "Tigo";
        case Op::Personal:
            return "Personal";
        case Op::TigoManual:
            return "TigoManual";
        case Op::ClaroManual:
            return "ClaroManual";
        case Op::PersonalManual:
            return "PersonalManual";
        case Op::AquiPago:
            return "AquiPago";
        case Op::PagoExpress:
            return "PagoExpress";
        case Op::Paypal:
            return "Paypal";
        case Op::None:
            return "None";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can still warn about an enumerator without a case.
    return "None";
}

// The table is filled at the end of ConfiguracionPanelExtraccion; until then every operator gives
// an empty code. None has no entry and gives an empty code afterwards too.
std::string Monedero_class::CodigoOperadora(OperacionEmpresa operadora) const {
    auto it = keyOperadora.find(operadora);
    return it == keyOperadora.end() ? std::string() : it->second;
}

// Reverse search of the same table. The codes are all different, so the order of iteration does
// not affect the answer; an unknown code gives None.
Monedero_class::OperacionEmpresa Monedero_class::OperadoraDeCodigo(const std::string& codigo) const {
    for (const auto& [operadora, texto] : keyOperadora)
        if (texto == codigo) return operadora;
    return Op::None;
}

// Puts a phone into the 595 form without the national leading zero: "0981000", "981000" and
// "5950981000" all become "595981000". Only one zero is dropped, and an empty phone gives just
// "595".
std::string Monedero_class::TelefonoInternacional(const std::string& telefono) {
    if (telefono.rfind("595", 0) != 0) {
        std::string nacional = telefono;
        if (!nacional.empty() && nacional[0] == '0') nacional.erase(0, 1);
        return "595" + nacional;
    }
    // The prefix is already there but is followed by the national zero, so the text is rebuilt
    // from the fifth character on.
    if (telefono.size() > 3 && telefono[3] == '0') return "595" + telefono.substr(4);
    return telefono;
}

// --- the reference field ------------------------------------------------------------------------------
// A transfer reference is an identifier, not an amount: its digits are kept exactly as typed (leading
// zeros, any length) and only shown grouped. The "0" it shows when reset is a placeholder, not a
// reference.

void Monedero_class::PanelNumericoReferencia(int numero) {
    // Keypad codes: 0 to 9 append a digit, -1 deletes the last one, -2 clears them all. Any other
    // code leaves the digits alone and only redraws the field.
    std::string& digitos = inputCargaRefTransaccion.digitos;
    if (numero >= 0 && numero <= 9) digitos += static_cast<char>('0' + numero);
    else if (numero == -1 && !digitos.empty()) digitos.pop_back();
    else if (numero == -2) digitos.clear();
    // The "0" goes to the visible field only. The digits stay empty, which is how
    // EnviarReferenciaDefault can tell that nothing was typed.
    if (inputCargaRefTransaccion.campo)
        inputCargaRefTransaccion.campo->SetText(digitos.empty() ? "0" : Agrupar(digitos));
}

void Monedero_class::ReiniciarReferencia() { PanelNumericoReferencia(-2); }

// --- load flow ----------------------------------------------------------------------------------------

void Monedero_class::AtrasCarga(Accion accion) { Reemplazar(btn_volver_c_b.Get(), std::move(accion)); }

void Monedero_class::AtrasExtraccion(Accion accion) { Reemplazar(btn_volver_e_b.Get(), std::move(accion)); }

// Wraps a step so that it can be stored in a listener. The reference to the wallet is tested when
// the action runs, not when it is made, and the wallet reaches the step as a parameter. Nested
// steps should therefore use that parameter and wrap themselves again instead of capturing this.
Monedero_class::Accion Monedero_class::EnMi(std::function<void(Monedero_class&)> paso) {
    engine::Ref<Monedero_class> self(this);
    return [self, paso = std::move(paso)] {
        if (self) paso(*self.Get());
    };
}

// Returns from the panel at index desde to the load menu. atrasPanelCarga also sets the amount
// back to 0, so going back to the menu discards what was typed. In the index pairs passed to
// CambiarPanelAnimacion, the panel to show comes first and the one being left second.
void Monedero_class::VolverMenuCarga(int desde) {
    if (atrasPanelCarga) atrasPanelCarga();
    CambiarPanelAnimacion(ani_cargar_billetera, D::Izquierda, {kMenuCarga, desde});
    // From the menu, the next way back leaves the load stack for the options panel.
    AtrasCarga(EnMi([](Monedero_class& m) { m.Cargar_billetera("m_principal"); }));
}

void Monedero_class::IngresarMontoCargar() {
    AtrasCarga(EnMi([](Monedero_class& m) { m.VolverMenuCarga(kMontoCarga); }));
    CambiarPanelAnimacion(ani_cargar_billetera, D::Derecha, {kMontoCarga, kMenuCarga});
}

// Wires an operator's button in two stages. Its click opens the amount panel, shared by the
// operators, and only then gives the shared confirm button this operator's action. The operator
// chosen last is therefore the one that gets the amount.
void Monedero_class::DefinirEventoCarga(engine::ui::Button* boton, std::function<void(std::int64_t)> accion) {
    Reemplazar(boton, EnMi([accion](Monedero_class& m) {
                   m.IngresarMontoCargar();
                   Reemplazar(m.btnPanelNumericoCb.Get(), m.EnMi([accion](Monedero_class& w) {
                       // The field is read when the player confirms. An empty or unreadable amount
                       // becomes -1, so the single test for a positive value covers those cases
                       // and zero.
                       const std::int64_t monto = w.inputMontoBille_c_b.Vacio() ? -1 : Entero(w.inputMontoBille_c_b);
                       if (monto > 0) accion(monto);
                       else w.Aviso(kCompleteCampo);
                   }));
               }));
}

// Shows where to send the money from a Tigo line. It is entered from the question panel, so that
// panel is the one that slides out.
void Monedero_class::EnvioTigoManual() {
    AtrasCarga(EnMi([](Monedero_class& m) { m.VolverDeEnvio(kEnvioTigo); }));
    // Uses the amount as the field displays it; the bare digits are the fallback when there is no
    // field.
    const std::string mostrado =
        inputMontoBille_c_b.campo ? inputMontoBille_c_b.campo->text() : inputMontoBille_c_b.digitos;
    Escribir(infoTigoCarga.Get(), "Realiza un ENVÍO (no una carga) de \n<color=black>" + mostrado +
                                      " Gs.</color> desde una linea de Tigo al siguiente número:");
    Escribir(txtTelTigo.Get(), NumeroOperadora(ref_config.Get(), "tigo"));
    CambiarPanelAnimacion(ani_cargar_billetera, D::Derecha, {kEnvioTigo, kPreguntaTm});
}

// Back from a manual send panel, one step at a time: to the panel before it, then on towards the menu.
void Monedero_class::VolverDeEnvio(int desde) {
    // Tigo has one more panel on its way, the wallet question. Successive presses of back go 7 to
    // 2, 2 to 11 and 11 to 0, each one arming the next. Personal and Claro go straight from 5 or 6
    // to 11, then to 0.
    if (desde == kEnvioTigo) {
        CambiarPanelAnimacion(ani_cargar_billetera, D::Izquierda, {kPreguntaTm, kEnvioTigo});
        AtrasCarga(EnMi([](Monedero_class& m) {
            m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Izquierda, {kMontoCarga, kPreguntaTm});
            m.AtrasCarga(m.EnMi([](Monedero_class& w) { w.VolverMenuCarga(kMontoCarga); }));
        }));
        return;
    }
    CambiarPanelAnimacion(ani_cargar_billetera, D::Izquierda, {kMontoCarga, desde});
    AtrasCarga(EnMi([](Monedero_class& m) { m.VolverMenuCarga(kMontoCarga); }));
}

// Opens the reference panel for one manual operator; lastindex is the instructions panel it came
// from. The send button is rewired on each entry, so it carries the operator of this visit.
void Monedero_class::PanelEnviarReferencia(int lastindex, OperacionEmpresa operadora) {
    Reemplazar(btnEnviarRef.Get(), EnMi([operadora](Monedero_class& m) { m.EnviarReferenciaDefault(operadora); }));
    // Back returns to the instructions panel and then hands over to VolverDeEnvio. For Claro the
    // whole way is 10, 6, 11, 0.
    AtrasCarga(EnMi([lastindex](Monedero_class& m) {
        m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Izquierda, {lastindex, kReferencia});
        m.AtrasCarga(m.EnMi([lastindex](Monedero_class& w) { w.VolverDeEnvio(lastindex); }));
    }));
    CambiarPanelAnimacion(ani_cargar_billetera, D::Derecha, {kReferencia, lastindex});
}

void Monedero_class::EnviarReferenciaDefault(OperacionEmpresa operadora) {
    const std::int64_t monto = Entero(inputMontoBille_c_b);
    if (monto < 0) return;
    // The digits are taken ungrouped, so the separators shown to the player never reach the
    // server.
    const std::string referencia = inputCargaRefTransaccion.digitos;
    if (referencia.empty()) {
        Aviso(kCompleteCampo);
        return;
    }
    // Amount and reference are copied into the confirmation: changing the fields while it is open
    // does not change what is sent.
    Confirmar(kSeguroOperacion, "Cancelar", "Aceptar", EnMi([monto, operadora, referencia](Monedero_class& m) {
                  m.MostrarCargando("Enviando...");
                  if (m.servidor) m.servidor->StartCargaBilleRef(monto, operadora, referencia);
              }));
}

// Looks up the load panels' parts and wires their buttons. The lookups have to come first, because
// two of the buttons wired further down are found here and Agregar silently skips a null button.
// It is meant to run once, as a second run would add the listeners made with Agregar again.
void Monedero_class::ConfiguracionPanelCarga() {
    ani_cargar_billetera = AnimadoresDe(paneles_cargar_bille);
    tx_ins_tm_c_b = Hijo<engine::ui::Text>(paneles_cargar_bille, kPreguntaTm, 1);
    validacionTieneBilleTmCarga = Hijo<engine::ui::Button>(paneles_cargar_bille, kPreguntaTm, 2);
    validacionNoTieneBilleTmCarga = Hijo<engine::ui::Button>(paneles_cargar_bille, kPreguntaTm, 3);
    infoPersonalCarga = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioPersonal, 1);
    txtTelPersonal = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioPersonal, 2);
    infoClaroCarga = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioClaro, 1);
    txtTelClaro = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioClaro, 2);
    infoTigoCarga = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioTigo, 1);
    txtTelTigo = Hijo<engine::ui::Text>(paneles_cargar_bille, kEnvioTigo, 2);
    txtTelAquiPago = Hijo<engine::ui::Text>(paneles_cargar_bille, kAquiPago, 2);
    txtTelPagoExpress = Hijo<engine::ui::Text>(paneles_cargar_bille, kPagoExpress, 2);

    // Each of these three buttons ties an instructions panel to its manual operator, so back and
    // send on the reference panel agree on where the player came from.
    Agregar(btnSigTmRef.Get(), EnMi([](Monedero_class& m) { m.PanelEnviarReferencia(kEnvioTigo, Op::TigoManual); }));
    Agregar(btnSigBpRef.Get(),
            EnMi([](Monedero_class& m) { m.PanelEnviarReferencia(kEnvioPersonal, Op::PersonalManual); }));
    Agregar(btnSigClaroRef.Get(),
            EnMi([](Monedero_class& m) { m.PanelEnviarReferencia(kEnvioClaro, Op::ClaroManual); }));

    // Tigo Money: the confirmation reads the amount field again when it is accepted.
    const Accion preguntarTigoMoney = EnMi([](Monedero_class& m) {
        m.Confirmar(kSeguroOperacion, "Cancelar", "Aceptar",
                    m.EnMi([](Monedero_class& w) { w.Cargar_billetera("confirmartransferencia"); }));
    });
    // The amount passed in only proves that the field held a positive number. It is dropped, since
    // "confirmartransferencia" reads the field for itself.
    DefinirEventoCarga(btnTmCarga.Get(), [preguntarTigoMoney](std::int64_t) { preguntarTigoMoney(); });
    // DefinirEventoCarga expects an action that takes the amount, which EnMi does not offer, so
    // the reference to the wallet is held and tested by hand here.
    DefinirEventoCarga(btnBpCarga.Get(), [self = engine::Ref<Monedero_class>(this)](std::int64_t monto) {
        if (!self) return;
        self->Confirmar("¿Está seguro que desea realizar esta transacción?", "Cancelar", "Aceptar",
                        self->EnMi([monto](Monedero_class& m) {
                            m.MostrarCargando("Cargando...");
                            // The amount is the one captured when the player confirmed it, but the
                            // operator's code is looked up on acceptance. The code table must be
                            // filled by then, or an empty code would be sent.
                            m.PagarConBoton(m.CodigoOperadora(Op::PersonalManual), monto);
                        }));
    });
    // Claro asks for no confirmation at this point: it goes from the amount to the instructions
    // panel, and the request is only made later, from the reference panel.
    DefinirEventoCarga(btnClaroCarga.Get(), [self = engine::Ref<Monedero_class>(this)](std::int64_t monto) {
        if (!self) return;
        Monedero_class& m = *self.Get();
        // Replaces the way back that IngresarMontoCargar had set, so back now returns to the
        // amount instead of skipping it.
        m.AtrasCarga(m.EnMi([](Monedero_class& w) { w.VolverDeEnvio(kEnvioClaro); }));
        Escribir(m.infoClaroCarga.Get(), "Realiza un ENVÍO (no una Carga) de \n<color=black>" +
                                             m.SeparadorMiles(std::to_string(monto), Estado::Encendido) +
                                             " Gs.</color> desde una linea de Claro al siguiente número:");
        Escribir(m.txtTelClaro.Get(), NumeroOperadora(m.ref_config.Get(), "claro"));
        m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Derecha, {kEnvioClaro, kMontoCarga});
    });

    // Makes the load panel visible by itself instead of through atrasPanelCarga, so the amount
    // field is left untouched.
    Agregar(btnClubVeraltoCarga.Get(), EnMi([](Monedero_class& m) {
                Mostrar(m.panel_opciones.Get(), false);
                Mostrar(m.panel_cargar.Get(), true);
                m.AtrasCarga(m.EnMi([](Monedero_class& w) { w.VolverMenuCarga(kClubCarga); }));
                m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Derecha, {kClubCarga, kMenuCarga});
            }));
    Agregar(btnListaAgentesCarga.Get(), EnMi([](Monedero_class& m) {
                // Two steps back: from the agents (3) to the club (1), and from there to the menu
                // (0).
                m.AtrasCarga(m.EnMi([](Monedero_class& w) {
                    w.CambiarPanelAnimacion(w.ani_cargar_billetera, D::Izquierda, {kClubCarga, kAgentesCarga});
                    w.AtrasCarga(w.EnMi([](Monedero_class& x) { x.VolverMenuCarga(kClubCarga); }));
                }));
                m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Derecha, {kAgentesCarga, kClubCarga});
            }));
    Agregar(validacionTieneBilleTmCarga.Get(), preguntarTigoMoney);
    Agregar(validacionNoTieneBilleTmCarga.Get(), EnMi([](Monedero_class& m) { m.EnvioTigoManual(); }));
    // This paying point and the next take no amount: they only show a number, and back goes
    // straight to the menu. If the configuration lacks the number, the text is blank.
    Agregar(btnAquiPagoCarga.Get(), EnMi([](Monedero_class& m) {
                m.AtrasCarga(m.EnMi([](Monedero_class& w) { w.VolverMenuCarga(kAquiPago); }));
                Escribir(m.txtTelAquiPago.Get(), NumeroOperadora(m.ref_config.Get(), "aquipago"));
                m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Derecha, {kAquiPago, kMenuCarga});
            }));
    Agregar(btnPagoExpressCarga.Get(), EnMi([](Monedero_class& m) {
                m.AtrasCarga(m.EnMi([](Monedero_class& w) { w.VolverMenuCarga(kPagoExpress); }));
                Escribir(m.txtTelPagoExpress.Get(), NumeroOperadora(m.ref_config.Get(), "pagoexpress"));
                m.CambiarPanelAnimacion(m.ani_cargar_billetera, D::Derecha, {kPagoExpress, kMenuCarga});
            }));

    // The common part of entering the load menu, whether from the options or by going back. It
    // stays empty until this configuration has run, which is why its callers test it. It does not
    // touch the back button; callers set that themselves.
    atrasPanelCarga = EnMi([](Monedero_class& m) {
        Mostrar(m.panel_opciones.Get(), false);
        Mostrar(m.panel_cargar.Get(), true);
        Escribir(m.txtTelConsultasCarga.Get(),
                 "Consultas al <color=brown>" + NumeroOperadora(m.ref_config.Get(), "consulta") + "</color>");
        m.inputMontoBille_c_b.Escribir("0", Estado::Apagado);
    });
}

// A payment through the operator's payment button, with the phone in its international form.
void Monedero_class::PagarConBoton(const std::string& codigo, std::int64_t monto) {
    Dont_Destroy_datos* datos = Datos();
    // Both are needed: the client sends the request, and the session supplies the phone, the
    // e-mail and the client id.
    if (!servidor || !datos) {
        engine::LogWarning("Monedero_class: no game-server client or session for the payment");
        return;
    }
    servidor->StartBotonPago(codigo, monto, TelefonoInternacional(datos->User.telfUsu), datos->User.emailUsu,
                             datos->idCliente);
}

void Monedero_class::Cargar_billetera(const std::string& evento) {
    // Occasional players are turned away before the event is looked at, so none of the load events
    // has an effect for them.
    if (EsJugadorOcasional()) return;
    if (evento == "m_cargar_billetera") {
        Dont_Destroy_datos* datos = Datos();
        if (datos && datos->idJuego > 5) {
            // Dollar games load through the web payment gateway, reached through the club sign-in.
            MostrarCargando("Cargando...");
            if (servidor) servidor->StartLoginClubVeraltoApp("pasarela-pagos");
            return;
        }
        AtrasCarga(EnMi([](Monedero_class& m) { m.Cargar_billetera("m_principal"); }));
        if (atrasPanelCarga) atrasPanelCarga();
        // A single index means no panel slides out: the options panel was just hidden, not
        // animated.
        CambiarPanelAnimacion(ani_cargar_billetera, D::Derecha, {kMenuCarga});
    } else if (evento == "m_principal") {
        Mostrar(panel_opciones.Get(), true);
        Mostrar(panel_cargar.Get(), false);
    } else if (evento == "confirmartransferencia") {
        // Reads the amount again, because the confirmation that leads here carries no value.
        // Anything not positive ends quietly, with no request sent.
        const std::int64_t monto = Entero(inputMontoBille_c_b);
        if (monto <= 0) return;
        MostrarCargando("Redireccionando...");
        // The literal is the same code the table holds for Op::Tigo.
        PagarConBoton("tigo", monto);
    } else if (evento == "cancelar_msg") {
        OcultarMensaje();
    } else {
        LogUnknownEvent(*this, "Cargar_billetera", evento);
    }
}

void Monedero_class::AbrirPasarela() {
    if (!engine::device::WebView::Get().Open(Config::urlPasarela))
        engine::LogWarning("Monedero_class: no payment gateway address to open");
}

// --- withdrawal flow ----------------------------------------------------------------------------------

void Monedero_class::IngresarMontoExtraccion(std::function<void(std::int64_t)> confirmar) {
    // atrasPanelExtraccion sets the menu's own way back and clears both fields, so nothing more
    // has to be armed here.
    AtrasExtraccion(EnMi([](Monedero_class& m) {
        if (m.atrasPanelExtraccion) m.atrasPanelExtraccion();
        m.CambiarPanelAnimacion(m.ani_extraer_billetera, D::Izquierda, {kMenuExtraccion, kMontoExtraccion});
    }));
    // Written on every entry, since returning to the menu sets this field to 0. The player sees
    // the grouped form while the digits keep the plain number; without a credit object the balance
    // shows as 0.
    const double saldo = creditoPremio ? creditoPremio->SaldoBilletera : 0;
    if (input_saldo_bille_e_b.campo)
        input_saldo_bille_e_b.campo->SetText(SeparadorMiles(engine::json::NumberForServer(saldo), Estado::Encendido));
    input_saldo_bille_e_b.digitos = engine::json::NumberForServer(saldo);
    CambiarPanelAnimacion(ani_extraer_billetera, D::Derecha, {kMontoExtraccion, kMenuExtraccion});
    Reemplazar(confirMontoExtraccion.Get(), EnMi([confirmar](Monedero_class& m) {
                   if (m.input_monto_bille_e_b.Vacio()) {
                       m.Aviso(kCompleteCampo);
                       return;
                   }
                   // An amount that does not read gives -1 and gets the same notice as zero or an
                   // empty field.
                   const std::int64_t monto = Entero(m.input_monto_bille_e_b);
                   if (monto <= 0) {
                       m.Aviso(kCompleteCampo);
                       return;
                   }
                   confirmar(monto);
               }));
}

// Runs the operator's request for an accepted amount; the wait shows while it is out.
void Monedero_class::GenerarPeticionExtraccion(std::int64_t monto, OperacionEmpresa operadora,
                                               std::function<void(std::int64_t, OperacionEmpresa)> accion) {
    // The action runs before the message is chosen. None means that no request went out and
    // another panel was opened instead, so the message is hidden; with a real operator the wait
    // stays up.
    accion(monto, operadora);
    if (operadora == Op::None) OcultarMensaje();
    else MostrarCargando("Enviando...");
}

void Monedero_class::PedirExtraccion(std::int64_t monto, OperacionEmpresa operadora) {
    // Capturing this directly is enough because GenerarPeticionExtraccion calls the action before
    // it returns and does not keep it.
    GenerarPeticionExtraccion(monto, operadora, [this](std::int64_t valor, OperacionEmpresa op) {
        if (servidor) servidor->StartExtraccionBillePeticion(valor, op);
    });
}

// Asks whether the player's phone has a Tigo Money wallet, for an amount already checked. Both
// answer buttons are rewired on each visit, so neither keeps the amount of an earlier one.
void Monedero_class::ConfirmarTelefonoTigoMoney(std::int64_t monto) {
    // Back goes from the question (1) to the amount (3), then to the menu (0), where
    // atrasPanelExtraccion arms the exit to the options.
    AtrasExtraccion(EnMi([](Monedero_class& m) {
        m.CambiarPanelAnimacion(m.ani_extraer_billetera, D::Izquierda, {kMontoExtraccion, kTelefonoTm});
        m.AtrasExtraccion(m.EnMi([](Monedero_class& w) {
            w.CambiarPanelAnimacion(w.ani_extraer_billetera, D::Izquierda, {kMenuExtraccion, kMontoExtraccion});
            if (w.atrasPanelExtraccion) w.atrasPanelExtraccion();
        }));
    }));
    Dont_Destroy_datos* datos = Datos();
    Escribir(tx_ins_tm_e_b.Get(), "Mi celular N° <color=black>" + (datos ? datos->User.telfUsu : std::string()) +
                                      "</color> tiene billetera de Tigo Money habilitada para enviar un Giro de "
                                      "<color=black>" +
                                      SeparadorMiles(std::to_string(monto), Estado::Encendido) + " Gs.</color>");
    CambiarPanelAnimacion(ani_extraer_billetera, D::Derecha, {kTelefonoTm, kMontoExtraccion});
    Reemplazar(validacionTieneBilleTmExtrac.Get(), EnMi([monto](Monedero_class& m) {
                   m.Confirmar(kSeguroOperacion, "Cancelar", "Aceptar", m.EnMi([monto](Monedero_class& w) {
                       // The reference to w is only used during this call, as the action runs at
                       // once. This path sends the digits in the amount field through
                       // Extraer_Credito, whereas the other button sends the captured amount as
                       // TigoManual.
                       w.GenerarPeticionExtraccion(monto, Op::Tigo, [&w](std::int64_t, OperacionEmpresa) {
                           w.Extraer_Credito("confirmar_transferencia");
                       });
                   }));
               }));
    Reemplazar(validacionNoTieneBilleTmExtrac.Get(), EnMi([monto](Monedero_class& m) {
                   m.Confirmar(kSeguroOperacion, "Cancelar", "Aceptar",
                               m.EnMi([monto](Monedero_class& w) { w.PedirExtraccion(monto, Op::TigoManual); }));
               }));
}

// Prepares the withdrawal stack and the operator code table, which the load flow uses as well. The
// two answer buttons are only looked up here; ConfirmarTelefonoTigoMoney gives them their actions
// once there is an amount.
void Monedero_class::ConfiguracionPanelExtraccion() {
    ani_extraer_billetera = AnimadoresDe(paneles_extraer_bille);
    tx_ins_tm_e_b = Hijo<engine::ui::Text>(paneles_extraer_bille, kTelefonoTm, 0);
    validacionTieneBilleTmExtrac = Hijo<engine::ui::Button>(paneles_extraer_bille, kTelefonoTm, 1);
    validacionNoTieneBilleTmExtrac = Hijo<engine::ui::Button>(paneles_extraer_bille, kTelefonoTm, 2);

    // Claro, Personal and PayPal confirm the amount and send the request; Tigo Money first asks
    // whether the player's phone has a Tigo Money wallet.
    auto porOperadora = [this](OperacionEmpresa operadora) {
        // The lambda uses this only while the buttons are being wired. The action it returns holds
        // its own tested reference, so the lambda may end with this method.
        return EnMi([operadora](Monedero_class& m) {
            m.IngresarMontoExtraccion(m.EnMiMonto([operadora](Monedero_class& w, std::int64_t monto) {
                if (operadora == Op::Paypal) engine::LogDebug("Paypal");
                w.Confirmar(kSeguroOperacion, "Cancelar", "Aceptar",
                            w.EnMi([monto, operadora](Monedero_class& x) { x.PedirExtraccion(monto, operadora); }));
            }));
        });
    };
    Agregar(btnClaroExtraccion.Get(), porOperadora(Op::ClaroManual));
    Reemplazar(btnBillPersonalExtraccion.Get(), porOperadora(Op::PersonalManual));
    Reemplazar(btnPaypalExtraccion.Get(), porOperadora(Op::Paypal));
    // Tigo Money passes None because no request exists yet: the step only opens the phone
    // question, and GenerarPeticionExtraccion then hides the message instead of showing a wait.
    Reemplazar(btnTmExtraccion.Get(), EnMi([](Monedero_class& m) {
                   m.IngresarMontoExtraccion(m.EnMiMonto([](Monedero_class& w, std::int64_t monto) {
                       w.GenerarPeticionExtraccion(monto, Op::None, [&w](std::int64_t valor, OperacionEmpresa) {
                           w.ConfirmarTelefonoTigoMoney(valor);
                       });
                   }));
               }));
    Reemplazar(
        btnClubVeraltoExtraccion.Get(), EnMi([](Monedero_class& m) {
            m.AtrasExtraccion(m.EnMi([](Monedero_class& w) {
                if (w.atrasPanelExtraccion) w.atrasPanelExtraccion();
                w.CambiarPanelAnimacion(w.ani_extraer_billetera, D::Izquierda, {kMenuExtraccion, kClubExtraccion});
            }));
            m.CambiarPanelAnimacion(m.ani_extraer_billetera, D::Derecha, {kClubExtraccion, kMenuExtraccion});
        }));
    Reemplazar(
        btnListaAgenExtraccion.Get(), EnMi([](Monedero_class& m) {
            // From the agents (4), back first shows the club (2) and arms a second step to the
            // menu (0). That step calls atrasPanelExtraccion, which arms the exit.
            m.AtrasExtraccion(m.EnMi([](Monedero_class& w) {
                w.CambiarPanelAnimacion(w.ani_extraer_billetera, D::Izquierda, {kClubExtraccion, kAgentesExtraccion});
                w.AtrasExtraccion(w.EnMi([](Monedero_class& x) {
                    if (x.atrasPanelExtraccion) x.atrasPanelExtraccion();
                    x.CambiarPanelAnimacion(x.ani_extraer_billetera, D::Izquierda, {kMenuExtraccion, kClubExtraccion});
                }));
            }));
            m.CambiarPanelAnimacion(m.ani_extraer_billetera, D::Derecha, {kAgentesExtraccion, kClubExtraccion});
        }));

    // The common part of entering the withdrawal menu. Unlike its load counterpart it also sets
    // the back button. For an account that is not verified it returns before changing the panels,
    // the back button or the fields.
    atrasPanelExtraccion = EnMi([](Monedero_class& m) {
        if (!m.Cuenta_Verificada()) return;
        Mostrar(m.panel_opciones.Get(), false);
        Mostrar(m.panel_extraer.Get(), true);
        m.AtrasExtraccion(m.EnMi([](Monedero_class& w) { w.Extraer_Credito("m_principal"); }));
        Escribir(m.txtTelConsultasExtraer.Get(), "Consultas al " + NumeroOperadora(m.ref_config.Get(), "consulta"));
        m.input_monto_bille_e_b.Escribir("0", Estado::Apagado);
        m.input_saldo_bille_e_b.Escribir("0", Estado::Apagado);
    });

    // Codes must stay unique, since OperadoraDeCodigo searches them in reverse. Enumerators and
    // codes do not match word for word: PersonalManual is "personal", while Personal is
    // "personal_boton_pago". None is left out on purpose of the lookup, being its answer for an
    // unknown code.
    keyOperadora = {{Op::Tigo, "tigo"},
                    {Op::TigoManual, "tigo_manual"},
                    {Op::PersonalManual, "personal"},
                    {Op::ClaroManual, "claro"},
                    {Op::PagoExpress, "pago_express"},
                    {Op::AquiPago, "aqui_pago"},
                    {Op::Personal, "personal_boton_pago"},
                    {Op::Paypal, "paypal"}};
}

// The counterpart of EnMi for steps that receive an amount: the wallet is captured now and tested
// when the amount arrives.
std::function<void(std::int64_t)> Monedero_class::EnMiMonto(std::function<void(Monedero_class&, std::int64_t)> paso) {
    engine::Ref<Monedero_class> self(this);
    return [self, paso = std::move(paso)](std::int64_t monto) {
        if (self) paso(*self.Get(), monto);
    };
}

void Monedero_class::Extraer_Credito(const std::string& evento) {
    if (EsJugadorOcasional()) return;
    if (evento == "m_extraer_billetera") {
        // Empty until ConfiguracionPanelExtraccion has run; without it there is no menu to enter.
        if (!atrasPanelExtraccion) return;
        // Checked here although atrasPanelExtraccion checks it too: that action just returns, and
        // the menu animation below would still run for an account that is not verified.
        if (!Cuenta_Verificada()) return;
        atrasPanelExtraccion();
        CambiarPanelAnimacion(ani_extraer_billetera, D::Derecha, {kMenuExtraccion});
        const bool dolares = Config::monedaActual == Config::TipoMoneda::Dolares;
        // In dollars, four of the operator buttons are hidden and PayPal is offered. PayPal's
        // visibility is set for either currency, so it is hidden again in guaraníes.
        if (dolares) {
            for (auto* boton : {btnTmExtraccion.Get(), btnClaroExtraccion.Get(), btnBillPersonalExtraccion.Get(),
                                btnClubVeraltoExtraccion.Get()})
                if (boton) Mostrar(boton->gameObject(), false);
        }
        if (btnPaypalExtraccion) Mostrar(btnPaypalExtraccion->gameObject(), dolares);
    } else if (evento == "m_principal") {
        Mostrar(panel_opciones.Get(), true);
        Mostrar(panel_extraer.Get(), false);
        ReiniciarReferencia();
    } else if (evento == "aceptar_monto") {
        // The amount is checked before asking, because "confirmar_transferencia" does no check of
        // its own.
        if (Entero(input_monto_bille_e_b) <= 0) return;
        Confirmar(kSeguroOperacion, "Cancelar", "Aceptar",
                  EnMi([](Monedero_class& m) { m.Extraer_Credito("confirmar_transferencia"); }));
    } else if (evento == "cancelar_msg") {
        OcultarMensaje();
    } else if (evento == "confirmar_transferencia") {
        MostrarCargando("Transfiriendo...");
        // Sends the field's digits as text, not a parsed number. Both paths here that lead to this
        // event have already required a positive amount.
        if (servidor) servidor->Start_Extraer_Billetera(input_monto_bille_e_b.digitos);
    } else {
        LogUnknownEvent(*this, "Extraer_Credito", evento);
    }
}

}  // namespace karuvel
