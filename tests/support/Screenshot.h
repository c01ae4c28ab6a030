#pragma once
// Screenshots for the documentation: with KARUVEL_SCREENSHOT_DIR set, a test writes the presenter's
// last drawn frame there under a name of its own (docs/screenshots/ is made this way).

#include "platform/present/Presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine::test {

inline void SaveScreenshotIfAsked(const engine::present::Presenter& presenter, std::string_view name) {
    const char* dir = std::getenv("KARUVEL_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(presenter.SavePng((std::filesystem::path(dir) / name).string())) << name;
}

}  // namespace engine::test
