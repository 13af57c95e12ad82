// Keeps the core library non-empty while its folders fill.
namespace vk::core {
int anchor() {
    return 0;
}
} // namespace vk::core
