#pragma once
// What every test entry does: the programs' application object on the offscreen platform, then every
// GoogleTest test.
namespace vk::test {

int runAllTests(int argc, char** argv);

} // namespace vk::test
