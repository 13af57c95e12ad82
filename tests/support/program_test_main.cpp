// Test entry of the suites that link the whole program: the upper libraries install their entries
// into the shell's hook tables first, as main() does.
#include "analysis/analysis_install.h"
#include "control/control_install.h"
#include "support/test_run.h"

int main(int argc, char** argv) {
    vk::control::installControl();
    vk::analysis::installAnalysis();
    return vk::test::runAllTests(argc, argv);
}
