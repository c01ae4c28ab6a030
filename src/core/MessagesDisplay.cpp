#include "core/MessagesDisplay.h"

#include "platform/engine/Log.h"

namespace karuvel {

MessagesDisplay::MessagesDisplay() = default;

MessagesDisplay::MessagesDisplay(std::string_view jsonText) {
    std::string error;
    auto parsed = engine::json::Parse(jsonText, &error);
    if (!parsed || !parsed->is_array()) {
        engine::LogWarning("MessagesDisplay: the message list is not a JSON array ({})", error);
        return;
    }
    msgList = std::move(*parsed);
}

std::string MessagesDisplay::GetMessage(std::string_view id) const {
    for (const auto& record : msgList) {
        auto recordId = engine::json::MemberAsText(record, "id");
        // The first matching id ends the search, even when its record has no content and yields an
        // empty text.
        if (recordId && *recordId == id) return engine::json::MemberAsText(record, "content").value_or("");
    }
    return {};
}

std::string MessagesDisplay::StaticMessage(TypeMessage type) {
    switch (type) {
        case TypeMessage::UnknownError:
            return "Error Desconocido";
        case TypeMessage::ErrorServer:
        case TypeMessage::ResponseErrorData:
            return "¡Ups! Ha ocurrido un problema con el servidor.\n ¡Intente nuevamente!";
        case TypeMessage::NoInternet:
            return "Conexion Perdida, Conectese a internet";
        case TypeMessage::NoServer:
            return "No se pudo establecer conexión con el servidor";
        case TypeMessage::ExceptionCatch:
            return "¡Ups! Ha ocurrido un problema con el juego.\n ¡Intente nuevamente!";
        case TypeMessage::NoAccesToken:
            return "Acceso Denegado";
        case TypeMessage::NoSerialCommunication:
        case TypeMessage::HopperEmpty:
        case TypeMessage::ErrorHopper:
            return {};
    }
    return {};
}

}  // namespace karuvel
