#pragma once
// The one drawing path: every enabled camera, in ascending depth, clears by its flags, runs its
// pre-draw hooks, draws the renderers on the layers it draws that its view holds (ascending
// sorting order, then farther first), the queued instanced draws and development lines, then its
// post effects; a camera with a target texture draws there and the pixels are read back into it.
// Triangles go to SDL_RenderGeometry with per-vertex colour, each vertex projected by the camera, fogged by
// its distance when fog is on. The SDL renderer may be a window's or a software renderer over a
// surface (RenderTarget makes either).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL2/SDL_render.h>

#include "platform/engine/Rect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Program.hpp"
#include "platform/render/Texture2D.hpp"

namespace render {

class Renderer;
class IUiLayer;
class RenderTexture;

// What a post effect may do to the frame its camera drew.
class PostEffectPass {
public:
    // Draws the whole view through the material (its program and blend) with the block's values.
    virtual void Blit(const Material& material, const MaterialPropertyBlock* block = nullptr) = 0;

protected:
    ~PostEffectPass() = default;
};

struct FrameStats {
    int cameras = 0;
    int renderers = 0;
    int triangles = 0;
    int copies = 0;  // upright one-colour textured quads drawn as copies of their picture
};

class FrameRenderer {
public:
    // The SDL renderer is not owned; width and height are its output size in pixels.
    FrameRenderer(SDL_Renderer* renderer, int width, int height);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws one frame of every camera (clears to black first) and drops the queued instanced draws
    // and development lines.
    void DrawFrame();
    // The output's pixels now.
    Texture2D ReadPixels() const;
    const FrameStats& Stats() const { return stats_; }

    // The renderers of a camera in the order it draws them (tests and the trace of a frame).
    static std::vector<Renderer*> DrawOrder(const Camera& camera);
    // Cameras in the order they draw.
    static std::vector<Camera*> CameraOrder();

private:
    class Pass;
    class InterfacePass;
    void DrawCamera(Camera& camera);
    // Draws the queued development lines of the camera's layers over what it drew.
    void DrawDebugLines(const Camera& camera, int width, int height);
    // Draws the interface layers of the camera (null: the overlay ones over the frame).
    void DrawUiLayers(const Camera* camera, int width, int height);
    // Appends triangles given in output pixels from the lower left corner.
    void SubmitPixels(int width, int height, Geometry& geometry, BlendMode blend);
    // Flushes and clips what follows to the rectangle (output pixels from the lower left), or
    // to nothing when null.
    void SetClip(const engine::Rect* clip, int height);
    void Submit(const Camera& camera, int width, int height, Geometry& geometry, BlendMode blend);
    // On a software renderer, draws a quad that is an upright rectangle on screen in one colour
    // with its whole picture (a sprite, in the common case) as a copy of that picture scaled to
    // the rectangle's pixels and tinted, kept between frames: SDL copies such a picture far
    // faster than it fills textured triangles, and a copy at the picture's own size is the
    // picture pixel for pixel (SDL's software triangles resample it). Without a camera the quad
    // is in output pixels (an overlay canvas's). Alpha quads blend, opaque ones replace what is
    // beneath. False when the quad is not such a quad.
    bool CopyQuad(const Camera* camera, int width, int height, const Geometry& geometry, BlendMode blend);
    // Where CopyQuad would put the quad (output pixels from the top left) and its one colour;
    // false when it is not such a quad.
    bool CopyPlace(const Camera* camera, int width, int height, const Geometry& geometry, BlendMode blend,
                   SDL_Rect& place, SDL_Color& color);
    // The overlay interface's draws of a frame are kept and drawn at its end (software renderer).
    void KeepOverlayDraw(const Geometry& geometry, BlendMode blend, const engine::Rect* clip);
    void DrawOverlayDraws(InterfacePass& pass, int width, int height);
    // The picture scaled (nearest texel) to w x h and multiplied by the colour, uploaded.
    SDL_Texture* Prescaled(const TextureHandle& texture, int w, int h, SDL_Color color);
    // The picture at its own size multiplied by the colour, uploaded (the picture's own upload
    // when the colour is white); one such copy is kept and remade when either changes.
    SDL_Texture* Tinted(const TextureHandle& texture, SDL_Color color);
    // Starts or continues the batch of the geometry's texture and blend; the index of its first vertex.
    int BeginBatch(const Geometry& geometry, BlendMode blend);
    // Puts the quad just added from base on whole pixels when it draws its picture unscaled.
    void SnapIfUnscaled(const Geometry& geometry, int base);
    // Draws the triangles gathered so far (consecutive draws of one texture and blend mode go
    // to SDL as one call).
    void Flush();
    SDL_Texture* Upload(const TextureHandle& texture);
    SDL_Texture* TargetFor(const RenderTexture& texture);

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    FrameStats stats_;
    Geometry scratch_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<bool> behind_;
    std::vector<IUiLayer*> uiLayers_;  // the interface layers of the camera drawing now
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    struct Uploaded {
        std::weak_ptr<const Texture2D> alive;
        std::uint64_t revision = 0;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Texture2D*, Uploaded> textures_;
    std::map<const RenderTexture*, SDL_Texture*> targets_;
    bool software_ = false;
    struct PrescaledKey {
        const Texture2D* texture;
        std::uint64_t revision;
        int width, height;
        std::uint32_t color;
        auto operator<=>(const PrescaledKey&) const = default;
    };
    struct PrescaledCopy {
        std::weak_ptr<const Texture2D> alive;
        SDL_Texture* texture = nullptr;
    };
    std::map<PrescaledKey, PrescaledCopy> prescaled_;
    std::int64_t prescaledPixels_ = 0;
    struct OverlayDraw {
        Geometry geometry;
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;
        engine::Rect clip;
    };
    std::vector<OverlayDraw> overlayDraws_;
    std::size_t overlayDrawCount_ = 0;
    PrescaledKey tintedKey_{};
    PrescaledCopy tinted_;
    std::vector<std::uint8_t> tintedPixels_;
};

}  // namespace render
