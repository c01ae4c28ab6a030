#pragma once
// Which credit the bets draw from: the machine credit or the promotional one. (The account's currency
// is Config::TipoMoneda.)

namespace karuvel {

enum class TipoMoneda { Virtual = 0, Promocional = 1, None = 2 };

}  // namespace karuvel
