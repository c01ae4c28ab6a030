#pragma once
// A table of text rows built from JSON records: each row is a copy of the template `fila` with one
// child per column, whose text is the text found among that child's descendants. The wallet's
// movements table is one instance; the club's points table is another.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonText.h"

namespace engine {
class GameObject;
}

namespace karuvel {

class Table_Group : public engine::Component {
public:
    using Json = engine::json::Json;

    engine::Ref<engine::GameObject> fila;  // the row template (kept inactive, outside the table)
    // Each row sits this far below the one before it, from the template's own place.
    float altoFila{0};

    // The movements table: `numero_filas` rows from the records, four columns each; a record whose
    // fifth value is "1" was cancelled and shows in red, with "(ANULADO)" in bold under its second
    // value. A record with fewer than five values throws (the caller's reply handling reports it).
    void Creacion_fila(int numero_filas, const Json& registros);
    // The club's points table from the club status reply's data (Table_Group_Puntos.cpp): one row per
    // record with points, its points and the date they lapse ("mes" months after it was earned), then a
    // row of the points not yet in a record, lapsing "mes" months from today. `plantilla` is not used.
    // A bad record or "mes" throws; the rows built before it stay.
    void GenerarFila(const Json& data, const engine::Ref<engine::GameObject>& plantilla);
    // Removes every row at once, so new rows are laid out alone in the same frame.
    void EliminarTodasFilas();

private:
    engine::GameObject* NuevaFila(int indice);
    static void EscribirColumna(engine::GameObject* fila, int columna, const std::string& texto);
};

}  // namespace karuvel
