#pragma once
// A display or run switch, passed between the machine, the double-up and the wallet: for a digit
// display Apagado hides the text and sets it to "0"; for an amount, Encendido shows it formatted and
// Apagado as bare digits.

namespace karuvel {

enum class Estado { Encendido = 0, Apagado = 1 };

}  // namespace karuvel
