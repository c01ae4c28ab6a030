// The main of every test binary: GoogleTest's, with the error-log watch (support/ErrorLog.h).
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::test::InstallErrorLogWatch();
    return RUN_ALL_TESTS();
}
