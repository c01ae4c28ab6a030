// The camera preview and the identity-document photo in the composed machine scene, driven through
// the calls the wallet's account verification makes: start with a follow-up, capture and retake on
// the capture button, the photo's bytes, stop, and the popups when no camera can start. The camera
// shows the stand-in's colour bars (640 x 480).

#include "../machine/MaquinaDePrueba.h"
#include "platform/device/Permissions.h"
#include "platform/media/CameraTexture.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "wallet/Camera_Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using engine::media::CameraDevice;
using engine::media::CameraTexture;

constexpr const char* kVista = "Canvas/panel_monedero/panel_camara/vista_camara";
constexpr const char* kCapturar = "Canvas/panel_monedero/panel_camara/btn_capturar";
constexpr const char* kPopupTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kPopupIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kPopupDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";

class CameraDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::device::Permissions::Get().Reset(); }
    void TearDown() override {
        CameraTexture::SetDevicesForTests(std::nullopt);
        engine::device::Permissions::Get().Reset();
    }

    Camera_Device& Camara() { return *m.ui.GetComponent<Camera_Device>("scripts_y_otros"); }
    engine::Vector2 TamanoVista() { return m.ui.GetComponent<engine::ui::RectTransform>(kVista)->size(); }

    MaquinaDePrueba m;
};

TEST_F(CameraDeviceTest, EachStartOpensTheLastBackCameraOnlyAndThePreviewKeepsItsBaseWidth) {
    auto* vista = m.ui.GetComponent<engine::ui::RawImage>(kVista);
    ASSERT_TRUE(vista);
    const float anchoBase = TamanoVista().x;
    const int vivasAntes = CameraTexture::LiveCount();
    int seguidos = 0;

    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{{"trasera", false}, {"frontal", true}});
    Camara().Iniciar_Camera([&] { ++seguidos; });
    EXPECT_EQ(seguidos, 1);
    ASSERT_TRUE(Camara().backCam);
    EXPECT_EQ(Camara().backCam->deviceName(), "trasera");
    EXPECT_TRUE(Camara().backCam->isPlaying());
    EXPECT_EQ(vista->texture, Camara().backCam->texture());
    EXPECT_EQ(vista->texture->width, 640);
    EXPECT_EQ(vista->texture->height, 480);
    EXPECT_FLOAT_EQ(TamanoVista().x, anchoBase + 10);
    EXPECT_FLOAT_EQ(TamanoVista().y, anchoBase * 480.0f / 640.0f + 10);
    EXPECT_FLOAT_EQ(m.ui.Get(kVista)->transform().localRotationZ, -90);
    std::weak_ptr<CameraTexture> primera = Camara().backCam;

    // Two back cameras: the later one. The first start's texture goes; the size stays.
    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{{"trasera 1", false}, {"trasera 2", false}});
    Camara().Iniciar_Camera([&] { ++seguidos; });
    EXPECT_EQ(seguidos, 2);
    EXPECT_EQ(Camara().backCam->deviceName(), "trasera 2");
    EXPECT_TRUE(primera.expired());
    EXPECT_EQ(CameraTexture::LiveCount(), vivasAntes + 1);
    EXPECT_EQ(vista->texture, Camara().backCam->texture());
    EXPECT_FLOAT_EQ(TamanoVista().x, anchoBase + 10);
    EXPECT_FLOAT_EQ(TamanoVista().y, anchoBase * 480.0f / 640.0f + 10);

    // Only a front camera now: the earlier preview plays again, no popup.
    std::weak_ptr<CameraTexture> segunda = Camara().backCam;
    Camara().Stop_Camera({});
    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{{"frontal", true}});
    Camara().Iniciar_Camera([&] { ++seguidos; });
    EXPECT_EQ(seguidos, 3);
    EXPECT_EQ(Camara().backCam, segunda.lock());
    EXPECT_TRUE(Camara().backCam->isPlaying());
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero"));
}

TEST_F(CameraDeviceTest, ThePhotoIsAJpegOfTheFrameAndTheButtonThenRetakes) {
    // Before any start the stop does nothing, and its follow-up does not run.
    bool parada = false;
    Camara().Stop_Camera([&] { parada = true; });
    EXPECT_FALSE(parada);

    // The account verification shows the camera panel once the preview plays.
    Camara().Iniciar_Camera([&] {
        m.ui.Get("Canvas/panel_monedero")->SetActive(true);
        m.ui.Get("Canvas/panel_monedero/panel_camara")->SetActive(true);
    });
    m.ui.Step();
    EXPECT_TRUE(Camara().bytes_image.empty());
    m.ui.Click(kCapturar);
    const std::vector<std::uint8_t> foto = Camara().bytes_image;
    ASSERT_GE(foto.size(), 3u);
    EXPECT_EQ(engine::media::DetectImageFormat(foto), engine::media::ImageFormat::Jpeg);
    auto decodificada = engine::media::DecodeJpeg(foto);
    ASSERT_TRUE(decodificada);
    EXPECT_EQ(decodificada->width, 640);
    EXPECT_EQ(decodificada->height, 480);
    // The second bar is yellow; the photo shows it (within what JPEG keeps).
    const std::uint8_t* pixel = decodificada->Pixel(120, 240);
    EXPECT_GT(pixel[0], 230);
    EXPECT_GT(pixel[1], 230);
    EXPECT_LT(pixel[2], 40);
    // The preview is paused on the photo: the wallet's send check reads that.
    EXPECT_FALSE(Camara().backCam->isPlaying());
    EXPECT_EQ(m.Texto(kCapturar), "Reintentar");

    // The next press retakes: the preview plays again and the photo stays until the next capture.
    m.ui.Click(kCapturar);
    EXPECT_TRUE(Camara().backCam->isPlaying());
    EXPECT_EQ(m.Texto(kCapturar), "Capturar");
    EXPECT_EQ(Camara().bytes_image, foto);
    m.ui.Click(kCapturar);
    EXPECT_FALSE(Camara().backCam->isPlaying());
    EXPECT_EQ(m.Texto(kCapturar), "Reintentar");
    EXPECT_EQ(engine::media::DetectImageFormat(Camara().bytes_image), engine::media::ImageFormat::Jpeg);

    Camara().Stop_Camera([&] { parada = true; });
    EXPECT_TRUE(parada);
    EXPECT_FALSE(Camara().backCam->isPlaying());
}

TEST_F(CameraDeviceTest, WithoutABackCameraThePopupSaysWhy) {
    struct Case {
        std::vector<CameraDevice> camaras;
        const char* mensaje;
        const char* derecho;
    };
    const std::vector<Case> cases = {
        {{}, "Cámara no detectada.\n Asegurese de activar los permisos de cámara", "Activar Permisos"},
        {{{"frontal", true}}, "No se puede iniciar la camara", "Reintentar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensaje);
        CameraTexture::SetDevicesForTests(c.camaras);
        bool seguido = false;
        Camara().Iniciar_Camera([&] { seguido = true; });
        EXPECT_FALSE(seguido);
        EXPECT_FALSE(Camara().backCam);
        EXPECT_TRUE(m.ui.IsActive(kPopupTexto));
        EXPECT_EQ(m.Texto(kPopupTexto), c.mensaje);
        EXPECT_EQ(m.Texto(kPopupIzquierdo), "Atras");
        EXPECT_EQ(m.Texto(kPopupDerecho), c.derecho);
        EXPECT_TRUE(m.ui.IsActiveSelf(kPopupIzquierdo));
        EXPECT_TRUE(m.ui.IsActiveSelf(kPopupDerecho));
        m.ui.Click(kPopupIzquierdo);
        EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero"));
    }
    // "Reintentar" asks the wallet's account check again, which explains what the account still needs.
    m.datos->estadoUsuario = 0;
    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{{"frontal", true}});
    Camara().Iniciar_Camera({});
    m.ui.Click(kPopupDerecho);
    EXPECT_EQ(m.Texto(kPopupTexto), "Para continuar debe de verificar sus datos.");
    // "Activar Permisos" opens the app's settings page.
    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{});
    Camara().Iniciar_Camera({});
    m.ui.Click(kPopupDerecho);
    EXPECT_EQ(engine::device::Permissions::Get().SettingsPageOpenCount(), 1);
}

}  // namespace
}  // namespace karuvel::test
