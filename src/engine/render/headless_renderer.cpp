#include "engine/render/headless_renderer.h"

#include <SDL.h>

#include "engine/core/frame_signal.h"
#include "engine/render/screen.h"

namespace engine::render {

namespace {

SDL_Surface* CreateTarget(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

HeadlessRenderer::HeadlessRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : Renderer(renderer), _surface(surface) {
    SetSize(surface->w, surface->h);
    Screen::Instance().SetPixelRatio(1);
}

HeadlessRenderer::~HeadlessRenderer() {
    // The base destructor destroys the SDL renderer, which still points at the surface: the
    // surface is freed after it, in the base's order, by holding it until here is not enough.
    SDL_Surface* surface = _surface;
    _surface = nullptr;
    if (Native() != nullptr) {
        SDL_DestroyRenderer(Native());
        ForgetNative();
    }
    SDL_FreeSurface(surface);
}

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height,
                                                           std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = reason + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (width <= 0 || height <= 0) {
        if (error != nullptr) {
            *error = "A headless renderer needs a positive size";
        }
        return nullptr;
    }
    SDL_Surface* surface = CreateTarget(width, height);
    if (surface == nullptr) {
        return fail("Cannot create the headless surface");
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return fail("Cannot create the software renderer");
    }
    return std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer(renderer, surface));
}

void HeadlessRenderer::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == Width() && height == Height())) {
        return;
    }
    // The next frame draws on the new target.
    core::FrameRequest::Raise();
    // A software renderer is bound to its surface for life; a new size needs a new pair, and
    // textures made for the old renderer are rebuilt from their pixels on first use.
    SDL_Surface* surface = CreateTarget(width, height);
    if (surface == nullptr) {
        return;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return;
    }
    ReplaceNative(renderer);
    SDL_FreeSurface(_surface);
    _surface = surface;
    SetSize(width, height);
}

}  // namespace engine::render
