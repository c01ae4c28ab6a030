/*
 * Fills a table with copies of a template row, one for each movement record, after removing the
 * rows of the previous fill. Values are taken from a record by position, not by key, so the order
 * of its values decides which column they land in. A malformed record stops the filling with an
 * exception, while a column absent from the template is only logged.
 */
#include "wallet/Table_Group.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace karuvel {
namespace {

constexpr int kColumnasMovimientos = 4;

std::string ValorTexto(const engine::json::Json& registro, std::size_t posicion) {
    if ((!registro.is_object() && !registro.is_array()) || registro.size() <= posicion)
        throw std::runtime_error(fmt::format("a movement without a value at {}", posicion));
    auto it = registro.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(posicion));
    auto texto = engine::json::ValueAsText(*it);
    if (!texto) throw std::runtime_error(fmt::format("a movement whose value at {} is not a text", posicion));
    return *texto;
}

}  // namespace

engine::GameObject* Table_Group::NuevaFila(int indice) {
    if (!fila) throw std::runtime_error("the table has no row template");
    engine::GameObject* copia = engine::Instantiate(fila.Get(), gameObject());
    if (auto* rect = copia->GetComponent<engine::ui::RectTransform>()) {
        const engine::Vector2 lugar = rect->anchoredPosition();
        // With a row height of 40 and a template at -10, the row of index 2 lands at -90.
        rect->SetAnchoredPosition({lugar.x, lugar.y - altoFila * static_cast<float>(indice)});
    }
    copia->SetActive(true);
    return copia;
}

void Table_Group::Creacion_fila(int numero_filas, const Json& registros) {
    EliminarTodasFilas();
    if (numero_filas <= 0) return;
    if (!registros.is_array()) throw std::runtime_error("the movements are not a list");
    for (int i = 0; i < numero_filas; ++i) {
        const Json& registro = registros.at(static_cast<std::size_t>(i));
        // Read before the row is added, so a record that is too short leaves no empty row behind;
        // the rows built earlier stay.
        const bool anulado = ValorTexto(registro, 4) == "1";
        engine::GameObject* nueva = NuevaFila(i);
        for (int c = 0; c < kColumnasMovimientos; ++c) {
            std::string texto = ValorTexto(registro, static_cast<std::size_t>(c));
            if (anulado) texto = "<color=red>" + texto + (c == 1 ? " \n <b>(ANULADO)</b>" : "") + "</color>";
            engine::GameObject* columna = c < nueva->childCount() ? nueva->GetChild(c) : nullptr;
            auto* text = columna ? columna->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
            if (text) text->text = texto;
            else engine::LogWarning("Table_Group: the row has no column {}", c);
        }
    }
}

void Table_Group::EliminarTodasFilas() {
    // The loop ends only because DestroyImmediate takes the child out at once; a deferred destroy
    // would leave the count unchanged.
    engine::GameObject* tabla = gameObject();
    while (tabla->childCount() > 0) engine::DestroyImmediate(tabla->GetChild(tabla->childCount() - 1));
}

}  // namespace karuvel
