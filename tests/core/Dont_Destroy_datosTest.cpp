/*
 * Checks that session data lives in one "dontDestroy" object that survives scene changes. The
 * fixture registers two scenes, one that creates the object and one that does not, and the tests
 * move between them while writing to the store through its static instance. A reloaded first scene
 * brings a second copy, which must give way without disturbing the data or the Config beside it.
 * The copy goes away only at the end of a frame, so a step has to come before counting.
 */
#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "platform/engine/Application.h"
#include "platform/engine/Settings.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/SceneIndex.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

class SessionStore : public ::testing::Test {
protected:
    SessionStore() {
        engine::Settings::Get().Set("device-code", "0123456789abcdef");  // never a code kept in the home folder
        h.RegisterScene(kOnboardingSceneIndex, "onboarding", [](engine::Scene&) { CreateDontDestroy(); });
        h.RegisterScene(kMachineSceneIndex, "machine", [](engine::Scene& s) { s.CreateRoot("scripts_y_otros"); });
    }

    ~SessionStore() override { engine::Settings::Get().Reset(); }

    // The kept object is not among the active scene's roots, so it is added separately. Copies
    // already marked for removal are left out, and the result is 1 when exactly one store is left.
    int CountDontDestroy() {
        int n = 0;
        for (auto* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == "dontDestroy" && !root->isPendingRemoval()) ++n;
        if (auto* kept = engine::Find("dontDestroy"); kept && kept->isKept()) ++n;
        return n;
    }

    engine::test::Harness h;
};

// The account id is never set by a reply, so every transfer sends "billetera" 0
// (WalletRequests.TheMachineCreditReportedForEachDirectionAndMode).
TEST_F(SessionStore, DefaultsBeforeAnyLogin) {
    h.LoadScene(kOnboardingSceneIndex);
    Dont_Destroy_datos* store = Dont_Destroy_datos::instance;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->gameObject()->name(), "dontDestroy");
    EXPECT_EQ(store->idJuego, 0);
    EXPECT_EQ(store->idCliente, 0);
    EXPECT_EQ(store->idMaquina, 0);
    EXPECT_EQ(store->idCuenta, 0);
    EXPECT_EQ(store->Key, "");
    EXPECT_TRUE(store->estadoSonido);
    EXPECT_EQ(store->User, karuvel::User{});
    EXPECT_TRUE(store->urls_karuvel.is_array());
    EXPECT_TRUE(store->refMaqJuegoPrincipal.empty());
    EXPECT_EQ(store->fechaFinalAutoExlu.year, 1);
    h.Step();
    // Checked after a step, so that the loaded objects have had a frame to run in.
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(SessionStore, ReloadedOnboardingSceneKeepsTheFirstStore) {
    h.LoadScene(kOnboardingSceneIndex);
    Dont_Destroy_datos* first = Dont_Destroy_datos::instance;
    ASSERT_NE(first, nullptr);
    auto* firstConfig = first->GetComponent<Config>();
    first->Key = "bearer";
    first->idMaquina = 7;
    // A float has 24 significant bits and would turn this amount into 100000000.
    first->monedaMaquina = 99999999.5;  // held exactly: money is not a float
    first->User.ciUsu = "1234567";
    firstConfig->limite_pago = 10000000;

    // This scene creates no "dontDestroy" of its own, so the store is still there afterwards only
    // because it was kept.
    h.LoadScene(kMachineSceneIndex);
    h.Step();
    h.LoadScene(kOnboardingSceneIndex);  // a second "dontDestroy" comes with the scene
    EXPECT_EQ(Dont_Destroy_datos::instance.Get(), first);
    EXPECT_EQ(engine::Find("dontDestroy"), first->gameObject());  // the kept one, even in this frame
    h.Step();  // the copy is removed at the end of the frame, with its Config

    EXPECT_EQ(Dont_Destroy_datos::instance.Get(), first);
    EXPECT_EQ(CountDontDestroy(), 1);
    EXPECT_EQ(first->Key, "bearer");
    EXPECT_EQ(first->idMaquina, 7);
    EXPECT_EQ(first->monedaMaquina, 99999999.5);
    EXPECT_EQ(first->User.ciUsu, "1234567");
    EXPECT_EQ(engine::Find("dontDestroy")->GetComponent<Config>(), firstConfig);
    EXPECT_EQ(firstConfig->limite_pago, 10000000);
}

TEST_F(SessionStore, SetUserReplacesTheWholeRecord) {
    h.LoadScene(kOnboardingSceneIndex);
    Dont_Destroy_datos* store = Dont_Destroy_datos::instance;
    // Set beforehand so that the empty phone passed to SetUser has something to overwrite; an
    // empty argument clears the field rather than leaving it alone.
    store->User.telfUsu = "0981";
    store->SetUser("Ana", "ana", "Perez", {1, 2}, "123", "2000-01-01", "", "a@b.com", "F", 5);
    const karuvel::User copy = store->GetUser();
    EXPECT_EQ(copy.nombreUsu, "Ana");
    EXPECT_EQ(copy.telfUsu, "");
    EXPECT_EQ(copy.password, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(copy.idClub, 5);
    store->User.nombreUsu = "Otra";
    EXPECT_EQ(copy.nombreUsu, "Ana");  // a copy, not shared
}

}  // namespace
}  // namespace karuvel
