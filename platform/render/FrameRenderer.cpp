#include "platform/render/FrameRenderer.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/UiLayer.hpp"

namespace render {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// Keeps the texture when it is width x height, else makes one of that size (null when SDL cannot).
void Resize(SDL_Renderer* renderer, SDL_Texture*& texture, int width, int height) {
    int w = 0, h = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (texture != nullptr && w == width && h == height) return;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
}

// Distance in front of the camera of a world point.
float DepthOf(const Camera& camera, engine::Vector3 world) { return camera.WorldToViewportPoint(world).z; }

}  // namespace

// The post effects' view of one camera's draw.
class FrameRenderer::Pass final : public PostEffectPass {
public:
    Pass(FrameRenderer& frame, const Camera& camera, int width, int height)
        : frame_(frame), camera_(camera), width_(width), height_(height) {}
    void Blit(const Material& material, const MaterialPropertyBlock* block) override {
        // The whole view as one quad just in front of the near plane.
        Geometry& g = frame_.scratch_;
        g.Clear();
        const float z = camera_.NearClipPlane() + 1e-3f;
        const engine::Vector3 corners[4] = {camera_.ScreenToWorldPoint({0.0f, 0.0f, z}),
                                            camera_.ScreenToWorldPoint({static_cast<float>(camera_.PixelWidth()), 0.0f, z}),
                                            camera_.ScreenToWorldPoint({static_cast<float>(camera_.PixelWidth()),
                                                                        static_cast<float>(camera_.PixelHeight()), z}),
                                            camera_.ScreenToWorldPoint({0.0f, static_cast<float>(camera_.PixelHeight()), z})};
        g.AddQuad(corners, engine::Color::White());
        Programs::Apply(material.Program(), PropertyLookup(block, &material), g);
        const bool fog = RenderSettings::fog;
        RenderSettings::fog = false;  // a copy of the frame is not fogged again
        frame_.Submit(camera_, width_, height_, g, material.Blend());
        RenderSettings::fog = fog;
    }

private:
    FrameRenderer& frame_;
    const Camera& camera_;
    int width_;
    int height_;
};

// The interface layers' view of one place of drawing: a camera's view or the whole frame.
class FrameRenderer::InterfacePass final : public UiPass {
public:
    InterfacePass(FrameRenderer& frame, const Camera* camera, int width, int height)
        : frame_(frame), camera_(camera), width_(width), height_(height) {}
    void Draw(Geometry& geometry, BlendMode blend, const engine::Rect* clip) override {
        if (clip != nullptr && (clip->width <= 0.0f || clip->height <= 0.0f)) return;  // wholly masked
        if (camera_ == nullptr && frame_.software_) {
            frame_.KeepOverlayDraw(geometry, blend, clip);
            return;
        }
        Put(geometry, blend, clip);
    }
    // Draws what it is given at once.
    void Put(Geometry& geometry, BlendMode blend, const engine::Rect* clip) {
        if (clip != nullptr || clipped_) frame_.SetClip(clip, height_);
        clipped_ = clip != nullptr;
        const bool fog = RenderSettings::fog;
        RenderSettings::fog = false;  // the interface is never fogged
        if (camera_ != nullptr) {
            frame_.Submit(*camera_, width_, height_, geometry, blend);
        } else {
            frame_.SubmitPixels(width_, height_, geometry, blend);
        }
        RenderSettings::fog = fog;
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void End() {
        if (camera_ == nullptr && frame_.software_) frame_.DrawOverlayDraws(*this, width_, height_);
        if (clipped_) frame_.SetClip(nullptr, height_);
        frame_.Flush();
    }

private:
    FrameRenderer& frame_;
    const Camera* camera_;
    int width_;
    int height_;
    bool clipped_ = false;
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_RendererInfo info;
    software_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Camera::SetImmediateRenderer(this, [this](Camera& camera) {
        ShaderGlobals::SetTime(engine::Time::GameTime());
        DrawCamera(camera);
        SDL_SetRenderTarget(renderer_, nullptr);
    });
}

FrameRenderer::~FrameRenderer() {
    Camera::ClearImmediateRenderer(this);
    for (auto& [key, uploaded] : textures_) SDL_DestroyTexture(uploaded.texture);
    for (auto& [key, copy] : prescaled_) SDL_DestroyTexture(copy.texture);
    for (auto& [key, target] : targets_) SDL_DestroyTexture(target);
    if (tinted_.texture != nullptr) SDL_DestroyTexture(tinted_.texture);
}

std::vector<Camera*> FrameRenderer::CameraOrder() {
    std::vector<Camera*> cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

std::vector<Renderer*> FrameRenderer::DrawOrder(const Camera& camera) {
    struct Entry {
        Renderer* renderer;
        float distance;
    };
    std::vector<Entry> entries;
    for (Renderer* r : Renderer::LiveRenderers()) {
        if (!camera.Draws(r->GetGameObject().Layer()) || !r->IsVisibleFrom(camera)) continue;
        entries.push_back({r, DepthOf(camera, r->WorldBounds().center)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder()) return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.distance > b.distance;
    });
    std::vector<Renderer*> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.renderer);
    return order;
}

void FrameRenderer::DrawFrame() {
    stats_ = {};
    ShaderGlobals::SetTime(engine::Time::GameTime());
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (Camera* camera : CameraOrder()) DrawCamera(*camera);
    DrawUiLayers(nullptr, width_, height_);
    Graphics::ClearPending();
    DebugLines::ClearPending();
}

void FrameRenderer::DrawCamera(Camera& camera) {
    ++stats_.cameras;
    camera.RunPreDrawHooks();
    const RenderTexture* target = camera.TargetTexture().get();
    int width = width_;
    int height = height_;
    if (target != nullptr) {
        SDL_SetRenderTarget(renderer_, TargetFor(*target));
        width = target->Width();
        height = target->Height();
    }
    if (camera.ClearFlags() == CameraClearFlags::SolidColor || camera.ClearFlags() == CameraClearFlags::Skybox) {
        const engine::Color c = camera.BackgroundColor();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderClear(renderer_);
    }
    for (Renderer* r : DrawOrder(camera)) {
        ++stats_.renderers;
        scratch_.Clear();
        r->BuildGeometry(scratch_);
        const Material* material = r->SharedMaterial().get();
        Programs::Apply(r->Program(), PropertyLookup(&r->PropertyBlock(), material), scratch_);
        Submit(camera, width, height, scratch_, r->Blend());
    }
    for (const InstancedDraw& draw : Graphics::Pending()) {
        if (!camera.Draws(draw.layer)) continue;
        scratch_.Clear();
        std::vector<std::size_t> firsts;
        firsts.reserve(draw.instances.size() + 1);
        for (const InstanceTransform& t : draw.instances) {
            firsts.push_back(scratch_.vertices.size());
            MeshRenderer::AppendMesh(*draw.mesh, t.position, t.rotation, t.scale, scratch_);
        }
        firsts.push_back(scratch_.vertices.size());
        const Material* material = draw.material.get();
        Programs::Apply(material != nullptr ? material->Program() : ProgramId::Unlit, PropertyLookup(&draw.block, material),
                        scratch_);
        // A "_Color" vector array in the draw's block then tints each copy by its own entry.
        if (const auto tints = draw.block.GetVectorArray(Shader::PropertyToID("_Color"))) {
            for (std::size_t i = 0; i < draw.instances.size() && i < tints->size(); ++i) {
                const Vector4 tint = (*tints)[i];
                for (std::size_t v = firsts[i]; v < firsts[i + 1]; ++v) {
                    engine::Color& c = scratch_.vertices[v].color;
                    c = {c.r * tint.x, c.g * tint.y, c.b * tint.z, c.a * tint.w};
                }
            }
        }
        Submit(camera, width, height, scratch_, material != nullptr ? material->Blend() : BlendMode::Alpha);
    }
    DrawDebugLines(camera, width, height);
    Flush();
    DrawUiLayers(&camera, width, height);
    Pass pass(*this, camera, width, height);
    for (IPostEffect* effect : std::vector<IPostEffect*>(camera.PostEffects())) {
        effect->OnRenderImage(camera, pass);
        Flush();
    }
    if (target != nullptr) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // Exactly the texture's own rectangle, whatever the renderer's viewport.
        const SDL_Rect whole{0, 0, width, height};
        SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        target->Pixels()->SetRawPixels(width, height, std::move(pixels));
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    camera.RunPostDrawHooks();
}

void FrameRenderer::DrawDebugLines(const Camera& camera, int width, int height) {
    const float half = DebugLines::kWidthPixels * 0.5f;
    for (const DebugLine& line : DebugLines::Pending()) {
        if (!camera.Draws(line.layer)) continue;
        const engine::Vector3 a = camera.WorldToViewportPoint(line.start);
        const engine::Vector3 b = camera.WorldToViewportPoint(line.end);
        const auto outside = [&](float z) { return z < camera.NearClipPlane() || z > camera.FarClipPlane(); };
        if (outside(a.z) || outside(b.z)) continue;
        // A band kWidthPixels wide around the segment in output pixels (from the lower left); a
        // segment seen end on is a square dot.
        const engine::Vector2 p{a.x * static_cast<float>(width), a.y * static_cast<float>(height)};
        const engine::Vector2 q{b.x * static_cast<float>(width), b.y * static_cast<float>(height)};
        engine::Vector2 along{q.x - p.x, q.y - p.y};
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        along = length > 1e-4f ? engine::Vector2{along.x / length * half, along.y / length * half} : engine::Vector2{half, 0.0f};
        const engine::Vector2 side{-along.y, along.x};
        const engine::Vector3 corners[4] = {{p.x - along.x - side.x, p.y - along.y - side.y, 0.0f},
                                            {q.x + along.x - side.x, q.y + along.y - side.y, 0.0f},
                                            {q.x + along.x + side.x, q.y + along.y + side.y, 0.0f},
                                            {p.x - along.x + side.x, p.y - along.y + side.y, 0.0f}};
        scratch_.Clear();
        scratch_.AddQuad(corners, line.color);
        SubmitPixels(width, height, scratch_, BlendMode::Alpha);
    }
}

int FrameRenderer::BeginBatch(const Geometry& geometry, BlendMode blend) {
    SDL_Texture* texture = geometry.texture ? Upload(geometry.texture) : nullptr;
    if (texture != batchTexture_ || blend != batchBlend_) Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    return static_cast<int>(vertices_.size());
}

namespace {
// The most pixels a quad drawn as a copy may cover, and the most all kept copies may hold.
constexpr int kMaxCopyPixels = 1 << 20;
constexpr std::int64_t kMaxPrescaledPixels = std::int64_t{1} << 24;
// How far (pixels) a corner may lie off the rectangle and still count as on it.
constexpr float kRectangleTolerance = 0.01f;

std::uint32_t Packed(SDL_Color c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// An upright, unmirrored picture drawn as triangles at its own size (within half a pixel) is put
// on whole pixels, exactly as large as the picture: with its edges near half pixels the pixel
// centres fall on texel edges, and the texels read there double or drop a column or row of a
// text's mask (a stray dot inside a bold word, uneven spacing in small windows).
void SnapUnscaledPicture(SDL_Vertex* quad, int pictureWidth, int pictureHeight) {
    float left = quad[0].position.x, right = left, top = quad[0].position.y, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, quad[i].position.x);
        right = std::max(right, quad[i].position.x);
        top = std::min(top, quad[i].position.y);
        bottom = std::max(bottom, quad[i].position.y);
    }
    if (std::abs(right - left - static_cast<float>(pictureWidth)) > 0.5f ||
        std::abs(bottom - top - static_cast<float>(pictureHeight)) > 0.5f)
        return;
    bool atLeft[4], atTop[4];
    for (int i = 0; i < 4; ++i) {
        atLeft[i] = std::abs(quad[i].position.x - left) <= kRectangleTolerance;
        atTop[i] = std::abs(quad[i].position.y - top) <= kRectangleTolerance;
        const bool atRight = std::abs(quad[i].position.x - right) <= kRectangleTolerance;
        const bool atBottom = std::abs(quad[i].position.y - bottom) <= kRectangleTolerance;
        if (atLeft[i] == atRight || atTop[i] == atBottom) return;
        if (quad[i].tex_coord.x != (atLeft[i] ? 0.0f : 1.0f) || quad[i].tex_coord.y != (atTop[i] ? 0.0f : 1.0f)) return;
    }
    const float x0 = std::round(left), y0 = std::round(top);
    for (int i = 0; i < 4; ++i) {
        quad[i].position.x = atLeft[i] ? x0 : x0 + static_cast<float>(pictureWidth);
        quad[i].position.y = atTop[i] ? y0 : y0 + static_cast<float>(pictureHeight);
    }
}
}  // namespace

bool FrameRenderer::CopyPlace(const Camera* camera, int width, int height, const Geometry& geometry, BlendMode blend,
                              SDL_Rect& place, SDL_Color& color) {
    if ((blend != BlendMode::Alpha && blend != BlendMode::Opaque) || !geometry.texture || geometry.vertices.size() != 4 ||
        geometry.indices.size() != 6)
        return false;
    SDL_FPoint corner[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const Vertex& v = geometry.vertices[i];
        engine::Color c = v.color;
        if (camera != nullptr) {
            const engine::Vector3 p = camera->WorldToViewportPoint(v.position);
            if (p.z < camera->NearClipPlane() || p.z > camera->FarClipPlane()) return false;
            c = RenderSettings::ApplyFog(v.color, p.z);
            corner[i] = {p.x * static_cast<float>(width), (1.0f - p.y) * static_cast<float>(height)};
        } else {
            corner[i] = {v.position.x, static_cast<float>(height) - v.position.y};
        }
        const SDL_Color bytes{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (i == 0) color = bytes;
        if (Packed(bytes) != Packed(color)) return false;
    }
    float left = corner[0].x, right = corner[0].x, top = corner[0].y, bottom = corner[0].y;
    for (const SDL_FPoint& p : corner) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Every corner on a corner of the rectangle, with the picture upright and unmirrored: the
    // left edge at u 0, the top edge at v 1 (v counts from the bottom of the picture).
    for (std::size_t i = 0; i < 4; ++i) {
        const bool atLeft = std::abs(corner[i].x - left) <= kRectangleTolerance;
        const bool atRight = std::abs(corner[i].x - right) <= kRectangleTolerance;
        const bool atTop = std::abs(corner[i].y - top) <= kRectangleTolerance;
        const bool atBottom = std::abs(corner[i].y - bottom) <= kRectangleTolerance;
        if (atLeft == atRight || atTop == atBottom) return false;
        const engine::Vector2 uv = geometry.vertices[i].uv;
        if (uv.x != (atLeft ? 0.0f : 1.0f) || uv.y != (atTop ? 1.0f : 0.0f)) return false;
    }
    // The size is rounded from the extent, not from the two edges rounded apart: a quad exactly as
    // large as its picture whose edges fall near half pixels would otherwise come out a pixel
    // wider or narrower and be resampled (a doubled or dropped column or row of a text's mask).
    const int w = static_cast<int>(std::lround(right - left)), h = static_cast<int>(std::lround(bottom - top));
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    if (w <= 0 || h <= 0) return false;
    // A picture larger than the copy limit (a popup's full-screen still) is drawn as a copy only
    // at its own size: untinted straight from its uploaded texture, tinted from the one tinted
    // copy kept for such pictures. SDL's software renderer fills a full-screen textured quad
    // pixel by pixel and applies a colour to a copy per pixel, each several times slower than
    // copying the pixels as they are.
    const bool unscaled = w == geometry.texture->Width() && h == geometry.texture->Height();
    const bool large = static_cast<std::int64_t>(w) * h > kMaxCopyPixels;
    if (large && !unscaled) return false;
    place = {x0, y0, w, h};
    return true;
}

bool FrameRenderer::CopyQuad(const Camera* camera, int width, int height, const Geometry& geometry, BlendMode blend) {
    SDL_Rect place{};
    SDL_Color color{};
    if (!CopyPlace(camera, width, height, geometry, blend, place, color)) return false;
    const int x0 = place.x, y0 = place.y, w = place.w, h = place.h;
    const bool large = static_cast<std::int64_t>(w) * h > kMaxCopyPixels;
    // An opaque quad replaces what is beneath even where it is transparent.
    const bool invisible = blend == BlendMode::Alpha && color.a == 0;
    if (x0 + w <= 0 || y0 + h <= 0 || x0 >= width || y0 >= height || invisible) return true;  // nothing of it shows
    SDL_Texture* copy = large ? Tinted(geometry.texture, color) : Prescaled(geometry.texture, w, h, color);
    if (copy == nullptr) return false;
    Flush();
    SDL_SetTextureBlendMode(copy, ToSdl(blend));
    SDL_RenderCopy(renderer_, copy, nullptr, &place);
    stats_.triangles += 2;
    ++stats_.copies;
    return true;
}

void FrameRenderer::SnapIfUnscaled(const Geometry& geometry, int base) {
    if (!geometry.texture || geometry.vertices.size() != 4 || geometry.indices.size() != 6) return;
    SnapUnscaledPicture(&vertices_[static_cast<std::size_t>(base)], geometry.texture->Width(), geometry.texture->Height());
}

SDL_Texture* FrameRenderer::Prescaled(const TextureHandle& texture, int w, int h, SDL_Color color) {
    const PrescaledKey key{texture.get(), texture->Revision(), w, h, Packed(color)};
    if (const auto it = prescaled_.find(key); it != prescaled_.end()) {
        if (it->second.alive.lock() == texture) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        prescaledPixels_ -= static_cast<std::int64_t>(w) * h;
        prescaled_.erase(it);
    }
    if (prescaledPixels_ + static_cast<std::int64_t>(w) * h > kMaxPrescaledPixels) {
        for (auto& [k, copy] : prescaled_) SDL_DestroyTexture(copy.texture);
        prescaled_.clear();
        prescaledPixels_ = 0;
    }
    const int sw = texture->Width(), sh = texture->Height();
    const std::vector<std::uint8_t>& source = texture->RawPixels();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const int tint[4] = {color.r, color.g, color.b, color.a};
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(sh - 1, static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * sh / (2 * h)));
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(sw - 1, static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * sw / (2 * w)));
            const std::uint8_t* in = &source[(static_cast<std::size_t>(sy) * sw + sx) * 4];
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((in[c] * tint[c] + 127) / 255);
        }
    }
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (copy == nullptr) return nullptr;
    SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    prescaled_[key] = {texture, copy};
    prescaledPixels_ += static_cast<std::int64_t>(w) * h;
    return copy;
}

SDL_Texture* FrameRenderer::Tinted(const TextureHandle& texture, SDL_Color color) {
    if (Packed(color) == 0xFFFFFFFFu) return Upload(texture);
    const PrescaledKey key{texture.get(), texture->Revision(), texture->Width(), texture->Height(), Packed(color)};
    if (tinted_.texture != nullptr && tintedKey_ == key && tinted_.alive.lock() == texture) return tinted_.texture;
    const std::vector<std::uint8_t>& source = texture->RawPixels();
    // Each channel's 256 values multiplied by the colour's, rounded as the scaled copies are.
    std::uint8_t table[4][256];
    const int tint[4] = {color.r, color.g, color.b, color.a};
    for (int c = 0; c < 4; ++c) {
        for (int v = 0; v < 256; ++v) table[c][v] = static_cast<std::uint8_t>((v * tint[c] + 127) / 255);
    }
    tintedPixels_.resize(source.size());
    for (std::size_t i = 0; i + 3 < source.size(); i += 4) {
        tintedPixels_[i] = table[0][source[i]];
        tintedPixels_[i + 1] = table[1][source[i + 1]];
        tintedPixels_[i + 2] = table[2][source[i + 2]];
        tintedPixels_[i + 3] = table[3][source[i + 3]];
    }
    Resize(renderer_, tinted_.texture, texture->Width(), texture->Height());
    tinted_.alive.reset();
    if (tinted_.texture == nullptr) return nullptr;
    SDL_UpdateTexture(tinted_.texture, nullptr, tintedPixels_.data(), texture->Width() * 4);
    tinted_.alive = texture;
    tintedKey_ = key;
    return tinted_.texture;
}

void FrameRenderer::Submit(const Camera& camera, int width, int height, Geometry& geometry, BlendMode blend) {
    if (geometry.indices.empty()) return;
    if (software_ && CopyQuad(&camera, width, height, geometry, blend)) return;
    const int base = BeginBatch(geometry, blend);
    const float nearPlane = camera.NearClipPlane();
    behind_.assign(geometry.vertices.size(), false);
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        const Vertex& v = geometry.vertices[i];
        const engine::Vector3 p = camera.WorldToViewportPoint(v.position);
        behind_[i] = p.z < nearPlane || p.z > camera.FarClipPlane();
        const engine::Color c = RenderSettings::ApplyFog(v.color, p.z);
        SDL_Vertex out;
        out.position = {p.x * static_cast<float>(width), (1.0f - p.y) * static_cast<float>(height)};
        out.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        out.tex_coord = {v.uv.x, 1.0f - v.uv.y};
        vertices_.push_back(out);
    }
    SnapIfUnscaled(geometry, base);
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const int a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
        if (behind_[a] || behind_[b] || behind_[c]) continue;
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
        ++stats_.triangles;
    }
}

void FrameRenderer::DrawUiLayers(const Camera* camera, int width, int height) {
    UiLayers::Collect(camera, uiLayers_);
    if (uiLayers_.empty()) return;
    Flush();
    InterfacePass pass(*this, camera, width, height);
    for (IUiLayer* layer : uiLayers_) layer->DrawUi(pass);
    pass.End();
}

void FrameRenderer::KeepOverlayDraw(const Geometry& geometry, BlendMode blend, const engine::Rect* clip) {
    if (overlayDrawCount_ == overlayDraws_.size()) overlayDraws_.emplace_back();
    OverlayDraw& kept = overlayDraws_[overlayDrawCount_++];
    // Assigned into kept lists, so an unchanged frame allocates nothing once they have grown.
    kept.geometry.vertices.assign(geometry.vertices.begin(), geometry.vertices.end());
    kept.geometry.indices.assign(geometry.indices.begin(), geometry.indices.end());
    kept.geometry.texture = geometry.texture;
    kept.blend = blend;
    kept.clipped = clip != nullptr;
    if (clip != nullptr) kept.clip = *clip;
}

void FrameRenderer::DrawOverlayDraws(InterfacePass& pass, int width, int height) {
    // An opaque copy over the whole output (a popup's still) replaces every pixel, so what the
    // overlay drew before it is never seen: drawing starts at the last such copy. SDL's software
    // renderer blends a full-screen fill pixel by pixel, as long as copying a whole still.
    std::size_t first = 0;
    for (std::size_t i = overlayDrawCount_; i-- > 0;) {
        const OverlayDraw& d = overlayDraws_[i];
        SDL_Rect place{};
        SDL_Color color{};
        if (d.blend == BlendMode::Opaque && !d.clipped &&
            CopyPlace(nullptr, width, height, d.geometry, d.blend, place, color) && place.x <= 0 && place.y <= 0 &&
            place.x + place.w >= width && place.y + place.h >= height) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < overlayDrawCount_; ++i) {
        OverlayDraw& d = overlayDraws_[i];
        pass.Put(d.geometry, d.blend, d.clipped ? &d.clip : nullptr);
    }
    for (std::size_t i = 0; i < overlayDrawCount_; ++i) overlayDraws_[i].geometry.texture.reset();
    overlayDrawCount_ = 0;
}

void FrameRenderer::SubmitPixels(int width, int height, Geometry& geometry, BlendMode blend) {
    if (geometry.indices.empty()) return;
    // The software renderer's triangles resample a picture even at its own size; an upright
    // picture of one colour goes as a copy, pixel for pixel when unscaled (text masks).
    if (software_ && CopyQuad(nullptr, width, height, geometry, blend)) return;
    const int base = BeginBatch(geometry, blend);
    for (const Vertex& v : geometry.vertices) {
        SDL_Vertex out;
        out.position = {v.position.x, static_cast<float>(height) - v.position.y};
        out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out.tex_coord = {v.uv.x, 1.0f - v.uv.y};
        vertices_.push_back(out);
    }
    SnapIfUnscaled(geometry, base);
    for (int index : geometry.indices) indices_.push_back(base + index);
    stats_.triangles += static_cast<int>(geometry.indices.size() / 3);
}

void FrameRenderer::SetClip(const engine::Rect* clip, int height) {
    Flush();
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->XMin()));
    const int x1 = static_cast<int>(std::ceil(clip->XMax()));
    const int top = static_cast<int>(std::floor(static_cast<float>(height) - clip->YMax()));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(height) - clip->YMin()));
    const SDL_Rect rect{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void FrameRenderer::Flush() {
    if (!indices_.empty()) {
        if (batchTexture_ != nullptr) SDL_SetTextureBlendMode(batchTexture_, ToSdl(batchBlend_));
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(batchBlend_));
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

SDL_Texture* FrameRenderer::Upload(const TextureHandle& texture) {
    Uploaded& slot = textures_[texture.get()];
    const bool stale = slot.alive.expired() || slot.alive.lock() != texture || slot.revision != texture->Revision();
    if (slot.texture != nullptr && !stale) return slot.texture;
    Resize(renderer_, slot.texture, texture->Width(), texture->Height());
    if (slot.texture == nullptr) return nullptr;
    SDL_UpdateTexture(slot.texture, nullptr, texture->RawPixels().data(), texture->Width() * 4);
    slot.alive = texture;
    slot.revision = texture->Revision();
    return slot.texture;
}

SDL_Texture* FrameRenderer::TargetFor(const RenderTexture& texture) {
    // Keyed by address: a render texture made where a destroyed one stood, or one resized, must not
    // draw into the old one's target of another size (its pixels are read back at the new size).
    SDL_Texture*& target = targets_[&texture];
    int w = 0, h = 0;
    if (target != nullptr) SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    if (target != nullptr && (w != texture.Width() || h != texture.Height())) {
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    if (target == nullptr) {
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, texture.Width(),
                                   texture.Height());
    }
    return target;
}

Texture2D FrameRenderer::ReadPixels() const {
    Texture2D out(width_, height_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4);
    out.SetRawPixels(width_, height_, std::move(pixels));
    return out;
}

}  // namespace render
