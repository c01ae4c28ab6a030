// The saved-plays viewer: the newest ten play screenshots of the user's folder, one page at a time,
// each with its play's reference; and the pruning that keeps only the newest ten in the folder at
// every play start. Files are read and deleted on worker threads; the pictures are made on the main
// thread, which receives the results through the dispatcher.
//
// The folder name comes from the user id, so it goes through the safe path part: an id cannot point
// outside the screenshot folder. Only files named as play screenshots are shown or pruned.

#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "platform/device/Permissions.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/threads/Workers.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string_view>

namespace karuvel {
namespace {

constexpr std::size_t kJugadasGuardadas = 10;
constexpr int kPaginas = 10;
constexpr const char* kPermisoLectura = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kPermisoEscritura = "android.permission.WRITE_EXTERNAL_STORAGE";

std::vector<std::filesystem::path> CapturasPorCreacion(const std::filesystem::path& carpeta) {
    std::vector<std::filesystem::path> capturas;
    for (auto& archivo : engine::io::ListByCreation(carpeta))
        if (Monedero_class::EsCapturaDeJugada(archivo.filename().string())) capturas.push_back(std::move(archivo));
    return capturas;
}

// The play id in a screenshot's name: after its last "_", up to the first "." after it.
std::string Referencia(const std::filesystem::path& archivo) {
    const std::string nombre = archivo.filename().string();
    const std::size_t guion = nombre.rfind('_');
    const std::string resto = guion == std::string::npos ? nombre : nombre.substr(guion + 1);
    return resto.substr(0, resto.find('.'));
}

struct Leida {
    std::vector<std::uint8_t> bytes;
    std::string referencia;
};

void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

}  // namespace

// What the play screenshot writer names its files: "<anything on one line>_<digits>.<png, jpg or jpeg>",
// the extension in any case. This runs for every file of the folder at every play start, so it is
// matched by hand.
bool Monedero_class::EsCapturaDeJugada(std::string_view nombre) {
    const std::size_t punto = nombre.rfind('.');
    if (punto == std::string_view::npos) return false;
    std::string extension(nombre.substr(punto + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != "png" && extension != "jpg" && extension != "jpeg") return false;
    std::size_t cifras = punto;
    while (cifras > 0 && std::isdigit(static_cast<unsigned char>(nombre[cifras - 1]))) --cifras;
    if (cifras == punto || cifras == 0 || nombre[cifras - 1] != '_') return false;
    return nombre.substr(0, cifras - 1).find_first_of("\n\r") == std::string_view::npos;
}

std::string Monedero_class::CarpetaJugadas(const std::string& ciUsu) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "Jugadas" /
            engine::io::SafePathPart(ciUsu))
        .string();
}

void Monedero_class::Panel_Ultimas_jugadas(const std::string& cerrar_abrir) {
    if (cerrar_abrir == "abrir") {
        engine::device::Permissions& permisos = engine::device::Permissions::Get();
        const bool lectura = permisos.Request(kPermisoLectura);
        const bool escritura = permisos.Request(kPermisoEscritura);
        if (!lectura && !escritura) {
            engine::Ref<Monedero_class> self(this);
            PanelMsjMonedero(true, "Se necesita permiso de la camara para poder ver y guardar las jugadas",
                             {"Atras", "Abrir Configuracion"},
                             {[self] {
                                  if (self) self->OcultarMensaje();
                              },
                              [] { engine::device::Permissions::Get().OpenSettingsPage(); }},
                             {true, true}, false);
            return;
        }
        PanelMsjMonedero(true, "Cargando Jugadas...", {"", ""}, {Accion(), Accion()}, {false, false}, false);
        Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
        // Shown before the reading starts, so the reading's result finds the viewer open.
        Mostrar(panel_ultimas_jugadas, true);
        Mostrar(panelConfiguracion, false);
        Mostrar(panel_opciones, false);
        CargarJugadas(datos ? datos->User.ciUsu : std::string());
    } else if (cerrar_abrir == "cerrar") {
        ++lecturaJugadas;  // a reading still under way no longer has a viewer to fill
        Mostrar(panel_ultimas_jugadas, false);
        Mostrar(panel_opciones, true);
    } else if (cerrar_abrir == "siguiente_hoja") {
        if (contador_jugada >= kPaginas) return;
        PaginaJugadas(contador_jugada + 1);
    } else if (cerrar_abrir == "anterior_hoja") {
        if (contador_jugada < 2) return;
        PaginaJugadas(contador_jugada - 1);
    } else {
        LogUnknownEvent(*this, "Panel_Ultimas_jugadas", cerrar_abrir);
    }
}

void Monedero_class::PaginaJugadas(int pagina) {
    contador_jugada = pagina;
    ObtenerJugadas(contador_jugada);
    if (Texto_hoja_jugada) Texto_hoja_jugada->text = fmt::format("{}/{}", contador_jugada, kPaginas);
}

void Monedero_class::CargarJugadas(const std::string& id_usuario) {
    const std::uint64_t lectura = ++lecturaJugadas;
    const std::filesystem::path carpeta = CarpetaJugadas(id_usuario);
    auto leidas = std::make_shared<std::vector<Leida>>();
    auto fallo = std::make_shared<bool>(false);
    engine::Ref<Monedero_class> self(this);
    engine::RunOnWorker(
        [carpeta, leidas, fallo] {
            if (!engine::io::EnsureFolder(carpeta)) {
                *fallo = true;
                return;
            }
            std::vector<std::filesystem::path> archivos = CapturasPorCreacion(carpeta);
            const std::size_t desde = archivos.size() > kJugadasGuardadas ? archivos.size() - kJugadasGuardadas : 0;
            for (std::size_t i = desde; i < archivos.size(); ++i) {
                auto bytes = engine::io::ReadFile(archivos[i]);
                // Pruned between the listing and the reading: that play is skipped.
                if (!bytes) continue;
                leidas->push_back({std::move(*bytes), Referencia(archivos[i])});
            }
        },
        [self, lectura, leidas, fallo] {
            if (!self) return;
            Monedero_class& m = *self;
            // Only the latest reading of a viewer that is still open fills it.
            if (lectura != m.lecturaJugadas || !m.panel_ultimas_jugadas || !m.panel_ultimas_jugadas->activeSelf())
                return;
            if (*fallo) engine::LogWarning("Monedero_class: the saved plays cannot be read");
            m.jugadasGuardadas.clear();
            m.refJugadaGuardada.clear();
            for (const Leida& leida : *leidas) {
                std::string error;
                auto imagen = engine::media::DecodeImage(leida.bytes, &error);
                if (!imagen) {
                    engine::LogWarning("Monedero_class: saved play {} not decoded: {}", leida.referencia, error);
                    continue;
                }
                auto textura = std::make_shared<engine::ui::Texture>();
                textura->width = imagen->width;
                textura->height = imagen->height;
                textura->rgba = std::move(imagen->pixels);
                textura->name = "JN" + leida.referencia;
                m.jugadasGuardadas.push_back(std::move(textura));
                m.refJugadaGuardada.push_back(leida.referencia);
            }
            m.contador_jugada = m.jugadasGuardadas.empty() ? 1 : static_cast<std::int32_t>(m.jugadasGuardadas.size());
            if (m.Texto_hoja_jugada) m.Texto_hoja_jugada->text = fmt::format("{} / {}", m.contador_jugada, kPaginas);
            m.ObtenerJugadas(m.contador_jugada);
            m.OcultarMensaje();
        },
        AliveToken());
}

void Monedero_class::ObtenerJugadas(int numero) {
    const bool hay = numero >= 1 && static_cast<std::size_t>(numero) <= jugadasGuardadas.size();
    if (imgJugadas) {
        imgJugadas->color = hay ? engine::ui::Color{1, 1, 1, 1} : engine::ui::Color{0, 0, 0, 1};
        imgJugadas->texture = hay ? jugadasGuardadas[static_cast<std::size_t>(numero - 1)] : nullptr;
    }
    if (refJugadaTxt)
        refJugadaTxt->text = "JN" + (hay ? refJugadaGuardada[static_cast<std::size_t>(numero - 1)] : std::string());
}

void Monedero_class::Delete() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const std::filesystem::path carpeta = CarpetaJugadas(datos ? datos->User.ciUsu : std::string());
    // The listing as well as the deleting is file work: both stay off the frame of the play start.
    engine::RunOnWorker([carpeta] {
        engine::io::EnsureFolder(carpeta);
        std::vector<std::filesystem::path> archivos = CapturasPorCreacion(carpeta);
        if (archivos.size() < kJugadasGuardadas) return;
        archivos.resize(archivos.size() - kJugadasGuardadas);
        for (const auto& archivo : archivos) {
            // The rest waits for the next play start.
            if (!engine::io::DeleteFile(archivo)) {
                engine::LogWarning("Monedero_class: old saved play not deleted");
                return;
            }
        }
    });
}

}  // namespace karuvel
