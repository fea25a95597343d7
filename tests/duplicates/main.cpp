/*
 * Runs all registered tests after choosing the embedded engine's lock folder.
 */
#include "fb/EmbeddedLock.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    fb::ChooseEmbeddedLockFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
