#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Surface;

namespace engine::render {

// Draws with SDL's software renderer into an RGBA surface of a given size: no window, no video
// driver needed. Tests and benchmarks read the pixels back in memory.
class HeadlessRenderer : public Renderer {
public:
    ~HeadlessRenderer() override;
    // Null with the reason in *error when SDL cannot create the surface or renderer.
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height,
                                                    std::string* error = nullptr);

    // A new target of another size (a simulated rotation or another phone); the next frame uses it.
    void Resize(int width, int height);
    SDL_Surface* TargetSurface() const { return _surface; }

private:
    HeadlessRenderer(SDL_Renderer* renderer, SDL_Surface* surface);

    SDL_Surface* _surface = nullptr;
};

}  // namespace engine::render
