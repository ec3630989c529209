/*
 * Registers each render component class under a template name, together with a function that
 * copies JSON fields onto an instance. Most of these functions load the component's present values
 * into locals, let ReadField overwrite them from the JSON and hand them back through the setters,
 * so a value ReadField leaves alone goes back unchanged. Every class except Camera runs
 * ReadRenderer first, for the fields it shares with the other renderers. The particle system
 * differs in that its settings are edited in place through a reference.
 */
#include "platform/render/RenderComponents.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/ShadowProjector.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace render {
namespace {

// The fields every renderer shares: "sortingOrder" and "material" (an asset name).
void ReadRenderer(Renderer& r, const nlohmann::json& f) {
    // The order starts as the renderer's own, so whatever ReadField does not write goes back in by
    // the setter as it was.
    int order = r.SortingOrder();
    engine::ReadField(f, "sortingOrder", order);
    r.SetSortingOrder(order);
    // A missing or non-string "material" skips the lookup and keeps the material already set. The
    // type test has to come before get, which throws on a value of another type.
    if (const auto it = f.find("material"); it != f.end() && it->is_string()) {
        r.SetSharedMaterial(TextureLibrary::FindMaterial(it->get<std::string>()));
    }
}

// Reads a particle range written either as one number or as an object with "min" and "max". An
// absent key returns early and keeps the range as it stands.
void ReadRange(const nlohmann::json& f, const char* key, ParticleRange& range) {
    const auto it = f.find(key);
    if (it == f.end()) return;
    if (it->is_number()) {
        // One number fixes both ends: "startSpeed": 3 gives min 3 and max 3, a range with no
        // spread.
        range.min = range.max = it->get<float>();
    } else {
        // The two ends are read separately, straight into the range, so each keeps its present
        // value if ReadField does not write it.
        engine::ReadField(*it, "min", range.min);
        engine::ReadField(*it, "max", range.max);
    }
}

}  // namespace

// The strings given to Register are the names templates use, so renaming one breaks the templates
// that mention it. Each function takes its component by its concrete type, which lets it call that
// class's own setters.
void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Camera>("Render.Camera", [](Camera& c, const nlohmann::json& f) {
        // Every local here begins as the camera's present value. One declared with a fixed default
        // instead would reset that setting on each template that omits the field.
        float size = c.OrthographicSize();
        TransparencySortMode mode = c.GetTransparencySortMode();
        engine::Vector3 axis = c.TransparencySortAxis();
        int mask = c.CullingMask();
        float depth = c.Depth();
        CameraClearFlags clear = c.ClearFlags();
        engine::Color background = c.BackgroundColor();
        engine::ReadField(f, "orthographicSize", size);
        engine::ReadField(f, "transparencySortMode", mode);
        engine::ReadField(f, "transparencySortAxis", axis);
        engine::ReadField(f, "cullingMask", mask);
        engine::ReadField(f, "depth", depth);
        engine::ReadField(f, "clearFlags", clear);
        engine::ReadField(f, "backgroundColor", background);
        // The setters run whether or not the JSON held the field; for an omitted one this stores
        // the camera's own value again.
        c.SetOrthographicSize(size);
        c.SetTransparencySortMode(mode);
        c.SetTransparencySortAxis(axis);
        c.SetCullingMask(mask);
        c.SetDepth(depth);
        c.SetClearFlags(clear);
        c.SetBackgroundColor(background);
    });
    registry.Register<SpriteRenderer>("Render.SpriteRenderer", [](SpriteRenderer& s, const nlohmann::json& f) {
        ReadRenderer(s, f);
        engine::Color color = s.Color();
        engine::Vector2 size = s.Size();
        engine::Vector2 pivot = s.Pivot();
        engine::ReadField(f, "color", color);
        engine::ReadField(f, "size", size);
        engine::ReadField(f, "pivot", pivot);
        s.SetColor(color);
        s.SetSize(size);
        s.SetPivot(pivot);
        // The sprite is given by texture name and looked up in the library. Without a string here
        // SetSprite is not called, so the present sprite stays.
        if (const auto it = f.find("sprite"); it != f.end() && it->is_string()) {
            s.SetSprite(TextureLibrary::Texture(it->get<std::string>()));
        }
    });
    registry.Register<ShadowProjector>("Render.ShadowProjector", [](ShadowProjector& p, const nlohmann::json& f) {
        ReadRenderer(p, f);
        engine::Color color = p.ShadowColor();
        engine::Vector2 size = p.Size();
        engine::ReadField(f, "shadowColor", color);
        engine::ReadField(f, "size", size);
        p.SetShadowColor(color);
        p.SetSize(size);
    });
    // The JSON sets only the shared renderer fields on a mesh renderer: the sorting order and the
    // material.
    registry.Register<MeshRenderer>("Render.MeshRenderer",
                                    [](MeshRenderer& m, const nlohmann::json& f) { ReadRenderer(m, f); });
    registry.Register<LineRenderer>("Render.LineRenderer", [](LineRenderer& l, const nlohmann::json& f) {
        ReadRenderer(l, f);
        // Widths and colours are set in pairs, so both halves are loaded first. With a present
        // start width of 2 and a template that gives only "endWidth": 5, SetWidths receives 2 and
        // 5.
        float start = l.StartWidth(), end = l.EndWidth();
        engine::Color startColor = l.StartColor(), endColor = l.EndColor();
        bool loop = l.Loop(), world = l.UseWorldSpace();
        engine::ReadField(f, "startWidth", start);
        engine::ReadField(f, "endWidth", end);
        engine::ReadField(f, "startColor", startColor);
        engine::ReadField(f, "endColor", endColor);
        engine::ReadField(f, "loop", loop);
        engine::ReadField(f, "useWorldSpace", world);
        l.SetWidths(start, end);
        l.SetColors(startColor, endColor);
        l.SetLoop(loop);
        l.SetUseWorldSpace(world);
    });
    registry.Register<TrailRenderer>("Render.TrailRenderer", [](TrailRenderer& t, const nlohmann::json& f) {
        ReadRenderer(t, f);
        // The three numbers are loaded together but go back through separate setters, so they do
        // not depend on each other.
        float time = t.Time(), minVertexDistance = t.MinVertexDistance(), widthMultiplier = t.WidthMultiplier();
        engine::Color head = t.EndColor(), tail = t.StartColor();
        bool emitting = t.Emitting();
        engine::ReadField(f, "time", time);
        engine::ReadField(f, "minVertexDistance", minVertexDistance);
        engine::ReadField(f, "widthMultiplier", widthMultiplier);
        engine::ReadField(f, "headColor", head);
        engine::ReadField(f, "tailColor", tail);
        engine::ReadField(f, "emitting", emitting);
        t.SetTime(time);
        t.SetMinVertexDistance(minVertexDistance);
        t.SetWidthMultiplier(widthMultiplier);
        t.SetColorGradient(head, tail);
        t.SetEmitting(emitting);
    });
    registry.Register<ParticleSystem>("Render.ParticleSystem", [](ParticleSystem& p, const nlohmann::json& f) {
        ReadRenderer(p, f);
        // A reference to the component's own settings: each read below writes straight into them,
        // and no setter call follows. Making this a copy would silently lose every field.
        ParticleSettings& s = p.Settings();
        engine::ReadField(f, "duration", s.duration);
        engine::ReadField(f, "looping", s.looping);
        engine::ReadField(f, "playOnAwake", s.playOnAwake);
        engine::ReadField(f, "useUnscaledTime", s.useUnscaledTime);
        // The four start values take a number or a min and max pair, which is why they go through
        // ReadRange rather than ReadField.
        ReadRange(f, "startLifetime", s.startLifetime);
        ReadRange(f, "startSpeed", s.startSpeed);
        ReadRange(f, "startSize", s.startSize);
        ReadRange(f, "startRotation", s.startRotation);
        engine::ReadField(f, "startColor", s.startColorMin);
        // The upper colour falls back to the lower one, so a template with just "startColor" gets
        // a single colour instead of a blend towards an older maximum. This must stay between the
        // two reads: earlier it would copy the old minimum, later it would overwrite
        // "startColorMax". It also runs when neither field is present.
        s.startColorMax = s.startColorMin;
        engine::ReadField(f, "startColorMax", s.startColorMax);
        engine::ReadField(f, "gravity", s.gravity);
        engine::ReadField(f, "simulationSpace", s.space);
        engine::ReadField(f, "maxParticles", s.maxParticles);
        engine::ReadField(f, "rateOverTime", s.rateOverTime);
        engine::ReadField(f, "shape", s.shape);
        engine::ReadField(f, "radius", s.radius);
        engine::ReadField(f, "coneAngle", s.coneAngle);
        // An array replaces the whole burst list, so an empty one removes every burst. A missing
        // or non-array value leaves the list alone.
        if (const auto it = f.find("bursts"); it != f.end() && it->is_array()) {
            s.bursts.clear();
            // A key missing from a burst has its own default: {"time": 2} becomes a burst at time
            // 2 with count 1, and {"count": 30} one at time 0 with count 30.
            for (const auto& b : *it) s.bursts.push_back({b.value("time", 0.0f), b.value("count", 1)});
        }
        engine::ReadField(f, "sheetColumns", s.sheetColumns);
        engine::ReadField(f, "sheetRows", s.sheetRows);
    });
}

}  // namespace render
