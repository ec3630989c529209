/*
 * Turns the source's events into a list of live fingers and calls the handlers in a fixed order.
 * Update first ages the fingers, then polls, lets Apply change the list, refreshes the per-frame
 * fields and last invokes the down, update and up handlers. The frame's other input is stored
 * until the next Update replaces it. The key name helpers and the list of live layers behind
 * Instance are kept here too.
 */
#include "platform/input/TouchInput.hpp"

#include <algorithm>
#include <cctype>

#include <SDL_keyboard.h>

#include "platform/engine/Device.hpp"

namespace input {

namespace {
// KeyFromName and KeyName cast between an index here and a Key, so the order must be that of the
// enum's values.
constexpr std::string_view kKeyNames[] = {"Backspace", "Return", "Delete", "Left", "Right", "Home", "End"};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

// Goes from name to key code and back, so "space" and "SPACE" both give "Space", the spelling in
// which SDL also names a released key.
std::optional<std::string> KeyboardKeyName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // SDL's own table, which needs no initialised video: its lookup ignores letter case.
    const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    std::string canonical = SDL_GetKeyName(code);
    if (canonical.empty()) return std::nullopt;
    return canonical;
}

namespace {
bool SameKeyName(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal does not know where b ends. The
    // casts keep negative char values from tolower, which does not allow them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool TouchInput::KeyReleased(std::string_view name) const {
    return std::any_of(keysReleased_.begin(), keysReleased_.end(),
                       [name](const std::string& released) { return SameKeyName(released, name); });
}

namespace {
std::vector<TouchInput*>& LiveLayers() {
    static std::vector<TouchInput*> layers;
    return layers;
}
}  // namespace

TouchInput::TouchInput() {
    const float dpi = engine::Device::Facts().Dpi;
    // At 400 dpi the factor is 200 / 400 = 0.5, so 100 pixels make the 50 scaled units of the
    // default swipe threshold. Without a known density, pixels count as they are.
    scalingFactor_ = dpi > 0.0f ? ReferenceDpi / dpi : 1.0f;
    LiveLayers().push_back(this);
}

TouchInput::~TouchInput() { std::erase(LiveLayers(), this); }

bool TouchInput::IsAlive(const TouchInput* layer) {
    const auto& live = LiveLayers();
    return std::find(live.begin(), live.end(), layer) != live.end();
}

TouchInput* TouchInput::Instance() { return LiveLayers().empty() ? nullptr : LiveLayers().back(); }

Finger* TouchInput::Find(int fingerId) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [fingerId](const Finger& f) { return f.Index == fingerId; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchInput::Apply(const TouchEvent& event, std::vector<int>& downs, std::vector<Finger>& ups) {
    Finger* finger = Find(event.FingerId);
    switch (event.Kind) {
        case TouchEventKind::Down: {
            if (finger != nullptr) return;  // already down: the source repeated itself
            Finger fresh;
            fresh.Index = event.FingerId;
            fresh.ScreenPosition = fresh.StartScreenPosition = fresh.LastScreenPosition = event.Position;
            fresh.StartedOverGui = IsOverUi(event.Position);
            fingers_.push_back(std::move(fresh));
            downs.push_back(event.FingerId);
            return;
        }
        case TouchEventKind::Move:
            // LastScreenPosition stays, so after moves from 100 to 110 and 130 within one frame
            // ScreenDelta is 30, the whole frame's way.
            if (finger != nullptr) finger->ScreenPosition = event.Position;
            return;
        case TouchEventKind::Up:
            if (finger == nullptr) return;
            finger->ScreenPosition = event.Position;
            // The copy must come before the erase, since finger points into fingers_; the up
            // handlers are called later from this copy.
            ups.push_back(*finger);
            fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
            return;
    }
}

void TouchInput::Update(float deltaTime) {
    // Must run before the poll's events are applied: afterwards the last position would equal the
    // new one and the deltas would be zero.
    for (Finger& finger : fingers_) {
        finger.LastScreenPosition = finger.ScreenPosition;
        finger.Age += deltaTime;
    }
    TouchFrame frame = source_ != nullptr ? source_->Poll() : TouchFrame{};
    backReleased_ = frame.BackReleased;
    typed_ = std::move(frame.Text);
    keys_ = std::move(frame.Keys);
    keysReleased_ = std::move(frame.KeysReleased);
    taps_ = std::move(frame.Taps);
    wheels_ = std::move(frame.Wheels);
    std::vector<int> downs;
    std::vector<Finger> ups;
    for (const TouchEvent& event : frame.Events) Apply(event, downs, ups);

    auto refresh = [this](Finger& finger) {
        finger.IsOverGui = IsOverUi(finger.ScreenPosition);
        finger.ScalingFactor = scalingFactor_;
        finger.Projector = projector_;
    };
    for (Finger& finger : fingers_) refresh(finger);
    for (Finger& finger : ups) refresh(finger);

    // Handlers get copies: they may run an update of their own world, not of this list.
    for (int id : downs) {
        if (Finger* finger = Find(id)) {
            OnFingerDown.Invoke(Finger(*finger));
            continue;
        }
        // A tap that went down and up within one frame.
        auto up = std::find_if(ups.begin(), ups.end(), [id](const Finger& f) { return f.Index == id; });
        // The finger has already left the list, so its up copy serves for the down call as well;
        // it gets no update call.
        if (up != ups.end()) OnFingerDown.Invoke(*up);
    }
    const std::vector<Finger> held = fingers_;
    for (const Finger& finger : held) OnFingerUpdate.Invoke(finger);
    for (const Finger& finger : ups) OnFingerUp.Invoke(finger);
}

}  // namespace input
