/*
 * Shows a page of interface controls built from a template, and records what is done to them. The
 * component UiGallery reacts to the controls: its references are filled by a linker from the
 * template's fields, and its two public methods are registered by name so that a template can call
 * them. RunUiGallery registers the types first, instantiates the page, and then hands the
 * component its row template, instantiator, trace and widgets page. That must happen before the
 * next frame, because Start needs the first two to fill the list.
 */
#include "apps/demo/ui/UiGallery.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/demo/ui/DemoFrames.hpp"
#include "apps/demo/ui/UiWidgetsPage.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/engine/Time.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiQuery.hpp"

namespace kq::apps {
namespace {

constexpr int kRows = 200;
// The distance between one row and the next. With 200 rows the content becomes 12400 high and the
// last row sits at -12338.
constexpr float kRowStep = 62.0f;

// The gallery's own behaviour: counts clicks, shows the slider's value, fills the list.
class UiGallery : public engine::Component {
public:
    // Filled by the linker in Register. Start tests each control it wires up and skips one that
    // has no object behind it.
    engine::ObjectRef<ui::Label> status, sliderValue;
    engine::ObjectRef<ui::RectTransform> content;
    engine::ObjectRef<ui::Slider> slider;
    engine::ObjectRef<ui::InputField> field;
    engine::ObjectRef<ui::ToggleGroup> toggles;
    // Set by RunUiGallery and not by the linker, because the widgets page is made separately from
    // the gallery.
    engine::ObjectRef<engine::GameObject> widgets;
    // Borrowed pointers to objects owned by RunUiGallery. A missing row or instantiator leaves the
    // list empty, and a null trace means no recording.
    const engine::Template* row = nullptr;
    engine::TemplateInstantiator* instantiator = nullptr;
    qb::presentation::ViewTrace* trace = nullptr;
    int clicks = 0;

    void CountClick() {
        ++clicks;
        if (auto* s = status.Get()) s->SetText("Clicks: " + std::to_string(clicks));
    }
    void ShowWidgets() {
        if (auto* page = widgets.Get()) page->SetActive(true);
    }

protected:
    void Start() override {
        if (auto* s = slider.Get()) {
            // The label shows the value cut to a whole number, so 3.9 reads "3", while the trace
            // gets the value itself.
            s->onValueChanged.AddListener([this](float v) {
                if (auto* l = sliderValue.Get()) l->SetText(std::to_string(static_cast<int>(v)));
                if (trace) trace->Slider(ui::UiQuery::PathOf(slider.Get()->GetGameObject()), v);
            });
        }
        if (auto* f = field.Get()) {
            // The length in the trace counts code points rather than bytes, so a two-byte letter
            // adds one.
            f->onSubmit.AddListener([this](const std::string& text) {
                // The length only: what a player types is theirs.
                if (trace) trace->Submit(ui::UiQuery::PathOf(field.Get()->GetGameObject()), static_cast<std::int64_t>(ui::CodePointCount(text)));
                if (auto* s = status.Get()) s->SetText("Hello, " + text);
            });
        }
        if (auto* group = toggles.Get()) {
            for (ui::Toggle* t : group->Toggles()) {
                t->onValueChanged.AddListener([this, t](bool on) {
                    if (trace) trace->Toggle(ui::UiQuery::PathOf(t->GetGameObject()), on);
                });
            }
        }
        if (auto* c = content.Get(); c != nullptr && row != nullptr && instantiator != nullptr) {
            for (int i = 0; i < kRows; ++i) {
                engine::GameObject& r = instantiator->Instantiate(*row, &c->GetTransform());
                r.SetName("Row" + std::to_string(i));
                // Each row sits one step lower than the one before: index 2 lands at -124. Names
                // count from 0 and labels from 1, so "Row2" reads "Row 3 of 200".
                r.GetComponent<ui::RectTransform>()->SetAnchoredPosition({0.0f, -kRowStep * static_cast<float>(i)});
                if (auto* l = r.GetComponentInChildren<ui::Label>(true)) l->SetText("Row " + std::to_string(i + 1) + " of " + std::to_string(kRows));
            }
            // Sized to hold the full set of rows, so that scrolling can reach the last one.
            c->SetSizeDelta({0.0f, kRowStep * kRows});
        }
    }
};

// The name "Demo.UiGallery" must be the same in the type, linker and method registrations, since
// it ties them together.
void Register(engine::ComponentRegistry& registry, engine::ComponentMethods& methods) {
    ui::RegisterComponents(registry);
    UiWidgetsPage::Register(registry, methods);
    registry.Register<UiGallery>("Demo.UiGallery");
    registry.SetLinker<UiGallery>("Demo.UiGallery", [](UiGallery& g, const nlohmann::json& f, const engine::TemplateRefs& refs) {
        g.status = engine::ObjectRef<ui::Label>(engine::ReadRef<ui::Label>(f, "status", refs));
        g.sliderValue = engine::ObjectRef<ui::Label>(engine::ReadRef<ui::Label>(f, "sliderValue", refs));
        g.content = engine::ObjectRef<ui::RectTransform>(engine::ReadRef<ui::RectTransform>(f, "content", refs));
        g.slider = engine::ObjectRef<ui::Slider>(engine::ReadRef<ui::Slider>(f, "slider", refs));
        g.field = engine::ObjectRef<ui::InputField>(engine::ReadRef<ui::InputField>(f, "field", refs));
        g.toggles = engine::ObjectRef<ui::ToggleGroup>(engine::ReadRef<ui::ToggleGroup>(f, "toggles", refs));
    });
    // The method is found by this string, so renaming it here means renaming it in the templates
    // that call it.
    methods.Register<UiGallery>("Demo.UiGallery", "CountClick", &UiGallery::CountClick);
    methods.Register<UiGallery>("Demo.UiGallery", "ShowWidgets", &UiGallery::ShowWidgets);
}

}  // namespace

int RunUiGallery(const UiGalleryOptions& options) {
    // The interface's lines go to the view trace, the one writer of traces.
    di::SignalBus bus;
    // Stays null when no path is given, so its uses below test it first.
    std::unique_ptr<qb::presentation::ViewTrace> trace;
    if (!options.tracePath.empty()) {
        std::string error;
        trace = qb::presentation::ViewTrace::Open(options.tracePath, bus, error);
        if (!trace) {
            engine::Log::Error(error);
            return 1;
        }
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("gallery", 0, {});
    scenes.LoadScene("gallery", engine::LoadSceneMode::Additive);
    // Runs one frame after the load request, so that the scene is in place before objects are
    // instantiated.
    loop.RunFrame();

    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    Register(registry, methods);
    engine::TemplateInstantiator instantiator(scenes, registry);
    instantiator.SetMethods(&methods);
    // Has to last until the frames are done, because the component keeps a pointer into row.
    const auto row = engine::Template::Parse(UiGalleryRowTemplate(), "GalleryRow");
    const auto gallery = engine::Template::Parse(UiGalleryTemplate(), "UiGallery");
    UiWidgetsPage widgetsPage;
    if (!row || !gallery || !widgetsPage.Load()) return 1;

    GameView view(options.view);
    if (!view.Open()) return 2;
    input::TouchInput touch;
    touch.SetSource(view.TouchSource());
    ui::EventSystem events;
    events.Attach(touch);
    events.onClick = [&trace](ui::Selectable& control) {
        if (trace) trace->Click(ui::UiQuery::PathOf(control.GetGameObject()));
    };
    view.afterSave = [&trace](const std::string& png) {
        // The shown nodes beside each picture, for tests that read what a player sees.
        std::ofstream dump(std::filesystem::path(png).replace_extension(".ui.json"), std::ios::binary | std::ios::trunc);
        dump << ui::UiQuery::Dump().dump(1) << "\n";
        if (trace) trace->Screenshot(png);
    };

    engine::GameObject& root = instantiator.Instantiate(*gallery);
    if (auto* g = root.GetComponent<UiGallery>()) {
        g->row = &*row;
        g->instantiator = &instantiator;
        g->trace = trace.get();
        g->widgets = widgetsPage.Make(instantiator).Ref();
    }
    loop.RunFrame();
    std::printf("gallery ready\n");
    // Flushed so that a program reading the output through a pipe sees the line at once, not when
    // the buffer fills.
    std::fflush(stdout);
    if (trace) trace->Restart();
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // A positive option wins; otherwise a window passes 0 and a run without one passes 240.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 240);
    RunDemoFrames(loop, touch, events, view, frames);
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    return 0;
}

}  // namespace kq::apps
