/*
 * Loads a whole picture file into memory in Start and keeps the decoded result, so later frames
 * need no disk access.
 */
#include "platform/media/FileCamera.h"

#include "platform/engine/Log.h"
#include "platform/media/ImageCodec.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace engine::media {

FileCamera::FileCamera(std::string path) : m_path(std::move(path)) {}

bool FileCamera::Start() {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        LogError("camera: cannot read {}", m_path);
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto picture = DecodeImage(bytes, &error);
    if (!picture) {
        LogError("camera: {} is not a PNG or JPEG picture: {}", m_path, error);
        return false;
    }
    // Reached only after a successful decode, so a failed restart keeps the earlier picture and
    // running state.
    m_picture = std::move(*picture);
    m_running = true;
    return true;
}

}  // namespace engine::media
