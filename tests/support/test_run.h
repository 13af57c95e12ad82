#pragma once
// What every test entry does: a QApplication on the offscreen platform, then every GoogleTest test.
namespace vk::test {

int runAllTests(int argc, char** argv);

} // namespace vk::test
