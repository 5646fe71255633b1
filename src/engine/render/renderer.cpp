/*
 * Draws sprites, textures, nine-slice panels, partial fills and solid quads through an SDL
 * renderer, taking coordinates with y up and converting them to SDL's y down. A frame runs in one
 * of two ways. BeginFrame, draws and EndFrame send the work straight to SDL; BeginRecording, draws
 * and PresentRecording store it with a running fingerprint and replay it through the same draw
 * methods only if something changed. Both ways share one clip stack, emptied when either starts,
 * and skip pictures that fall outside it. A process-wide registry, guarded by a mutex, decides
 * which renderer is active and which renderer ids are still alive.
 */
#include "engine/render/renderer.h"

// Sections: registry of live renderers · frame · quads · nine-slice · fills · clipping ·
// read-back · the one conversion to SDL's y-down pixels (ToSdl*).

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <type_traits>

#include "engine/core/frame_signal.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine::render {

namespace {

// A function-local static is built on first use, so a renderer constructed during static
// initialization still finds the mutex ready. Registry() relies on the same rule for its vector.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Live renderers in creation order; the last one is the active one.
std::vector<std::pair<uint64_t, Renderer*>>& Registry() {
    static std::vector<std::pair<uint64_t, Renderer*>> renderers;
    return renderers;
}

// Counts from 1, so 0 is never the id of a renderer. Ids are not reused, unlike addresses, which
// is why liveness is checked by id.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

// Clamps before scaling, so 1.2 gives 255 instead of wrapping round in the cast. Rounds to
// nearest: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Rectangles that are apart or merely touch give a size of 0, never a negative one: spans 0 to 10
// and 20 to 30 give left 20, right 10 and width 0. The culling tests depend on this.
math::Rect Intersect(const math::Rect& a, const math::Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.XMax(), b.XMax());
    const float top = std::min(a.YMax(), b.YMax());
    return math::Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

// A colour channel times the tint's, as the blitter works it out (c × m / 255), when every way
// of rounding that product agrees: one of the two is 0 or 255.
bool ModulateExactly(uint8_t channel, uint8_t modulation, uint8_t* result) {
    // Zero is tested before 255, so 0 × 255 gives 0 here and the next test never sees it.
    if (channel == 0 || modulation == 0) {
        *result = 0;
        return true;
    }
    if (channel == 255 || modulation == 255) {
        *result = channel == 255 ? modulation : channel;
        return true;
    }
    // For example 128 × 128 / 255 is about 64.25, which is 64 or 65 depending on the rounding. The
    // result is left unwritten and the caller must blit instead.
    return false;
}

// The tolerance absorbs the float error of dividing a region by the texture size in UvRectOf and
// multiplying it back in DrawTexturedQuad.
bool IsWhole(float value) {
    return std::fabs(value - std::round(value)) < 1e-3f;
}

// The start of a radial sweep, as a counter-clockwise angle in degrees (0 = right, 90 = up).
float RadialStartDegrees(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Bottom:
            return 270;
        case FillOrigin::Left:
            return 180;
        case FillOrigin::Default:
        case FillOrigin::Top:
            break;
    }
    return 90;
}

// Where a ray from the centre of the unit square at an angle leaves the square (fractions).
math::Vector2 SquareEdgePoint(float degrees) {
    const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    const float dx = std::cos(radians);
    const float dy = std::sin(radians);
    // Stretches the ray until its longer component is 0.5, half the square's side. At 45° both
    // components are about 0.707, so reach is about 0.707 and the point is the corner (1, 1); at
    // 0° it is (1, 0.5). The longer component is never below about 0.7, so the division cannot be
    // by zero, and the clamp below trims rounding error.
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {std::clamp(0.5f + dx * reach, 0.0f, 1.0f), std::clamp(0.5f + dy * reach, 0.0f, 1.0f)};
}

}  // namespace

// ---- registry ----

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer), _id(NextId()) {
    // Appending makes the newest renderer the active one, so a derived constructor that calls
    // SetSize already passes its Active() check.
    std::lock_guard lock(RegistryMutex());
    Registry().emplace_back(_id, this);
}

Renderer::~Renderer() {
    {
        // The entry goes before the SDL renderer does, so IsAlive never reports true for an id
        // whose native textures are already freed. The inner scope releases the lock before SDL is
        // called.
        std::lock_guard lock(RegistryMutex());
        std::erase_if(Registry(), [this](const auto& entry) { return entry.first == _id; });
    }
    // Destroying the SDL renderer frees every texture made for it; textures see IsAlive false.
    if (_renderer != nullptr) {
        // A derived destructor may have destroyed the native renderer already and cleared the
        // pointer; the null check avoids destroying it twice.
        SDL_DestroyRenderer(_renderer);
    }
}

// Null when no renderer exists. When the newest one is destroyed, the one created before it
// becomes active again.
Renderer* Renderer::Active() {
    std::lock_guard lock(RegistryMutex());
    return Registry().empty() ? nullptr : Registry().back().second;
}

bool Renderer::IsAlive(uint64_t rendererId) {
    std::lock_guard lock(RegistryMutex());
    return std::any_of(Registry().begin(), Registry().end(),
                       [&](const auto& entry) { return entry.first == rendererId; });
}

// Only the active renderer publishes its size to Screen; resizing an older one changes its own
// fields and leaves the UI's idea of the screen alone.
void Renderer::SetSize(int width, int height) {
    _width = width;
    _height = height;
    if (Active() == this) {
        Screen::Instance().SetPixelSize(width, height);
    }
}

// Takes over the new SDL renderer and destroys the old one, along with the textures made for it.
// The old drawing surface must outlive this call, since the old renderer points at it until then;
// HeadlessRenderer::Resize frees its surface afterwards for that reason.
void Renderer::ReplaceNative(SDL_Renderer* renderer) {
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    _renderer = renderer;
    // The new target holds none of the old picture, so the next recording must be drawn even if
    // its fingerprint matches the last one.
    _isPresentedStale = true;
    const uint64_t oldId = _id;
    // A fresh id makes IsAlive false for the old one, which marks textures cached for the old
    // native renderer as gone.
    _id = NextId();
    std::lock_guard lock(RegistryMutex());
    for (auto& entry : Registry()) {
        if (entry.first == oldId) {
            // The entry is rewritten in place rather than removed and added again: its position
            // decides which renderer is active, and that must not change here.
            entry.first = _id;
        }
    }
}

// The base keeps whatever SetSize last stored. BeginFrame and BeginRecording call this before
// anything uses the size, because the y flip and the culling both depend on it.
void Renderer::RefreshSize() {}

// ---- frame ----

void Renderer::BeginFrame(math::Color clearColor) {
    // Whatever is drawn now, the next recording is compared against it, not against the last.
    _isPresentedStale = true;
    RefreshSize();
    // The target is chosen first because the clear below acts on whichever target is current.
    if (SDL_Texture* target = DrawTarget()) {
        SDL_SetRenderTarget(_renderer, target);
    }
    _clips.clear();
    // SDL keeps its clip rectangle between frames; one left over would cut off the first draws of
    // this frame.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), ToByte(clearColor.a));
    SDL_RenderClear(_renderer);
    // These two counters describe a single frame and restart here, while frames and unchanged keep
    // adding up.
    _stats.drawCalls = 0;
    _stats.culled = 0;
    _isInFrame = true;
}

void Renderer::EndFrame() {
    if (!_clips.empty()) {
        core::Log::Error("Renderer: a frame ended with clip rectangles still pushed");
        _clips.clear();
        // With the stack now empty, this switches SDL's clipping off.
        ApplyClip();
    }
    SDL_RenderPresent(_renderer);
    _isInFrame = false;
    ++_stats.frames;
}

math::Vector2 Renderer::PixelSize() const {
    return {static_cast<float>(_width), static_cast<float>(_height)};
}

// ---- quads ----

void Renderer::DrawQuad(const Sprite* sprite, const math::Rect& rect, math::Color tint) {
    DrawQuad(sprite, Quad::FromRect(rect), tint);
}

void Renderer::DrawQuad(const Sprite* sprite, const Quad& quad, math::Color tint) {
    // Recording keeps the sprite's pointer, not a copy, so the sprite must stay alive until
    // PresentRecording has finished. The same holds for the textures and sprites given to the
    // other draw methods.
    if (_isRecording) {
        Record({.kind = DrawKind::Quad, .sprite = sprite, .quad = quad, .tint = tint});
        return;
    }
    // The alpha test comes first, so a fully transparent draw returns without being counted as
    // culled.
    if (tint.a <= 0 || IsCulled(quad.Bounds())) {
        return;
    }
    // No sprite means a solid colour. An upright quad becomes a rectangle fill; a turned one needs
    // triangles, and its uv values go unused because there is no texture.
    if (sprite == nullptr) {
        if (quad.IsAxisAligned()) {
            const SDL_FRect area = ToSdlRect(quad.Bounds());
            // An opaque colour replaces what is under it: the software renderer fills without
            // blending many times faster, with the same pixels.
            const uint8_t alpha = ToByte(tint.a);
            SDL_SetRenderDrawBlendMode(_renderer,
                                       alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b),
                                   alpha);
            SDL_RenderFillRectF(_renderer, &area);
            ++_stats.drawCalls;
        } else {
            DrawPolygon(nullptr,
                        {{quad.bottomLeft.x, quad.bottomLeft.y, 0, 0},
                         {quad.topLeft.x, quad.topLeft.y, 0, 1},
                         {quad.topRight.x, quad.topRight.y, 1, 1},
                         {quad.bottomRight.x, quad.bottomRight.y, 1, 0}},
                        tint);
        }
        return;
    }
    DrawTexturedQuad(*sprite->Texture(), quad, UvRectOf(*sprite), tint);
}

void Renderer::DrawTexture(const Texture& texture, const Quad& quad, math::Color tint) {
    if (_isRecording) {
        Record({.kind = DrawKind::Texture, .texture = &texture, .quad = quad, .tint = tint});
        return;
    }
    if (tint.a <= 0 || IsCulled(quad.Bounds())) {
        return;
    }
    DrawTexturedQuad(texture, quad, math::Rect(0, 0, 1, 1), tint);
}

void Renderer::DrawTexturedQuad(const Texture& picture, const Quad& quad, const math::Rect& uvRect,
                                math::Color tint) {
    SDL_Texture* texture = NativeOf(picture);
    // Nothing is drawn if the native texture is missing or the uv rectangle is empty or inverted.
    if (texture == nullptr || uvRect.width <= 0 || uvRect.height <= 0) {
        return;
    }
    const int textureWidth = picture.Width();
    const int textureHeight = picture.Height();
    // Texture rows run downwards: the top of the uv rectangle is the smaller SDL row.
    const float sourceX = uvRect.x * textureWidth;
    // In a texture 64 pixels high, uv from 0.5 to 0.75 starts at row (1 - 0.75) × 64 = 16 and
    // covers 16 rows.
    const float sourceY = (1 - uvRect.YMax()) * textureHeight;
    const float sourceWidth = uvRect.width * textureWidth;
    const float sourceHeight = uvRect.height * textureHeight;
    // SDL's copy takes an integer source rectangle. A region that starts or ends inside a pixel
    // would be shifted by rounding, so it goes to DrawPolygon, which keeps fractional uv.
    const bool isWholePixels =
        IsWhole(sourceX) && IsWhole(sourceY) && IsWhole(sourceWidth) && IsWhole(sourceHeight);
    if (quad.IsAxisAligned() && isWholePixels) {
        // The blitter is much faster than triangles on the software path.
        const SDL_Rect source{static_cast<int>(std::lround(sourceX)),
                              static_cast<int>(std::lround(sourceY)),
                              static_cast<int>(std::lround(sourceWidth)),
                              static_cast<int>(std::lround(sourceHeight))};
        // Edges on whole pixels, each rounded once: the software renderer truncates a float
        // rectangle's position and size apart, which leaves a pixel gap between two pictures
        // that meet at a fractional edge (the seams of a nine-slice panel at a fractional
        // scale). Rounded edges meet exactly.
        const SDL_FRect exact = ToSdlRect(quad.Bounds());
        const float left = std::round(exact.x);
        const float top = std::round(exact.y);
        // The size is the difference of two rounded edges, not a rounded size. Pictures spanning 0
        // to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21, so they share the edge at 10.
        const SDL_FRect target{left, top, std::round(exact.x + exact.w) - left,
                               std::round(exact.y + exact.h) - top};
        // Both edges can round to the same pixel: a strip from 3.1 to 3.4 has width 0 and is not
        // drawn.
        if (target.w <= 0 || target.h <= 0) {
            return;
        }
        const uint8_t red = ToByte(tint.r);
        const uint8_t green = ToByte(tint.g);
        const uint8_t blue = ToByte(tint.b);
        const uint8_t alpha = ToByte(tint.a);
        // Blending an opaque picture gives the pixels a plain copy gives, at many times the
        // cost on the software renderer; a picture of one colour is a fill, cheaper still.
        Texture::RegionContent content;
        // Below full alpha the picture must be blended whatever its pixels hold, so inspecting
        // them would be wasted work.
        if (alpha == 255) {
            content = picture.Inspect(source.x, source.y, source.w, source.h);
        }
        SDL_Color fill{};
        // The three calls write into fill as they go, so it is used only when all of them succeed.
        // A white region tinted with red 200 fills with 200; a channel of 128 tinted with 100
        // fails and the picture is blitted.
        if (content.isOpaque && content.isUniform && ModulateExactly(content.r, red, &fill.r) &&
            ModulateExactly(content.g, green, &fill.g) &&
            ModulateExactly(content.b, blue, &fill.b)) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, fill.r, fill.g, fill.b, 255);
            SDL_RenderFillRectF(_renderer, &target);
            ++_stats.drawCalls;
            return;
        }
        // SDL stores the blend mode and both mods in the texture, and an earlier draw may have
        // left other values there, so all three are set before each copy.
        SDL_SetTextureBlendMode(texture,
                                content.isOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, red, green, blue);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_RenderCopyF(_renderer, texture, &source, &target);
        ++_stats.drawCalls;
        return;
    }
    // Turned quads and fractional source regions end here. The uv corners stay y up, as the quad
    // is; DrawPolygon does the flip.
    DrawPolygon(texture,
                {{quad.bottomLeft.x, quad.bottomLeft.y, uvRect.x, uvRect.y},
                 {quad.topLeft.x, quad.topLeft.y, uvRect.x, uvRect.YMax()},
                 {quad.topRight.x, quad.topRight.y, uvRect.XMax(), uvRect.YMax()},
                 {quad.bottomRight.x, quad.bottomRight.y, uvRect.XMax(), uvRect.y}},
                tint);
}

// Every triangle starts at the first vertex, so the whole shape must be visible from it: any
// corner of a convex quad will do, and a radial fill passes its centre first. All vertices get the
// same colour, which makes the tint even.
void Renderer::DrawPolygon(SDL_Texture* texture, const std::vector<Vertex>& fan, math::Color tint) {
    if (fan.size() < 3) {
        return;
    }
    const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(fan.size());
    for (const Vertex& vertex : fan) {
        // Both the position and v are flipped here, since SDL measures each of them downwards.
        vertices.push_back({ToSdlPoint({vertex.x, vertex.y}), color, {vertex.u, 1 - vertex.v}});
    }
    std::vector<int> indices;
    indices.reserve((fan.size() - 2) * 3);
    // n vertices give n - 2 triangles: four give the indices 0, 1, 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    if (texture != nullptr) {
        // Geometry takes its tint from the vertices; a mod or an opaque copy's blend mode left
        // by a blit must not apply to it.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++_stats.drawCalls;
}

SDL_Texture* Renderer::NativeOf(const Texture& texture) {
    // The SDL copy is a cache of the texture's pixels, not part of its observable state.
    return const_cast<Texture&>(texture).NativeFor(_renderer, _id);
}

// Turns the sprite's pixel region into fractions of its texture, still y up. A region at (32, 0)
// of 32 × 32 pixels in a 128 × 64 texture gives (0.25, 0, 0.25, 0.5). The texture must have a
// non-zero size.
math::Rect Renderer::UvRectOf(const Sprite& sprite) const {
    const float width = static_cast<float>(sprite.Texture()->Width());
    const float height = static_cast<float>(sprite.Texture()->Height());
    const math::Rect& region = sprite.Region();
    return math::Rect(region.x / width, region.y / height, region.width / width,
                      region.height / height);
}

// ---- nine-slice ----

void Renderer::DrawNineSlice(const Sprite& sprite, const Quad& quad, math::Color tint,
                             float borderScale) {
    if (_isRecording) {
        Record({.kind = DrawKind::NineSlice,
                .sprite = &sprite,
                .quad = quad,
                .tint = tint,
                .value = borderScale});
        return;
    }
    const SpriteBorder& border = sprite.Border();
    const float width = quad.Width();
    const float height = quad.Height();
    // Without borders there is nothing to slice. The size test also keeps the divisions by width
    // and height below from dividing by zero.
    if (border.IsZero() || width <= 0 || height <= 0) {
        DrawQuad(&sprite, quad, tint);
        return;
    }
    if (tint.a <= 0 || IsCulled(quad.Bounds())) {
        return;
    }
    float left = border.left * borderScale;
    float right = border.right * borderScale;
    float bottom = border.bottom * borderScale;
    float top = border.top * borderScale;
    // Too small for both borders: shrink them together, as a phone's nine-patch does.
    if (left + right > width) {
        // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5. Both inner cuts then
        // fall at 0.75, so the middle column is empty and the loop skips it.
        const float shrink = width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > height) {
        const float shrink = height / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    // Cuts as fractions of the quad, so that Quad::Sub also works on a turned panel. A width of
    // 100 with borders of 10 and 20 gives 0, 0.1, 0.8 and 1.
    const std::array<float, 4> xs{0, left / width, 1 - right / width, 1};
    const std::array<float, 4> ys{0, bottom / height, 1 - top / height, 1};

    const math::Rect uv = UvRectOf(sprite);
    const float textureWidth = static_cast<float>(sprite.Texture()->Width());
    const float textureHeight = static_cast<float>(sprite.Texture()->Height());
    // The cuts in the texture use the border's own size, without borderScale or the shrink: those
    // change how large a corner appears, not which pixels it shows.
    const std::array<float, 4> us{uv.x, uv.x + border.left / textureWidth,
                                  uv.XMax() - border.right / textureWidth, uv.XMax()};
    const std::array<float, 4> vs{uv.y, uv.y + border.bottom / textureHeight,
                                  uv.YMax() - border.top / textureHeight, uv.YMax()};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const math::Rect cell(xs[column], ys[row], xs[column + 1] - xs[column],
                                  ys[row + 1] - ys[row]);
            const math::Rect cellUv(us[column], vs[row], us[column + 1] - us[column],
                                    vs[row + 1] - vs[row]);
            // A side without a border gives an empty cell, and borders that overlap within the
            // sprite give a negative uv size; neither has anything to draw.
            if (cell.width <= 0 || cell.height <= 0 || cellUv.width <= 0 || cellUv.height <= 0) {
                continue;
            }
            // Calls DrawTexturedQuad directly because the whole panel has already passed the cull
            // test; each cell drawn adds its own draw call.
            DrawTexturedQuad(*sprite.Texture(), quad.Sub(cell), cellUv, tint);
        }
    }
}

// ---- fills ----

void Renderer::DrawFilled(const Sprite* sprite, const Quad& quad, math::Color tint,
                          FillMethod method, float amount, FillOrigin origin,
                          FillDirection direction) {
    if (_isRecording) {
        Record({.kind = DrawKind::Filled,
                .sprite = sprite,
                .quad = quad,
                .tint = tint,
                .value = amount,
                .method = method,
                .origin = origin,
                .direction = direction});
        return;
    }
    // The clamp runs when drawing, not when recording, so the recorded value is the one the caller
    // gave.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || tint.a <= 0 || IsCulled(quad.Bounds())) {
        return;
    }
    // A full fill is the plain picture, so it can use DrawQuad's cheaper paths. It also keeps the
    // radial sweep below under 360°.
    if (amount >= 1) {
        DrawQuad(sprite, quad, tint);
        return;
    }
    const math::Rect uv = sprite != nullptr ? UvRectOf(*sprite) : math::Rect(0, 0, 1, 1);
    // Cuts the uv rectangle by the same fractions as the quad, so a partial fill uncovers the
    // picture instead of squeezing it.
    auto uvOf = [&](const math::Rect& part) {
        return math::Rect(uv.x + part.x * uv.width, uv.y + part.y * uv.height,
                          part.width * uv.width, part.height * uv.height);
    };
    if (method != FillMethod::Radial360) {
        math::Rect part(0, 0, 1, 1);
        // Horizontal fills grow from the left unless the origin is Right, and the remaining method
        // grows from the bottom unless it is Top; other origins fall back to those defaults. An
        // amount of 0.25 from the right keeps x from 0.75 to 1.
        if (method == FillMethod::Horizontal) {
            part = origin == FillOrigin::Right ? math::Rect(1 - amount, 0, amount, 1)
                                               : math::Rect(0, 0, amount, 1);
        } else {
            part = origin == FillOrigin::Top ? math::Rect(0, 1 - amount, 1, amount)
                                             : math::Rect(0, 0, 1, amount);
        }
        if (sprite == nullptr) {
            DrawQuad(nullptr, quad.Sub(part), tint);
        } else {
            // A cut inside a texture pixel, such as 0.25 of a region 10 pixels wide, is not a
            // whole source rectangle and is drawn as triangles.
            DrawTexturedQuad(*sprite->Texture(), quad.Sub(part), uvOf(part), tint);
        }
        return;
    }

    // Radial: a fan about the centre. The sweep runs in the unit square of the picture, so a
    // quarter of the amount always reaches a corner, whatever the picture's proportions.
    const float start = RadialStartDegrees(origin);
    const float sign = direction == FillDirection::Clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // These angles are distances along the sweep from its start, whichever way it turns; start and
    // sign turn them back into real angles when the vertices are added.
    std::vector<float> angles{0};
    // Corners sit at 45° + k·90°; each one crossed inside the sweep is a vertex of the fan.
    for (int k = 0; k < 8; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        // How far the sweep travels to reach this corner. Clockwise from the top, the corner at
        // 45° gives -(45 - 90) + 720 = 765, and 45 after fmod. Adding 720 keeps the value positive
        // for every start and direction, since fmod would keep a negative sign.
        const float along = std::fmod(sign * (corner - start) + 720.0f, 360.0f);
        // The bounds are strict because the start is already in the list and the end is added
        // after the loop.
        if (along > 0 && along < sweep) {
            angles.push_back(along);
        }
    }
    std::sort(angles.begin(), angles.end());
    // Eight steps go round the square twice, so each corner can appear twice. The values are exact
    // multiples of 45, so comparing them for equality is reliable once they are sorted.
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    // Half a fill clockwise from the top ends with 0, 45, 135 and 180, which with the centre makes
    // three triangles.
    angles.push_back(sweep);

    std::vector<Vertex> fan;
    auto addVertex = [&](math::Vector2 fraction) {
        const math::Vector2 point = quad.Map(fraction.x, fraction.y);
        fan.push_back(
            {point.x, point.y, uv.x + fraction.x * uv.width, uv.y + fraction.y * uv.height});
    };
    addVertex({0.5f, 0.5f});
    for (float along : angles) {
        addVertex(SquareEdgePoint(start + sign * along));
    }
    DrawPolygon(sprite != nullptr ? NativeOf(*sprite->Texture()) : nullptr, fan, tint);
}

// ---- clipping ----

void Renderer::PushClip(const math::Rect& rect) {
    if (_isRecording) {
        // Kept while recording too: a drawer may ask for the clip in force.
        Record({.kind = DrawKind::PushClip, .clip = rect});
        // Record culls against this stack, so it has to follow the pushes and pops as they would
        // be when drawing. The recorded rectangle is the caller's own; Replay intersects it again.
        _clips.push_back(Intersect(rect, CurrentClip()));
        return;
    }
    // Stores the overlap with the clip in force, so a nested clip can only shrink: 50 to 150
    // inside 0 to 100 becomes 50 to 100. PopClip can then simply drop the last entry.
    _clips.push_back(Intersect(rect, CurrentClip()));
    ApplyClip();
}

void Renderer::PopClip() {
    // An unmatched pop is neither applied nor recorded, so a replay does not meet it again.
    if (_clips.empty()) {
        core::Log::Error("Renderer: PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    if (_isRecording) {
        Record({.kind = DrawKind::PopClip});
        return;
    }
    ApplyClip();
}

// With no clip pushed this is the whole target, so the same test culls draws that lie off screen.
math::Rect Renderer::CurrentClip() const {
    if (_clips.empty()) {
        return math::Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    }
    return _clips.back();
}

void Renderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const math::Rect& clip = _clips.back();
    const int left = static_cast<int>(std::lround(clip.x));
    const int right = static_cast<int>(std::lround(clip.XMax()));
    // SDL's top edge comes from the upper y. In a target 100 pixels high, a clip from y 10 to 30
    // gives top 70 and bottom 90. Edges are rounded rather than sizes, so clips that meet share a
    // pixel boundary.
    const int top = static_cast<int>(std::lround(static_cast<float>(_height) - clip.YMax()));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(_height) - clip.y));
    // An empty clip culls every draw before it reaches SDL (IsCulled), so a 0 size is fine.
    const SDL_Rect area{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(_renderer, &area);
}

// Adds to the culled count as well as testing. It works on the bounding box, so a turned quad may
// still be drawn when just an empty corner of its box is visible.
bool Renderer::IsCulled(const math::Rect& bounds) {
    const math::Rect visible = Intersect(bounds, CurrentClip());
    if (visible.width <= 0 || visible.height <= 0) {
        ++_stats.culled;
        return true;
    }
    return false;
}

// ---- drawing only what changed ----

namespace {

// FNV-1a over the bytes of each value, in order.
class Fingerprint {
public:
    // Numbers and enumerations only: anything else has its own overload below, so that a
    // pointer is never taken for its address by mistake.
    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Add(const T& value) {
        // Hashes the stored bytes, so values that compare equal but differ in bits, such as 0.0
        // and -0.0, count as a change; the cost is one extra redraw.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            _value = (_value ^ bytes[i]) * 1099511628211ull;
        }
    }
    // Structures are added field by field, so padding bytes, whose content is undefined, never
    // enter the hash.
    void Add(const math::Rect& rect) { AddAll(rect.x, rect.y, rect.width, rect.height); }
    void Add(math::Vector2 point) { AddAll(point.x, point.y); }
    void Add(math::Color color) { AddAll(color.r, color.g, color.b, color.a); }
    void Add(const Quad& quad) {
        AddAll(quad.bottomLeft, quad.topLeft, quad.topRight, quad.bottomRight);
    }
    // A picture by what it shows: never by its address, which a new picture may reuse.
    void Add(const Texture* texture) {
        if (texture == nullptr) {
            Add(uint64_t{0});
            return;
        }
        AddAll(texture->Serial(), texture->Version(), texture->Filter());
    }
    void Add(const Sprite* sprite) {
        if (sprite == nullptr) {
            Add(uint64_t{0});
            return;
        }
        const SpriteBorder& border = sprite->Border();
        AddAll(static_cast<const Texture*>(sprite->Texture().get()), sprite->Region(), border.left,
               border.bottom, border.right, border.top);
    }
    // The fold adds the values from left to right, so their order is part of the fingerprint.
    template <typename... Values>
    void AddAll(const Values&... values) {
        (Add(values), ...);
    }
    uint64_t Value() const { return _value; }
    // Lets Record carry on from the fingerprint of the draws before it.
    void Seed(uint64_t value) { _value = value; }

private:
    uint64_t _value = 14695981039346656037ull;
};

}  // namespace

void Renderer::BeginRecording(math::Color clearColor) {
    RefreshSize();
    _recorded.clear();
    _clips.clear();
    // Kept apart from _stats.culled, which BeginFrame sets to zero before the replay.
    _recordedCulled = 0;
    _recordedClear = clearColor;
    Fingerprint print;
    // The clear colour starts the fingerprint, so a changed background alone is enough to redraw.
    print.Add(clearColor);
    _recordedPrint = print.Value();
    _isRecording = true;
    _isInFrame = true;
}

void Renderer::Record(const RecordedDraw& draw) {
    // What drawing would cull leaves no mark: a ring turning where a mask hides it changes
    // nothing on screen.
    const bool isPicture = draw.kind != DrawKind::PushClip && draw.kind != DrawKind::PopClip;
    const bool isEmptyFill = draw.kind == DrawKind::Filled && draw.value <= 0;
    if (isPicture && (draw.tint.a <= 0 || isEmptyFill)) {
        return;
    }
    if (isPicture) {
        // Tests the clip without IsCulled, which would count into the statistics of the last drawn
        // frame.
        const math::Rect visible = Intersect(draw.quad.Bounds(), CurrentClip());
        if (visible.width <= 0 || visible.height <= 0) {
            ++_recordedCulled;
            return;
        }
    }
    Fingerprint print;
    // Continuing from the previous value makes the order count: the same two draws swapped may
    // overlap differently, and they give another fingerprint.
    print.Seed(_recordedPrint);
    print.Add(draw.kind);
    // Each kind adds the fields its replay uses. A new field that affects the pixels must be added
    // here too, or a change to it alone would leave the old frame on screen.
    switch (draw.kind) {
        case DrawKind::Quad:
            print.AddAll(draw.sprite, draw.quad, draw.tint);
            break;
        case DrawKind::NineSlice:
            print.AddAll(draw.sprite, draw.quad, draw.tint, draw.value);
            break;
        case DrawKind::Filled:
            print.AddAll(draw.sprite, draw.quad, draw.tint, draw.value, draw.method, draw.origin,
                         draw.direction);
            break;
        case DrawKind::Texture:
            print.AddAll(draw.texture, draw.quad, draw.tint);
            break;
        case DrawKind::PushClip:
            print.Add(draw.clip);
            break;
        case DrawKind::PopClip:
            break;
    }
    _recordedPrint = print.Value();
    _recorded.push_back(draw);
}

// Goes back through the public draw methods, so _isRecording must be false by now; otherwise they
// would append to _recorded while PresentRecording is iterating over it.
void Renderer::Replay(const RecordedDraw& draw) {
    switch (draw.kind) {
        case DrawKind::Quad:
            DrawQuad(draw.sprite, draw.quad, draw.tint);
            break;
        case DrawKind::NineSlice:
            DrawNineSlice(*draw.sprite, draw.quad, draw.tint, draw.value);
            break;
        case DrawKind::Filled:
            DrawFilled(draw.sprite, draw.quad, draw.tint, draw.method, draw.value, draw.origin,
                       draw.direction);
            break;
        case DrawKind::Texture:
            DrawTexture(*draw.texture, draw.quad, draw.tint);
            break;
        case DrawKind::PushClip:
            PushClip(draw.clip);
            break;
        case DrawKind::PopClip:
            PopClip();
            break;
    }
}

// For when the shown frame can no longer be relied on: the flag makes the next PresentRecording
// draw whatever its fingerprint, and the request asks for a frame in which that can happen.
void Renderer::Invalidate() {
    _isPresentedStale = true;
    core::FrameRequest::Raise();
}

// Returns true only when a frame was drawn and presented; false means the last one still stands or
// no recording was begun.
bool Renderer::PresentRecording() {
    if (!_isRecording) {
        core::Log::Error("Renderer: PresentRecording without BeginRecording");
        return false;
    }
    _isRecording = false;
    _isInFrame = false;
    _clips.clear();
    // The size is compared separately because the fingerprint does not include it, yet the y flip
    // depends on the height.
    const bool isUnchanged = !_isPresentedStale && _recordedPrint == _presentedPrint &&
                             _width == _presentedWidth && _height == _presentedHeight;
    if (isUnchanged) {
        _recorded.clear();
        ++_stats.unchanged;
        return false;
    }
    BeginFrame(_recordedClear);
    // Added after BeginFrame, which has just reset the count; these draws were dropped while
    // recording and are not replayed.
    _stats.culled += _recordedCulled;
    for (const RecordedDraw& draw : _recorded) {
        Replay(draw);
    }
    _recorded.clear();
    EndFrame();
    _presentedPrint = _recordedPrint;
    _presentedWidth = _width;
    _presentedHeight = _height;
    // Has to come after BeginFrame, which sets the flag. Clearing it earlier would make every
    // later recording draw again.
    _isPresentedStale = false;
    return true;
}

// ---- read-back ----

PixelBuffer Renderer::ReadPixels() {
    if (_width <= 0 || _height <= 0) {
        return {};
    }
    if (SDL_Texture* target = DrawTarget()) {
        SDL_SetRenderTarget(_renderer, target);
    }
    // Read the whole target, not just the part inside a pushed clip.
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The cast comes first so that the product is computed in size_t rather than int. Each pixel
    // takes four bytes, so 100 × 50 needs 20000.
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * _height * 4);
    const int result =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), _width * 4);
    // Puts the clip in force back, so reading in the middle of a frame does not change the draws
    // that follow.
    ApplyClip();
    if (result != 0) {
        core::Log::Error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
        return {};
    }
    return PixelBuffer(_width, _height, std::move(pixels));
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    const PixelBuffer pixels = ReadPixels();
    if (pixels.IsEmpty()) {
        if (error != nullptr) {
            *error = std::string("Cannot read the frame for a screenshot: ") + SDL_GetError();
        }
        return false;
    }
    return pixels.SavePng(path, error);
}

// ---- the one conversion to SDL's pixels (y down from the top) ----

SDL_FPoint Renderer::ToSdlPoint(math::Vector2 point) const {
    return {point.x, static_cast<float>(_height) - point.y};
}

SDL_FRect Renderer::ToSdlRect(const math::Rect& rect) const {
    // SDL places a rectangle by its top-left corner, so the upper edge is the one flipped: in a
    // height of 200, a rectangle from y 50 to 80 starts at 120 and keeps its height of 30.
    return {rect.x, static_cast<float>(_height) - rect.YMax(), rect.width, rect.height};
}

}  // namespace engine::render
