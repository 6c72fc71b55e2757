// The tests run with the Win32 backend installed, as the program does.
#include <gtest/gtest.h>

#include "win32_backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TWin32Backend backend(argc, argv);
  return RUN_ALL_TESTS();
}
