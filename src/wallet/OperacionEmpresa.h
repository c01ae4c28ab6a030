#pragma once
// The payment operators the wallet loads from and withdraws to. The wallet gives each its code for the
// server (Monedero_class::keyOperadora); None stands for no operator.

namespace karuvel {

enum class OperacionEmpresa {
    Tigo = 0,
    Personal = 1,
    TigoManual = 2,
    ClaroManual = 3,
    PersonalManual = 4,
    AquiPago = 5,
    PagoExpress = 6,
    Paypal = 7,
    None = 8,
};

}  // namespace karuvel
