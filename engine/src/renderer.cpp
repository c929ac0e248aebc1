#include "engine/renderer.h"
namespace engine {
Renderer::Renderer(Engine&, const Engine::Options&) {}
Renderer::~Renderer() = default;
void Renderer::render(Group&) {}
void Renderer::present() {}
bool Renderer::savePNG(const std::filesystem::path&) { return false; }
}  // namespace engine
