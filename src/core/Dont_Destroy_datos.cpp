#include "core/Dont_Destroy_datos.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

#include <utility>

namespace karuvel {

void Dont_Destroy_datos::Awake() {
    // The onboarding scene brings a fresh "dontDestroy" every time it loads; only the first one holds
    // the session, so a later copy takes its whole object (with its Config) away at the end of the frame.
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        engine::Destroy(gameObject());
    }
    User = ::karuvel::User{};
    engine::DontDestroyOnLoad(gameObject());
}

void Dont_Destroy_datos::Start() { engine::Application::SetTargetFrameRate(60); }

void Dont_Destroy_datos::SetUser(std::string nombreUsu, std::string nickname, std::string apellidoUsu,
                                 std::vector<std::uint8_t> password, std::string ciUsu, std::string fecNacUsu,
                                 std::string telfUsu, std::string emailUsu, std::string sexoUsu, std::int32_t idClub) {
    User = ::karuvel::User{
        std::move(nombreUsu), std::move(nickname), std::move(apellidoUsu), std::move(password), std::move(ciUsu),
        std::move(fecNacUsu), std::move(telfUsu),  std::move(emailUsu),    std::move(sexoUsu),  idClub};
}

::karuvel::User Dont_Destroy_datos::GetUser() const { return User; }

}  // namespace karuvel
