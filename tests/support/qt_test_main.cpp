// Test entry of the suites of one library: the library as it stands, every upper-layer hook at
// its neutral default.
#include "support/test_run.h"

int main(int argc, char** argv) {
    return vk::test::runAllTests(argc, argv);
}
