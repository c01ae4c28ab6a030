// The club's points table. Records are read by position, as the server orders them: the first value
// is the points, the second the date they were earned.

#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/text/DateFormat.h"
#include "platform/ui/Text.h"
#include "wallet/Table_Group.h"

#include <fmt/format.h>

#include <iterator>
#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;

std::string ValorEn(const Json& registro, std::size_t posicion) {
    if (!registro.is_object() || registro.size() <= posicion)
        throw std::runtime_error(fmt::format("a points record without a value at {}", posicion));
    auto it = registro.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(posicion));
    auto texto = engine::json::ValueAsText(*it);
    if (!texto) throw std::runtime_error(fmt::format("a points record whose value at {} is not a text", posicion));
    return *texto;
}

std::string Vencimiento(const engine::DateTime& desde, int meses) {
    const engine::DateTime dia = engine::text::AddMonths(engine::text::DatePart(desde), meses);
    return engine::text::FormatDate(dia, "dd/MM/yyyy", engine::text::Culture::Current());
}

}  // namespace

void Table_Group::EscribirColumna(engine::GameObject* fila, int columna, const std::string& texto) {
    engine::GameObject* celda = columna < fila->childCount() ? fila->GetChild(columna) : nullptr;
    // The status may arrive while the panel is closed: its rows are filled all the same.
    auto* text = celda ? celda->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    if (text) text->text = texto;
    else engine::LogWarning("Table_Group: the row has no column {}", columna);
}

void Table_Group::GenerarFila(const Json& data, const engine::Ref<engine::GameObject>&) {
    EliminarTodasFilas();
    const std::string mes = engine::json::RequiredText(data, "mes");
    int meses = 0;
    if (!mes.empty()) {
        meses = engine::json::Int32Of(mes, "mes");
    }
    engine::json::RequiredList(data, "array");
    int indice = 0;
    for (const Json& registro : data["array"]) {
        if (engine::json::RequiredText(registro, "puntos") == "0") continue;
        // Both values are read before the row is added: a short record adds no half row.
        const std::string puntos = ValorEn(registro, 0);
        const std::string ganado = ValorEn(registro, 1);
        engine::GameObject* fila = NuevaFila(indice++);
        if (puntos != "0") EscribirColumna(fila, 0, puntos);
        EscribirColumna(fila, 1, Vencimiento(engine::text::ParseDate(ganado).value_or(engine::text::MinDate()), meses));
    }
    const std::string pendientes = engine::json::RequiredText(data, "puntos");
    if (pendientes != "0") {
        engine::GameObject* fila = NuevaFila(indice);
        EscribirColumna(fila, 0, pendientes);
        EscribirColumna(fila, 1, Vencimiento(engine::LocalTime::Now(), meses));
    }
}

}  // namespace karuvel
