/*
 * Animates screens in and out and reads the animators' settings from JSON assets.
 * ReadTransitionAnimator picks one of two kinds by the type field, and its FromJson fills a new
 * animator through AssetReader, or returns null with the first fault as the error text. At a
 * transition, AnimateTransition finds the moving screen and its CanvasControllerTransitionData,
 * builds tweens on the background and content, and completes the context when they end.
 * MoveAndFade can also swap materials and take a still of the screen beneath through
 * CaptureBeneath, which ReleaseBeneath or the popup's disappearance undoes.
 */
#include "ui/framework/TransitionAnimators.hpp"

#include <nlohmann/json.hpp>

#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Shader.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/PopupBackground.hpp"

namespace qb::ui::framework {

namespace {

using storyboard::TransitionContext;

std::string TypeNameOf(const storyboard::CanvasController& screen) {
    return kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(screen)));
}

CanvasControllerTransitionData* DataOf(storyboard::CanvasController* screen) {
    return screen != nullptr ? screen->GetGameObject().GetComponent<CanvasControllerTransitionData>() : nullptr;
}

// Reads the asset's fields one by one; the first fault is kept with the field's name.
class AssetReader {
public:
    AssetReader(const nlohmann::json& json, const std::string& assetName) : json_(json), asset_(assetName) {}
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(const std::string& what) {
        if (error_.empty()) error_ = "transition animator '" + asset_ + "': " + what;
    }

    // The readers share a pattern: a missing key leaves out as it was, so the animator's default
    // stands; a wrong type records a fault and also leaves out unchanged.
    void Bool(const nlohmann::json& from, const char* key, bool& out) {
        if (!from.contains(key)) return;
        if (!from[key].is_boolean()) return Fail(std::string("'") + key + "' is not true or false");
        out = from[key].get<bool>();
    }
    void Float(const nlohmann::json& from, const char* key, float& out) {
        if (!from.contains(key)) return;
        if (!from[key].is_number()) return Fail(std::string("'") + key + "' is not a number");
        out = from[key].get<float>();
    }
    void Int(const nlohmann::json& from, const char* key, int& out) {
        if (!from.contains(key)) return;
        if (!from[key].is_number_integer()) return Fail(std::string("'") + key + "' is not a whole number");
        out = from[key].get<int>();
    }
    void Text(const nlohmann::json& from, const char* key, std::string& out) {
        if (!from.contains(key)) return;
        if (!from[key].is_string()) return Fail(std::string("'") + key + "' is not a text");
        out = from[key].get<std::string>();
    }
    void Ease(const nlohmann::json& from, const char* key, tween::Ease& out) {
        std::string name;
        Text(from, key, name);
        // Empty covers a missing key, an empty string and a value that Text has already refused;
        // out keeps its default.
        if (name.empty()) return;
        auto ease = engine::EnumNames<tween::Ease>::Parse(name);
        if (!ease) return Fail(std::string("'") + key + "' names no ease: " + name);
        out = *ease;
    }
    // Reads one step object. For a move step FromJson passes the same settings as out and as move;
    // a fade step passes null for move, and its value and fromTransition keys are then not read.
    void Step(const char* key, TransitionStepSettings& out, MoveSettings* move) {
        if (!json_.contains(key)) return;
        const nlohmann::json& s = json_[key];
        if (!s.is_object()) return Fail(std::string("'") + key + "' is not an object");
        Bool(s, "enabled", out.enabled);
        Float(s, "duration", out.duration);
        Float(s, "delay", out.delay);
        Ease(s, "easing", out.easing);
        if (move == nullptr) return;
        if (s.contains("value")) {
            const auto& v = s["value"];
            // The null default makes a missing x or y fail the number test; operator[] on a const
            // object requires the key to be present, so it is used after the test.
            if (!v.is_object() || !v.value("x", nlohmann::json()).is_number() || !v.value("y", nlohmann::json()).is_number()) {
                return Fail(std::string("'") + key + ".value' is not {x, y}");
            }
            move->value = {v["x"].get<float>(), v["y"].get<float>()};
        }
        Bool(s, "fromTransition", move->fromTransition);
    }
    void Curve(const char* key, kq::lib::curves::AnimationCurve& out) {
        if (!json_.contains(key)) return;
        try {
            // The codec reports a bad curve by throwing; the exception is turned into a fault
            // here, so FromJson has just Ok() to check.
            kq::lib::serialization::JsonCodec<kq::lib::curves::AnimationCurve>::Read(json_[key], out);
        } catch (const std::exception& e) {
            Fail(std::string("'") + key + "' is not a curve: " + e.what());
        }
    }

    const nlohmann::json& Json() const { return json_; }

private:
    const nlohmann::json& json_;
    std::string asset_;
    std::string error_;
};

void SetImagesMaterial(const std::vector<::ui::Image*>& images, const render::MaterialHandle& material) {
    for (::ui::Image* image : images) {
        if (image != nullptr) image->SetMaterial(material);
    }
}

}  // namespace

std::vector<::ui::Image*> CanvasControllerTransitionData::BackgroundImages() const {
    std::vector<::ui::Image*> images;
    images.reserve(backgroundImages.size());
    for (const auto& image : backgroundImages) images.push_back(image.Get());
    return images;
}

// Takes Source as the covered screen and Destination as the popup, which fits an intro; Fade calls
// it for intros alone. Without a covered screen or a camera on it, nothing is captured and no
// listener is added.
void CaptureBeneath(const TransitionContext& context, float scaleDivider, int format,
                    const std::shared_ptr<render::Material>& material) {
    storyboard::CanvasController* beneath = context.Source();
    render::Camera* camera = beneath != nullptr ? beneath->Camera() : nullptr;
    if (camera == nullptr) return;
    auto* background = camera->GetGameObject().GetComponent<CanvasBackground>();
    if (background == nullptr) {
        engine::Log::Warning("Misconfiguration: CanvasBackground dynamically added");
        background = &camera->GetGameObject().AddComponent<CanvasBackground>();
        if (CameraCaptureService* registry = CameraCaptureService::Current()) background->Construct(*registry);
    }
    storyboard::CanvasController* popup = context.Destination();
    background->Setup(scaleDivider, format);
    background->DisableBackgroundCamAndCapture(popup != nullptr ? popup->Camera() : nullptr, true);
    if (material != nullptr && background->Capture() != nullptr) {
        material->Values().SetTexture(render::Shader::PropertyToID(MoveAndFadeTransitionAnimator::kBackgroundTextureProperty),
                                      render::TextureHandle(background->Capture()->Pixels()));
    }
    // The still goes with the popup however the popup goes: a dismissal without animation (a
    // root screen clearing its popups) runs no outro, so the popup's disappearance releases it.
    auto* base = dynamic_cast<BaseCanvasController*>(popup);
    if (base == nullptr) return;
    // AddListener returns the id after the lambda has been built, so the lambda holds a shared
    // slot that the assignment fills; a plain copy would keep 0 and the listener could not remove
    // itself.
    auto id = std::make_shared<::ui::Event<BaseCanvasController&>::ListenerId>(0);
    *id = base->OnDidDisappear.AddListener(
        [id, held = engine::ObjectRef<CanvasBackground>(background)](BaseCanvasController& screen) {
            if (!screen.Dismissed()) return;  // only covered by a popup of its own
            screen.OnDidDisappear.RemoveListener(*id);
            if (CanvasBackground* b = held.Get()) b->EnableBackgroundCamAndRelease();
        });
}

// Here the uncovered screen is the Destination, the reverse of CaptureBeneath, as on the way back
// the popup is the source. Does nothing when the camera's object carries no CanvasBackground.
void ReleaseBeneath(const TransitionContext& context) {
    storyboard::CanvasController* beneath = context.Destination();
    render::Camera* camera = beneath != nullptr ? beneath->Camera() : nullptr;
    if (camera == nullptr) return;
    if (auto* background = camera->GetGameObject().GetComponent<CanvasBackground>()) background->EnableBackgroundCamAndRelease();
}

tween::Tween MoveAndFadeTransitionAnimator::Move(::ui::RectTransform& target, const MoveSettings& settings) const {
    // The tween outlives this call, so it holds a reference that is tested at each access; if the
    // target is destroyed midway, the getter gives zero and the setter does nothing.
    engine::ObjectRef<::ui::RectTransform> ref(&target);
    auto get = [ref] { return ref ? ref->AnchoredPosition() : engine::Vector2{}; };
    auto set = [ref](engine::Vector2 p) {
        if (ref) ref->SetAnchoredPosition(p);
    };
    // With fromTransition the value is the start: a target resting at (0, 0) with a value of (0,
    // -800) is put at (0, -800) at once and travels back to (0, 0). Otherwise it travels from
    // where it is to the value.
    if (settings.fromTransition) {
        const engine::Vector2 now = target.AnchoredPosition();
        target.SetAnchoredPosition(settings.value);
        return tween::To<engine::Vector2>(get, set, now, settings.duration).SetEase(settings.easing);
    }
    return tween::To<engine::Vector2>(get, set, settings.value, settings.duration).SetEase(settings.easing);
}

tween::Tween MoveAndFadeTransitionAnimator::Fade(bool isIntro, ::ui::CanvasGroup& group, const FadeSettings& settings,
                                                 const std::shared_ptr<TransitionContext>& context,
                                                 const std::vector<::ui::Image*>* images) const {
    // Set at once and not by the tween, so that the group stays transparent through the step's
    // delay.
    if (isIntro) group.alpha = 0.0f;
    engine::ObjectRef<::ui::CanvasGroup> ref(&group);
    tween::Tween fade = tween::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                                         [ref](float a) {
                                             if (ref) ref->alpha = a;
                                         },
                                         isIntro ? 1.0f : 0.0f, settings.duration)
                            .SetEase(settings.easing);
    if (context == nullptr || images == nullptr) return fade;  // the content: a plain fade
    // Raw pointers could dangle by the time the fade completes; alive() looks the images up again
    // then and gives null for destroyed ones, which SetImagesMaterial skips.
    std::vector<engine::ObjectRef<::ui::Image>> kept;
    for (::ui::Image* image : *images) kept.emplace_back(image);
    auto alive = [kept] {
        std::vector<::ui::Image*> now;
        for (const auto& k : kept) now.push_back(k.Get());
        return now;
    };
    // The releases and first material changes below run while the sequence is being built, before
    // the fade's delay; the OnComplete parts run when the fade has ended.
    switch (mode) {
        case Mode::Default:
            ReleaseBeneath(*context);
            break;
        case Mode::SetOpaqueMaterialAfterBlend:
            ReleaseBeneath(*context);
            // The images carry an empty material handle during the fade and get the opaque one
            // afterwards, on the way in and on the way out. On an intro the capture follows that
            // change.
            SetImagesMaterial(*images, nullptr);
            fade.OnComplete([alive, context, isIntro, opaque = opaqueUiMaterial, divider = renderTextureScaleDivider,
                             format = renderTextureFormat] {
                SetImagesMaterial(alive(), opaque);
                if (isIntro) CaptureBeneath(*context, divider, format, nullptr);
            });
            break;
        case Mode::CaptureBackgroundToTexture:
            for (::ui::Image* image : *images) {
                if (image == nullptr) {
                    engine::Log::Error("Configuration Error: graphicMatOverrides item is null");
                    continue;
                }
                image->SetMaterial(backgroundUiMaterial);
            }
            if (isIntro) {
                fade.OnComplete([alive, context, blend = blendBackgroundUiMaterial, divider = renderTextureScaleDivider,
                                 format = renderTextureFormat] {
                    // A material per transition: the capture's texture is written to this copy, so
                    // the material from the asset stays unchanged for other popups. Without a
                    // blend material one is made from the UiBlendBackground program.
                    auto material = std::make_shared<render::Material>(
                        blend != nullptr ? *blend : render::Material(render::ProgramId::UiBlendBackground));
                    CaptureBeneath(*context, divider, format, material);
                    SetImagesMaterial(alive(), material);
                });
            } else {
                ReleaseBeneath(*context);
            }
            break;
    }
    return fade;
}

void MoveAndFadeTransitionAnimator::AnimateTransition(const std::shared_ptr<TransitionContext>& context) {
    // Upstream is the way back, so the screen to animate is the destination on the way in and the
    // source on the way out. The early exits below complete the context themselves, since no tween
    // will do it.
    const bool isIntro = !context->Upstream();
    if (!(isIntro ? intro : outro)) {
        engine::Log::Info(std::string("Skipping ") + (isIntro ? "intro" : "outro"));
        context->CompleteTransition();
        return;
    }
    storyboard::CanvasController* screen = isIntro ? context->Destination() : context->Source();
    CanvasControllerTransitionData* data = DataOf(screen);
    if (data == nullptr) {
        engine::Log::Error(kq::lib::Format("Missing CanvasControllerTransitionData component for {0}",
                                           screen != nullptr ? TypeNameOf(*screen) : std::string("nothing")));
        context->CompleteTransition();
        return;
    }
    const std::vector<::ui::Image*> images = data->BackgroundImages();
    const std::vector<::ui::Image*>* backgroundImages = mode != Mode::Default ? &images : nullptr;
    const MoveSettings& backgroundMove = isIntro ? introBackgroundMove : outroBackgroundMove;
    const FadeSettings& backgroundFade = isIntro ? introBackgroundFade : outroBackgroundFade;
    const MoveSettings& contentMove = isIntro ? introContentMove : outroContentMove;
    const FadeSettings& contentFade = isIntro ? introContentFade : outroContentFade;

    tween::Sequence sequence = tween::NewSequence();
    sequence.SetUpdate(!useScaledTime);
    // Steps are inserted at their own delays and may overlap: a move with delay 0.1 and duration
    // 0.3 ends at 0.4 s, whatever the fades do. A step is left out when it is disabled or the
    // screen's data has no target for it.
    if (backgroundMove.enabled && data->BackgroundTransform() != nullptr) {
        sequence.Insert(backgroundMove.delay, Move(*data->BackgroundTransform(), backgroundMove));
    }
    if (backgroundFade.enabled && data->BackgroundCanvasGroup() != nullptr) {
        sequence.Insert(backgroundFade.delay, Fade(isIntro, *data->BackgroundCanvasGroup(), backgroundFade, context,
                                                   backgroundImages != nullptr ? backgroundImages : &images));
    }
    if (contentMove.enabled && data->ContentTransform() != nullptr) {
        sequence.Insert(contentMove.delay, Move(*data->ContentTransform(), contentMove));
    }
    if (contentFade.enabled && data->ContentCanvasGroup() != nullptr) {
        // The background's call passes the context and images; null for both marks the content,
        // which keeps it out of the material and capture work.
        sequence.Insert(contentFade.delay, Fade(isIntro, *data->ContentCanvasGroup(), contentFade, nullptr, nullptr));
    }
    sequence.OnComplete([context] {
        // The context may have been completed by other code while the tweens ran; it is not
        // completed twice.
        if (!context->Completed()) context->CompleteTransition();
    });
}

std::shared_ptr<MoveAndFadeTransitionAnimator> MoveAndFadeTransitionAnimator::FromJson(const nlohmann::json& json,
                                                                                     const std::string& assetName,
                                                                                     const MaterialLookup& materials,
                                                                                     std::string& error) {
    AssetReader r(json, assetName);
    auto animator = std::make_shared<MoveAndFadeTransitionAnimator>();
    if (!json.is_object()) r.Fail("not an object");
    if (r.Ok()) {
        int mode = 0;
        r.Int(json, "mode", mode);
        // The cast below would accept a number that names no mode, and Fade's switch would then
        // match no case.
        if (r.Ok() && (mode < 0 || mode > 2)) r.Fail(kq::lib::Format("mode {0} is none of 0, 1 and 2", mode));
        animator->mode = static_cast<Mode>(mode);
        auto material = [&](const char* key, render::MaterialHandle& out) {
            std::string name;
            r.Text(json, key, name);
            // An absent name leaves the handle as it is; a name that is not found, or a missing
            // lookup, is a fault.
            if (name.empty() || !r.Ok()) return;
            out = materials ? materials(name) : nullptr;
            if (out == nullptr) r.Fail(std::string("'") + key + "' names no material: " + name);
        };
        material("opaqueUiMaterial", animator->opaqueUiMaterial);
        material("blendBackgroundUiMaterial", animator->blendBackgroundUiMaterial);
        material("backgroundUiMaterial", animator->backgroundUiMaterial);
        r.Float(json, "renderTextureScaleDivider", animator->renderTextureScaleDivider);
        r.Int(json, "renderTextureFormat", animator->renderTextureFormat);
        r.Bool(json, "useScaledTime", animator->useScaledTime);
        r.Bool(json, "intro", animator->intro);
        r.Bool(json, "outro", animator->outro);
        r.Step("introContentMove", animator->introContentMove, &animator->introContentMove);
        r.Step("introBackgroundMove", animator->introBackgroundMove, &animator->introBackgroundMove);
        r.Step("introContentFade", animator->introContentFade, nullptr);
        r.Step("introBackgroundFade", animator->introBackgroundFade, nullptr);
        r.Step("outroContentMove", animator->outroContentMove, &animator->outroContentMove);
        r.Step("outroBackgroundMove", animator->outroBackgroundMove, &animator->outroBackgroundMove);
        r.Step("outroContentFade", animator->outroContentFade, nullptr);
        r.Step("outroBackgroundFade", animator->outroBackgroundFade, nullptr);
    }
    // On a fault the animator is dropped whole, so a partly filled one does not reach the caller.
    if (!r.Ok()) {
        error = r.Error();
        return nullptr;
    }
    return animator;
}

kq::lib::curves::AnimationCurve ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::DefaultCurve() {
    // Keys at (0, 0) and (1, 1) give a curve that starts at 0 and ends at 1, which FadeValue and
    // ScaleValue need to begin and end in the full poses. A curve from an asset should keep these
    // ends.
    return kq::lib::curves::AnimationCurve({{0.0f, 0.0f, 3.00052f, 3.00052f}, {1.0f, 1.0f, 0.05463887f, 0.05463887f}});
}

ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator()
    : scaleCurve(DefaultCurve()), fadeCurve(DefaultCurve()) {}

float ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::FadeValue(float p, bool upstream) const {
    // Plays the fade-in backwards: if the curve gives 0.8 at 0.3, then p = 0.7 gives 1 - 0.8 =
    // 0.2, and an alpha falling from 1 is at 0.8, the value the intro had at 0.3.
    if (upstream && reverseFadeCurveOnUpstream) return 1.0f - fadeCurve.Evaluate(1.0f - p);
    return fadeCurve.Evaluate(p);
}

float ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::ScaleValue(float p, bool upstream) const {
    const float q = upstream && reverseScaleCurveOnUpstream ? 1.0f - p : p;
    const float v = scaleCurve.Evaluate(q);
    // With a curve from 0 to 1, the way back runs from 1 to 0 in both cases. If the curve gives
    // 0.8 at 0.3, reversed p = 0.7 reads it at 0.3 and gives 0.8; not reversed, p = 0.3 gives 1 -
    // 0.8 = 0.2.
    return upstream && !reverseScaleCurveOnUpstream ? 1.0f - v : v;
}

void ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::AnimateTransition(const std::shared_ptr<TransitionContext>& context) {
    if (context == nullptr) {
        engine::Log::Warning("Tried to animate a transition but the transitionContext is null!");
        return;
    }
    const bool upstream = context->Upstream();
    storyboard::CanvasController* screen = upstream ? context->Source() : context->Destination();
    engine::ObjectRef<::ui::CanvasGroup> fadeGroup;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    if (CanvasControllerTransitionData* data = DataOf(screen)) {
        if (::ui::CanvasGroup* group = data->BackgroundCanvasGroup()) {
            fadeGroup = engine::ObjectRef<::ui::CanvasGroup>(group);
            // The alpha the group has now is taken as its full value: an intro rises from 0 to it
            // and an outro falls from it to 0, so a background set to 0.6 fades in to 0.6 and not
            // to 1.
            const float a0 = group->alpha;
            fadeStart = upstream ? a0 : 0.0f;
            fadeEnd = upstream ? 0.0f : a0;
        }
    } else {
        // Missing data costs the fade but not the transition: the scale may still find its target
        // by name, and the context is completed at the end.
        engine::Log::Warning(kq::lib::Format("Missing CanvasControllerTransitionData component for {0}",
                                             screen != nullptr ? TypeNameOf(*screen) : std::string("nothing")));
    }
    engine::ObjectRef<engine::Transform> scaled;
    if (screen != nullptr) {
        engine::Transform* target = nullptr;
        // The named child wins; the content transform from the data is used when the name is empty
        // or not found. With neither, nothing is scaled.
        if (!contentToScalePropertyName.empty()) target = screen->GetTransform().Find(contentToScalePropertyName);
        if (target == nullptr) {
            if (CanvasControllerTransitionData* data = DataOf(screen); data != nullptr && data->ContentTransform() != nullptr) {
                target = &data->ContentTransform()->GetTransform();
            }
        }
        if (target != nullptr) scaled = engine::ObjectRef<engine::Transform>(target);
    }
    // Works on a copy of the animator, so its curves and flags stay available for as long as the
    // tween runs, even if the animator is released.
    auto step = [self = *this, upstream, fadeGroup, fadeStart, fadeEnd, scaled](float p) {
        if (::ui::CanvasGroup* g = fadeGroup.Get()) {
            const float f = self.FadeValue(p, upstream);
            g->alpha = fadeStart + (fadeEnd - fadeStart) * f;
        }
        if (engine::Transform* t = scaled.Get()) {
            const float s = self.ScaleValue(p, upstream);
            t->SetLocalScale({s, s, s});
        }
    };
    // Puts the screen in its start pose at once; otherwise an intro could show it at full scale
    // and alpha until the tween's first update.
    step(0.0f);
    auto progress = std::make_shared<float>(0.0f);
    const float duration = upstream ? upstreamDuration : downstreamDuration;
    tween::To<float>([progress] { return *progress; },
                     [progress, step](float p) {
                         *progress = p;
                         step(p);
                     },
                     1.0f, duration)
        .SetUpdate(!useScaledTime)
        .OnComplete([context, step] {
            step(1.0f);
            if (!context->Completed()) context->CompleteTransition();
        });
}

std::shared_ptr<ScaleAndFadeBackgroundCanvasGroupTransitionAnimator> ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::FromJson(
    const nlohmann::json& json, const std::string& assetName, std::string& error) {
    AssetReader r(json, assetName);
    auto animator = std::make_shared<ScaleAndFadeBackgroundCanvasGroupTransitionAnimator>();
    if (!json.is_object()) r.Fail("not an object");
    if (r.Ok()) {
        r.Float(json, "upstreamDuration", animator->upstreamDuration);
        r.Float(json, "downstreamDuration", animator->downstreamDuration);
        r.Curve("scaleCurve", animator->scaleCurve);
        r.Text(json, "contentToScalePropertyName", animator->contentToScalePropertyName);
        r.Bool(json, "reverseScaleCurveOnUpstream", animator->reverseScaleCurveOnUpstream);
        r.Curve("fadeCurve", animator->fadeCurve);
        r.Bool(json, "reverseFadeCurveOnUpstream", animator->reverseFadeCurveOnUpstream);
        r.Bool(json, "useScaledTime", animator->useScaledTime);
    }
    if (!r.Ok()) {
        error = r.Error();
        return nullptr;
    }
    return animator;
}

std::shared_ptr<storyboard::ITransitionAnimator> ReadTransitionAnimator(const nlohmann::json& json,
                                                                        const std::string& assetName,
                                                                        const MaterialLookup& materials,
                                                                        std::string& error) {
    // value() throws on anything but an object, so that is tested first. A missing or non-text
    // type becomes the empty string and ends in the error below.
    const std::string type = json.is_object() && json.value("type", nlohmann::json()).is_string()
                                 ? json["type"].get<std::string>()
                                 : std::string();
    if (type == "MoveAndFade") return MoveAndFadeTransitionAnimator::FromJson(json, assetName, materials, error);
    if (type == "ScaleAndFade") return ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::FromJson(json, assetName, error);
    error = "transition animator '" + assetName + "': its type '" + type + "' is neither MoveAndFade nor ScaleAndFade";
    return nullptr;
}

}  // namespace qb::ui::framework
