#pragma once
// The announcement of the signed-in user and machine on the realtime channel ("addUser",
// "deleteUser"): four texts, written to JSON in this order.

#include <string>

namespace karuvel {

class Dont_Destroy_datos;

struct UserWebSocket {
    std::string id_client;
    std::string username;
    std::string id_machine;
    std::string id_juego;

    // From the session store as it is now; the nickname when there is one, else the first name.
    static UserWebSocket FromSession(const Dont_Destroy_datos* store);

    // {"id_client":"..","username":"..","id_machine":"..","id_juego":".."}
    std::string ToJson() const;
};

}  // namespace karuvel
