/*
 * Copies the client, machine and game ids and the display name out of the session store as texts
 * and serialises them to one JSON object. With no store all four texts stay empty, and the object
 * is still written.
 */
#include "core/UserWebSocket.h"

#include "core/Dont_Destroy_datos.h"
#include "platform/json/JsonText.h"

namespace karuvel {

UserWebSocket UserWebSocket::FromSession(const Dont_Destroy_datos* store) {
    UserWebSocket user;
    if (!store) return user;
    user.id_client = std::to_string(store->idCliente);
    user.username = store->User.nickname.empty() ? store->User.nombreUsu : store->User.nickname;
    user.id_machine = std::to_string(store->idMaquina);
    user.id_juego = std::to_string(store->idJuego);
    return user;
}

std::string UserWebSocket::ToJson() const {
    engine::json::Json json = engine::json::Json::object();
    json["id_client"] = id_client;
    json["username"] = username;
    json["id_machine"] = id_machine;
    json["id_juego"] = id_juego;
    return json.dump();
}

}  // namespace karuvel
