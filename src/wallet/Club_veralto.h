#pragma once
// The loyalty club of the machine scene: the club coin on the machine screen and its button, the club
// panel with the player's level, points and points table, the club's web sign-in for its main page and
// its promotions page, and the number format of the points. The club status reply fills it.

#include "core/Estado.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Sprite.h"
#include "wallet/Decimal.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class EventTrigger;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Monedero_class;
class Servidor_Slim;
class Table_Group;

class Club_veralto : public engine::Component {
public:
    using Json = engine::json::Json;

    // --- set in the scene (the client and the wallet are taken from the same object when unset) ------
    engine::Ref<Servidor_Slim> ref_servidor_slim;
    engine::Ref<Table_Group> ref_table_group;   // the points table
    engine::Ref<Monedero_class> ref_monedero;   // its popup and its web-site operation
    engine::Ref<engine::GameObject> row_punto;  // handed to the points table, which does not use it
    engine::Ref<engine::GameObject> panel_club_veralto;
    // The club coin on the machine screen: hidden on the scene's first frame, shown by every balance
    // and by the club status.
    engine::Ref<engine::GameObject> moneda_club_veralto;
    engine::Ref<engine::ui::Image> Moneda_c_c;  // the coin's image, taken from moneda_club_veralto
    // The coin's control: the first scene-bound listener of its press entry, 0 off, 2 on. Taken from
    // moneda_club_veralto unless the scene gives the cabinet's club button.
    engine::Ref<engine::ui::EventTrigger> btn_club;

    // --- state ----------------------------------------------------------------------------------------
    Decimal puntosClubVeralto;
    std::int32_t nivelFidelidad{0};
    static inline const std::array<std::string, 4> rangoFidelidad{"Bronce", "Plata", "Oro", "Platino"};
    std::array<engine::ui::Sprite, 4> monedas;  // the level coins, in the order of the levels
    engine::Ref<engine::ui::Text> nivel_fidelidad_text;
    engine::Ref<engine::ui::Image> nivel_fidelidad_img;
    engine::Ref<engine::ui::Text> text_puntos;
    int estadoBoton{-1};  // the last state the coin's button was switched to

    // --- operations -------------------------------------------------------------------------------------
    void Evento_btn_club_c(int state);
    // "abrir" opens the operator's web site; "cerrar" shows the coin again and hides the panel.
    void Panel_Club_Veralto(const std::string& evento);
    // The coin's press: the panel comes up in place of the coin and, for a registered player, the club
    // status is asked so that it shows the points as they stand. The occasional player has no club.
    void AbrirPanelClub();
    // "FIDELIDAD " and the level's name in capitals, with the level's coin. Throws std::out_of_range,
    // changing nothing, for a level outside 0 to 3.
    void Nivel_Fidelidad(std::int32_t nivel);
    // The club status reply's data: the points table, rebuilt from nothing.
    void GenerarTablaPuntos(const Json& data);
    // The club's web sign-in, behind the wallet popup's "Cargando...": its main page, its promotions.
    void OpenUrlClubVeralto();
    void CompraBonos();
    // Encendido: the number with group separators and two decimals in the player's culture (a
    // one-character number as it stands); Apagado: the text without its commas; anything else: "".
    static std::string SeparadorMiles(const std::string& value, Estado estado);

protected:
    void Awake() override;
    void Start() override;

private:
    void IniciarSesionClub(const std::string& target);
};

}  // namespace karuvel
