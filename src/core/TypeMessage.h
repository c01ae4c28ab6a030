#pragma once
// The kinds of client message; MessagesDisplay::StaticMessage gives the text of each. The values are
// fixed (0 to 9): any other value has no text.

namespace karuvel {

enum class TypeMessage : int {
    UnknownError = 0,
    ErrorServer = 1,
    NoInternet = 2,
    NoServer = 3,
    ExceptionCatch = 4,
    NoAccesToken = 5,
    NoSerialCommunication = 6,
    HopperEmpty = 7,
    ErrorHopper = 8,
    ResponseErrorData = 9,
};

}  // namespace karuvel
