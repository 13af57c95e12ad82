// Keeps the loader library non-empty while its folder fills.
namespace vk::loader {
int anchor() {
    return 0;
}
} // namespace vk::loader
